// A stand-in for the `vscode` module, enough for vscode-languageclient to start its server, keep
// documents in sync (also while the check types, `editDocument`), offer its providers and apply
// the server's workspace edits: one workspace folder, the documents the check opens, the settings
// that the README's package.json declares and its .vscode/settings.json sets, and the commands
// the extension registers. What the client does with the editor (diagnostics, providers,
// messages and questions, output-channel lines) is kept in `check` for the driver. Members the
// client only registers or subscribes to are inert.
"use strict";
const path = require("path");

const check = {
  folder: "",
  manifest: {},
  settings: {},
  diagnostics: new Map(), // URI text -> the client's Diagnostic objects
  providers: {}, // "hover", "completion", ... -> the first provider registered
  commands: new Map(), // command id -> the handler the extension registered
  asked: [], // the questions shown with actions to choose from
  told: [], // the information messages shown without any
  problems: [], // warnings and errors shown or written to the output channel
  output: [], // every output-channel line
};

class Disposable {
  constructor(dispose) { this._dispose = dispose; }
  static from(...items) { return new Disposable(() => items.forEach((item) => item && item.dispose && item.dispose())); }
  dispose() { if (this._dispose) this._dispose(); this._dispose = undefined; }
}

class EventEmitter {
  constructor() {
    this.listeners = new Set();
    this.event = (listener, thisArg, disposables) => {
      const bound = listener.bind(thisArg);
      this.listeners.add(bound);
      const disposable = new Disposable(() => this.listeners.delete(bound));
      if (Array.isArray(disposables)) disposables.push(disposable);
      return disposable;
    };
  }
  fire(value) { for (const listener of [...this.listeners]) listener(value); }
  dispose() { this.listeners.clear(); }
}

const noEvent = () => new Disposable(() => {});

class CancellationTokenSource {
  constructor() {
    const emitter = new EventEmitter();
    this.token = { isCancellationRequested: false, onCancellationRequested: emitter.event };
    this._emitter = emitter;
  }
  cancel() { this.token.isCancellationRequested = true; this._emitter.fire(); }
  dispose() { this._emitter.dispose(); }
}

class CancellationError extends Error {}

class Uri {
  constructor(scheme, authority, path_, query, fragment) {
    Object.assign(this, { scheme, authority: authority || "", path: path_ || "", query: query || "", fragment: fragment || "" });
  }
  static file(fsPath) { return new Uri("file", "", fsPath); }
  static parse(text) {
    const match = /^([a-z][a-z0-9+.-]*):(?:\/\/([^/?#]*))?([^?#]*)(?:\?([^#]*))?(?:#(.*))?$/i.exec(text);
    if (!match) throw new Error(`not a URI: ${text}`);
    return new Uri(match[1], match[2], decodeURIComponent(match[3]), match[4], match[5]);
  }
  static joinPath(base, ...parts) { return base.with({ path: path.posix.join(base.path, ...parts) }); }
  get fsPath() { return this.path; }
  with(change) {
    const next = { ...this, ...change };
    return new Uri(next.scheme, next.authority, next.path, next.query, next.fragment);
  }
  toString() {
    const encoded = this.path.split("/").map(encodeURIComponent).join("/");
    return `${this.scheme}://${this.authority}${encoded}${this.query ? "?" + this.query : ""}`;
  }
  toJSON() { return this.toString(); }
}

class Position {
  constructor(line, character) { this.line = line; this.character = character; }
  isBefore(other) { return this.line < other.line || (this.line === other.line && this.character < other.character); }
  isEqual(other) { return this.line === other.line && this.character === other.character; }
  translate(lineDelta = 0, characterDelta = 0) { return new Position(this.line + lineDelta, this.character + characterDelta); }
}

class Range {
  constructor(a, b, c, d) {
    [this.start, this.end] = typeof a === "number" ? [new Position(a, b), new Position(c, d)] : [a, b];
  }
  get isEmpty() { return this.start.isEqual(this.end); }
  get isSingleLine() { return this.start.line === this.end.line; }
  contains(value) {
    if (value instanceof Range) return this.contains(value.start) && this.contains(value.end);
    return !value.isBefore(this.start) && !this.end.isBefore(value);
  }
}

class Location { constructor(uri, range) { this.uri = uri; this.range = range; } }
class Diagnostic { constructor(range, message, severity) { Object.assign(this, { range, message, severity }); } }
class DiagnosticRelatedInformation { constructor(location, message) { this.location = location; this.message = message; } }
class Hover { constructor(contents, range) { this.contents = Array.isArray(contents) ? contents : [contents]; this.range = range; } }
class MarkdownString {
  constructor(value = "", supportThemeIcons = false) { this.value = value; this.supportThemeIcons = supportThemeIcons; }
  appendText(text) { this.value += text; return this; }
  appendMarkdown(text) { this.value += text; return this; }
  appendCodeblock(code, language = "") { this.value += `\n\`\`\`${language}\n${code}\n\`\`\`\n`; return this; }
}
class TextEdit {
  constructor(range, newText) { this.range = range; this.newText = newText; }
  static replace(range, newText) { return new TextEdit(range, newText); }
  static insert(position, newText) { return new TextEdit(new Range(position, position), newText); }
  static delete(range) { return new TextEdit(range, ""); }
}
// The text edits by document, as the client builds them from the protocol's workspace edit.
class WorkspaceEdit {
  constructor() { this._edits = new Map(); }
  set(uri, edits) {
    this._edits.set(uri.toString(), [uri, edits.map((edit) => (Array.isArray(edit) ? edit[0] : edit))]);
  }
  replace(uri, range, newText) { this._add(uri, new TextEdit(range, newText)); }
  insert(uri, position, newText) { this._add(uri, TextEdit.insert(position, newText)); }
  delete(uri, range) { this._add(uri, TextEdit.delete(range)); }
  _add(uri, edit) {
    const entry = this._edits.get(uri.toString()) || [uri, []];
    entry[1].push(edit);
    this._edits.set(uri.toString(), entry);
  }
  has(uri) { return this._edits.has(uri.toString()); }
  get(uri) { return (this._edits.get(uri.toString()) || [uri, []])[1]; }
  entries() { return [...this._edits.values()]; }
  get size() { return this._edits.size; }
}
class CompletionItem { constructor(label, kind) { this.label = label; this.kind = kind; } }
class CodeActionKind {
  constructor(value) { this.value = value; }
  append(part) { return new CodeActionKind(this.value ? `${this.value}.${part}` : part); }
  contains(other) { return this.value === other.value || other.value.startsWith(`${this.value}.`); }
  intersects(other) { return this.contains(other) || other.contains(this); }
}
CodeActionKind.Empty = new CodeActionKind("");
for (const [name, value] of [["QuickFix", "quickfix"], ["Refactor", "refactor"], ["RefactorExtract", "refactor.extract"],
  ["RefactorInline", "refactor.inline"], ["RefactorRewrite", "refactor.rewrite"], ["Source", "source"],
  ["SourceOrganizeImports", "source.organizeImports"], ["SourceFixAll", "source.fixAll"]]) {
  CodeActionKind[name] = new CodeActionKind(value);
}
class CodeAction { constructor(title, kind) { this.title = title; this.kind = kind; } }
// The symbols check what VS Code's own constructors check, which throw on a bad symbol and so
// fail the whole answer.
class DocumentSymbol {
  constructor(name, detail, kind, range, selectionRange) {
    if (!name || !name.trim()) throw new Error("name must not be falsy");
    if (!range.contains(selectionRange)) throw new Error("selectionRange must be contained in fullRange");
    Object.assign(this, { name, detail, kind, range, selectionRange, children: [] });
  }
}
class SymbolInformation {
  constructor(name, kind, containerName, location) {
    if (!name || !name.trim()) throw new Error("name must not be falsy");
    Object.assign(this, { name, kind, containerName, location });
  }
}
class CompletionList { constructor(items = [], isIncomplete = false) { this.items = items; this.isIncomplete = isIncomplete; } }

// Enumerations by their members' names; the values only need to be told apart.
const enumeration = (...names) => Object.freeze(Object.fromEntries(names.map((name, index) => [name, index])));
const DiagnosticSeverity = enumeration("Error", "Warning", "Information", "Hint");

class TextDocument {
  constructor(uri, languageId, text) {
    Object.assign(this, { uri, languageId, version: 1, isClosed: false, isDirty: false, isUntitled: false, eol: 1 });
    this.text = text;
  }
  get fileName() { return this.uri.fsPath; }
  get lines() { return this.text.split("\n"); }
  get lineCount() { return this.lines.length; }
  getText(range) { return range ? this.text.slice(this.offsetAt(range.start), this.offsetAt(range.end)) : this.text; }
  // A position beyond a line's end or the last line counts as that end, as in VS Code: an edit
  // made on another text lands where its positions fall in this one.
  offsetAt(position) {
    const lines = this.lines;
    const at = this.validatePosition(position, lines);
    return lines.slice(0, at.line).reduce((sum, line) => sum + line.length + 1, 0) + at.character;
  }
  positionAt(offset) {
    const before = this.text.slice(0, offset).split("\n");
    return new Position(before.length - 1, before[before.length - 1].length);
  }
  lineAt(line) {
    const number = typeof line === "number" ? line : line.line;
    const text = this.lines[number];
    return { lineNumber: number, text, range: new Range(number, 0, number, text.length), isEmptyOrWhitespace: !text.trim() };
  }
  getWordRangeAtPosition(position) {
    const text = this.lines[position.line];
    let start = position.character;
    let end = position.character;
    while (start > 0 && /\w/.test(text[start - 1])) start--;
    while (end < text.length && /\w/.test(text[end])) end++;
    return start === end ? undefined : new Range(position.line, start, position.line, end);
  }
  validatePosition(position, lines = this.lines) {
    if (position.line < 0) return new Position(0, 0);
    if (position.line >= lines.length) return new Position(lines.length - 1, lines[lines.length - 1].length);
    return new Position(position.line, Math.min(Math.max(position.character, 0), lines[position.line].length));
  }
  validateRange(range) { return new Range(this.validatePosition(range.start), this.validatePosition(range.end)); }
}

// The settings as VS Code resolves them: the manifest's defaults, then the workspace's values.
function setting(key) {
  if (key in check.settings) return check.settings[key];
  const declared = ((check.manifest.contributes || {}).configuration || {}).properties || {};
  if (declared[key] && "default" in declared[key]) return declared[key].default;
  const prefix = key + ".";
  const keys = [...new Set([...Object.keys(declared), ...Object.keys(check.settings)])].filter((k) => k.startsWith(prefix));
  if (keys.length === 0) return undefined;
  const nested = {};
  for (const k of keys) {
    const value = setting(k);
    if (value === undefined) continue;
    const parts = k.slice(prefix.length).split(".");
    let at = nested;
    for (const part of parts.slice(0, -1)) at = at[part] = at[part] || {};
    at[parts[parts.length - 1]] = value;
  }
  return nested;
}

function configuration(section) {
  const full = (key) => (section ? `${section}.${key}` : key);
  return {
    get: (key, fallback) => { const value = setting(full(key)); return value === undefined ? fallback : value; },
    has: (key) => setting(full(key)) !== undefined,
    inspect: (key) => ({ key: full(key), workspaceValue: check.settings[full(key)] }),
    update: () => Promise.resolve(),
  };
}

function matches(selector, document) {
  const filters = Array.isArray(selector) ? selector : [selector];
  return filters.some((filter) => (typeof filter === "string" ? filter === document.languageId
    : (!filter.language || filter.language === document.languageId) && (!filter.scheme || filter.scheme === document.uri.scheme)))
    ? 10 : 0;
}

const openEmitter = new EventEmitter();
const closeEmitter = new EventEmitter();
const changeEmitter = new EventEmitter();

// A namespace whose members that are not given are inert: events and registrations give a
// Disposable, anything else a function that does nothing.
function namespace(members) {
  return new Proxy(members, {
    get(target, key) {
      if (key in target || typeof key !== "string") return target[key];
      return key.startsWith("on") ? noEvent : () => new Disposable(() => {});
    },
  });
}

function outputChannel(name) {
  const line = (level) => (text) => {
    check.output.push(`[${level}] ${text}`);
    if (level === "warn" || level === "error") check.problems.push(`output channel ${name}, ${level}: ${text}`);
  };
  return {
    name, logLevel: 2, onDidChangeLogLevel: noEvent,
    trace: line("trace"), debug: line("debug"), info: line("info"), warn: line("warn"), error: line("error"),
    append: line("text"), appendLine: line("text"), replace: line("text"),
    clear() {}, show() {}, hide() {}, dispose() {},
  };
}

const shown = (kind) => (message) => {
  check.problems.push(`${kind} message shown: ${message}`);
  return Promise.resolve(undefined);
};

// Changes a document by text edits at once, as typing or an applied edit does: they must not
// overlap; the document changes by one version with one change event whose changes run from
// the last to the first. Gives whether it changed.
function editDocument(document, edits) {
  const placed = edits.map((e) => ({ edit: e, start: document.offsetAt(e.range.start), end: document.offsetAt(e.range.end) }))
    .sort((a, b) => b.start - a.start || b.end - a.end);
  for (let i = 1; i < placed.length; i++) {
    if (placed[i].end > placed[i - 1].start) return false;
  }
  let text = document.text;
  const contentChanges = placed.map(({ edit: e, start, end }) => {
    text = text.slice(0, start) + e.newText + text.slice(end);
    return { range: e.range, rangeOffset: start, rangeLength: end - start, text: e.newText };
  });
  document.text = text;
  document.version += 1;
  changeEmitter.fire({ document, contentChanges, reason: undefined });
  return true;
}

// Applies a workspace edit as VS Code does: every document's edits at once, a document that is
// not open is opened first.
function applyEdit(edit) {
  for (const [uri, edits] of edit.entries()) {
    if (edits.length === 0) continue;
    let document = workspace.textDocuments.find((open) => open.uri.toString() === uri.toString());
    if (!document) {
      document = new TextDocument(uri, "kestro", require("fs").readFileSync(uri.fsPath, "utf8"));
      api.openDocument(document);
    }
    if (!editDocument(document, edits)) return Promise.resolve(false);
  }
  return Promise.resolve(true);
}

const workspace = namespace({
  get workspaceFolders() { return [{ uri: Uri.file(check.folder), name: path.basename(check.folder), index: 0 }]; },
  get name() { return path.basename(check.folder); },
  textDocuments: [],
  notebookDocuments: [],
  getConfiguration: (section) => configuration(section),
  getWorkspaceFolder: () => workspace.workspaceFolders[0],
  onDidOpenTextDocument: openEmitter.event,
  onDidCloseTextDocument: closeEmitter.event,
  onDidChangeTextDocument: changeEmitter.event,
  createFileSystemWatcher: () => ({ onDidCreate: noEvent, onDidChange: noEvent, onDidDelete: noEvent, dispose() {} }),
  applyEdit,
});

const window = namespace({
  activeTextEditor: undefined,
  visibleTextEditors: [],
  tabGroups: { all: [], activeTabGroup: { tabs: [] }, onDidChangeTabs: noEvent, onDidChangeTabGroups: noEvent },
  createOutputChannel: outputChannel,
  showErrorMessage: shown("error"),
  showWarningMessage: shown("warning"),
  // The user's choice among a message's actions: the first one.
  showInformationMessage: (message, ...actions) => {
    const items = actions.filter((action) => typeof action !== "object" || action.title !== undefined);
    if (items.length === 0) {
      check.told.push(message);
      return Promise.resolve(undefined);
    }
    check.asked.push(message);
    return Promise.resolve(items[0]);
  },
  withProgress: (options, task) => task({ report() {} }, new CancellationTokenSource().token),
});

const registering = (kind) => (selector, provider) => {
  if (!check.providers[kind]) check.providers[kind] = provider;
  return new Disposable(() => {});
};

const languages = namespace({
  match: matches,
  createDiagnosticCollection: (name) => ({
    name,
    set(uri, diagnostics) {
      const entries = Array.isArray(uri) ? uri : [[uri, diagnostics]];
      for (const [entryUri, entryDiagnostics] of entries) check.diagnostics.set(entryUri.toString(), entryDiagnostics || []);
    },
    delete(uri) { check.diagnostics.delete(uri.toString()); },
    get: (uri) => check.diagnostics.get(uri.toString()),
    has: (uri) => check.diagnostics.has(uri.toString()),
    forEach(callback) { check.diagnostics.forEach((value, key) => callback(Uri.parse(key), value, this)); },
    clear() { check.diagnostics.clear(); },
    dispose() {},
  }),
  registerHoverProvider: registering("hover"),
  registerCompletionItemProvider: registering("completion"),
  registerDefinitionProvider: registering("definition"),
  registerReferenceProvider: registering("references"),
  registerCodeActionsProvider: registering("codeAction"),
  registerDocumentFormattingEditProvider: registering("formatting"),
  registerDocumentSymbolProvider: registering("documentSymbol"),
});

const api = {
  __esModule: true,
  version: "",
  check,
  TextDocument,
  openDocument(document) {
    workspace.textDocuments.push(document);
    openEmitter.fire(document);
  },
  editDocument,
  env: namespace({ appName: "Visual Studio Code", language: "en", machineId: "check", sessionId: "check", uriScheme: "vscode" }),
  workspace, window, languages,
  commands: namespace({
    executeCommand: (id, ...args) => Promise.resolve(check.commands.has(id) ? check.commands.get(id)(...args) : undefined),
    registerCommand(id, handler) {
      check.commands.set(id, handler);
      return new Disposable(() => check.commands.delete(id));
    },
  }),
  extensions: namespace({ all: [] }),
  Disposable, EventEmitter, CancellationTokenSource, CancellationError, Uri, Position, Range, Location,
  Diagnostic, DiagnosticRelatedInformation, DiagnosticSeverity, Hover, MarkdownString, CompletionItem, CompletionList,
  TextEdit, WorkspaceEdit, CodeAction, CodeActionKind, DocumentSymbol, SymbolInformation,
  EndOfLine: enumeration("CRLF", "LF"),
  CompletionTriggerKind: enumeration("Invoke", "TriggerCharacter", "TriggerForIncompleteCompletions"),
  ProgressLocation: { SourceControl: 1, Window: 10, Notification: 15 },
  LogLevel: enumeration("Off", "Trace", "Debug", "Info", "Warning", "Error"),
};

// Any other class or enumeration: a class that keeps its arguments, whose unknown static members
// (the enumeration values) are their own names.
const others = new Map();
function other(name) {
  if (!others.has(name)) {
    const made = { [name]: class { constructor(...args) { this.args = args; } } }[name];
    others.set(name, new Proxy(made, { get: (target, key) => (key in target ? target[key] : `${name}.${String(key)}`) }));
  }
  return others.get(name);
}

module.exports = new Proxy(api, { get: (target, key) => (key in target || typeof key !== "string" ? target[key] : other(key)) });

// Runs the README's extension.js ($CHECK_EXTENSION) with vscode-languageclient over the stand-in
// `vscode` module: activates it, so that the library starts the server from the snippet's
// server options itself; opens the project's start file ($CHECK_FILE), waits for the known
// diagnostic, times hovers, and then does what VS Code does on the keys of the README's table
// (asks the provider that the client registered for it, and applies or opens what it answers)
// and runs the README's workspace commands by their titles in the command palette as the manifest
// names them, in the order that scripts/check-editors gives, and last types a method from its head
// down; answers the server's question with its first action, deactivates, and writes what it got, with the texts of the project's files
// after each edit, to the JSON file $CHECK_RESULT. With $CHECK_DEBUG_ENTRY set the library sees
// itself under the debugger (--inspect among the process's options) and takes `debug`. With
// $CHECK_TCP set only the hovers are timed. With $CHECK_MISSING set the server is not on the
// PATH, and only what the editor showed is written. With $CHECK_MODEL set it runs the moments of
// the model project instead (a class typed again above the include of its file; the hover of a
// class on a base that does not exist).
"use strict";
const fs = require("fs");
const Module = require("module");
const path = require("path");

const standIn = path.join(__dirname, "vscode_stand_in.js");
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return resolve.call(this, request === "vscode" ? standIn : request, ...rest);
};

const vscode = require("vscode");
const { check } = vscode;
// What the user types as the next workspace edit reaches the client, once: the keys come before
// the client looks at the edit. What is noted of each edit that reaches it, with the promise of
// the client's answer.
let typingAsTheEditArrives = null;
let editArrives = null;
{
  const base = Object.getPrototypeOf(require("vscode-languageclient/node").LanguageClient.prototype);
  const handle = base.handleApplyWorkspaceEdit;
  base.handleApplyWorkspaceEdit = function (params) {
    const typing = typingAsTheEditArrives;
    typingAsTheEditArrives = null;
    if (typing) typing();
    const answer = handle.call(this, params);
    if (editArrives) editArrives(params, answer);
    return answer;
  };
}
const probe = JSON.parse(process.env.CHECK_PROBE);
const keys = probe.keys.vscode;
const library = path.dirname(path.dirname(path.dirname(require.resolve("vscode-languageclient/node"))));
const libraryManifest = JSON.parse(fs.readFileSync(path.join(library, "package.json"), "utf8"));
// The version of VS Code that the library asks for.
vscode.version = libraryManifest.engines.vscode.replace(/^\D*/, "");
check.folder = path.dirname(process.env.CHECK_FILE);
check.manifest = JSON.parse(fs.readFileSync(process.env.CHECK_MANIFEST, "utf8"));
check.settings = JSON.parse(fs.readFileSync(process.env.CHECK_SETTINGS, "utf8"));
if (process.env.CHECK_DEBUG_ENTRY) process.execArgv.push("--inspect");

// The provider that VS Code asks on each of its default keys that the README's table names.
const PROVIDERS = {
  "Ctrl+K Ctrl+I": "hover", "F12": "definition", "Shift+F12": "references", "Ctrl+Space": "completion",
  "Ctrl+.": "codeAction", "Ctrl+Shift+I": "formatting", "Ctrl+Shift+O": "documentSymbol",
};

const until = (done) => new Promise((resolve) => {
  const deadline = Date.now() + probe.seconds * 1000;
  const poll = () => (done() || Date.now() > deadline ? resolve() : setTimeout(poll, 50));
  poll();
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const position = ([line, character]) => new vscode.Position(line, character);
const token = new vscode.CancellationTokenSource().token;
const languages = check.manifest.contributes.languages;
const languageOf = (file) => languages.find((entry) => entry.extensions.includes(path.extname(file)));

// The command that the palette shows under `title` ("Category: Title"), which the extension must
// have registered.
function paletteCommandOrNull(title) {
  const declared = (check.manifest.contributes.commands || [])
    .find((entry) => (entry.category ? `${entry.category}: ${entry.title}` : entry.title) === title);
  return declared ? check.commands.get(declared.command) || null : null;
}
function paletteCommand(title) {
  const handler = paletteCommandOrNull(title);
  if (!handler) throw new Error(`the manifest declares no command "${title}" that the extension registered`);
  return handler;
}
function provider(key) {
  const found = check.providers[PROVIDERS[key]];
  if (!found) throw new Error(`the client registered nothing that VS Code asks on ${key}`);
  return found;
}

// The project's files as the editor holds them: an open document's text, else the file's.
function texts(files = probe.files) {
  return Object.fromEntries(files.map((file) => {
    const full = path.join(check.folder, file);
    const open = vscode.workspace.textDocuments.find((document) => document.uri.fsPath === full);
    return [file, open ? open.getText() : fs.readFileSync(full, "utf8")];
  }));
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The run on the spaces project: "format all files" from the palette first thing, and a line
// typed key by key below the anchor line meanwhile, a key every few milliseconds, until the texts
// settle.
async function runSpaces(document, result) {
  const spaces = probe.spaces;
  const running = paletteCommand(keys.format_every)();
  let row = spaces.line;
  for (const key of spaces.typed) {
    vscode.editDocument(document, [vscode.TextEdit.insert(document.lineAt(row).range.end, key)]);
    if (key === "\n") row += 1;
    await sleep(spaces.key_ms);
  }
  await running;
  // Until the texts have stayed as they are for two seconds.
  let seen = texts(spaces.files);
  let since = Date.now();
  await until(() => {
    const now = texts(spaces.files);
    if (!same(now, seen)) {
      seen = now;
      since = Date.now();
    }
    return Date.now() - since > 2000;
  });
  result.spaces_texts = texts(spaces.files);
}

// A line typed below the line `anchor` of a document: the line with all but its last two
// characters, then those, as keys come.
function typeAfter(typedInto, anchor, line) {
  const number = typedInto.lines.indexOf(anchor);
  if (number < 0) throw new Error(`no line ${anchor} in ${typedInto.fileName}`);
  vscode.editDocument(typedInto, [vscode.TextEdit.insert(typedInto.lineAt(number).range.end, "\n" + line.slice(0, -2))]);
  vscode.editDocument(typedInto, [vscode.TextEdit.insert(typedInto.lineAt(number + 1).range.end, line.slice(-2))]);
}

// The run on the large project: "format all files" from the palette (with $CHECK_OPENED_PENDING
// the user types at the end of the start file's first line in the command's tick), and at the
// moment $CHECK_OPENED ("tick": in the command's tick; a number: so many milliseconds after the
// command; "none": nobody types) the user opens the target file, which is not open, and types a
// line below its anchor. Then waits until every text is what it must end as
// ($CHECK_OPENED_EXPECTED: the formatted texts, or where the client had opened the file for its
// edit before the user did, those with the line as typed), until what the user typed is lost or
// changed, or until a warning is shown; where nobody types, until the command is answered. Notes
// when each edit came, what it named and what the client answered.
async function runOpened(document, result) {
  const opened = probe.opened;
  const moment = process.env.CHECK_OPENED;
  const expected = process.env.CHECK_OPENED_EXPECTED
    ? JSON.parse(fs.readFileSync(process.env.CHECK_OPENED_EXPECTED, "utf8")) : null;
  const full = path.join(check.folder, opened.target);
  const start = process.hrtime.bigint();
  const since = () => Number(process.hrtime.bigint() - start) / 1e6;
  const events = [];
  const note = (what) => events.push(`${since().toFixed(1)} ms ${what}`);
  result.opened_events = events;
  result.opened_edits = 0;
  editArrives = (params, answer) => {
    result.opened_edits += 1;
    if (result.opened_first_edit_ms === undefined) result.opened_first_edit_ms = since();
    const edit = params.edit;
    const documents = edit.documentChanges
      ? edit.documentChanges.map((change) => [change.textDocument.uri, change.textDocument.version])
      : Object.keys(edit.changes || {}).map((uri) => [uri, "none"]);
    const named = documents.filter(([uri]) => vscode.Uri.parse(uri).fsPath === full)
      .map(([, version]) => `${opened.target} version ${JSON.stringify(version)}`);
    const others = documents.length - named.length;
    const what = [...named, ...(others ? [`${others} other file${others === 1 ? "" : "s"}`] : [])].join(", ");
    note(`edit of ${what} comes`);
    answer.then((value) => note(`edit of ${what} answered: applied ${value && value.applied}`));
  };
  let typed = null;
  const openAndType = () => {
    let document = vscode.workspace.textDocuments.find((open) => open.uri.fsPath === full);
    result.opened_hit = !document;
    note(document ? "the user types into the file, which the client opened for its edit"
      : "the user opens the file and types");
    if (!document) {
      document = new vscode.TextDocument(vscode.Uri.file(full), languageOf(full).id, fs.readFileSync(full, "utf8"));
      vscode.openDocument(document);
    }
    typeAfter(document, opened.anchor, opened.typed);
    typed = texts(opened.files);
  };
  note("the command is sent");
  const running = paletteCommand(keys.format_every)().then(() => note("the command is answered"));
  if (process.env.CHECK_OPENED_PENDING) {
    vscode.editDocument(document, [vscode.TextEdit.insert(document.lineAt(0).range.end, opened.pending)]);
    note("the user types in the start file");
  }
  if (moment === "tick") {
    openAndType();
  } else if (moment !== "none") {
    result.opened_delay_ms = Number(moment);
    setTimeout(openAndType, result.opened_delay_ms);
  }
  await running;
  if (moment !== "none") {
    const bare = (text) => text.replace(/\s+/g, "");
    const shown = check.problems.length;
    await until(() => {
      if (!typed) return false;
      if (check.problems.length > shown) return true;
      const now = texts(opened.files);
      const wanted = expected[result.opened_hit ? "formatted" : "typed_after"];
      if (opened.files.every((file) => now[file] === wanted[file])) return true;
      return bare(now[opened.target]) !== bare(typed[opened.target]);
    });
  }
  note("the texts are read");
  result.opened_texts = texts(opened.files);
}

// The diagnostics of a document that say `message`: their line and the related information that
// came with them (file and line each).
function modelReports(document, message) {
  return (check.diagnostics.get(document.uri.toString()) || []).filter((d) => d.message === message).map((d) => ({
    message: d.message, line: d.range.start.line,
    related: (d.relatedInformation || []).map((r) => ({ file: r.location.uri.fsPath, line: r.location.range.start.line })),
  }));
}

// The model project: a class of the included file typed again above the include; then that file
// opened, its diagnostics and its outline (each symbol by its name and detail).
async function modelRedeclared(document, result) {
  const model = probe.model;
  const typed = new vscode.WorkspaceEdit();
  typed.insert(document.uri, position([0, 0]), model.typed.map((line) => `${line}\n`).join(""));
  await vscode.workspace.applyEdit(typed);
  await until(() => modelReports(document, model.redeclared).length > 0);
  result.model.typed_here = modelReports(document, model.redeclared);
  const file = path.join(check.folder, model.left_out);
  const leftOut = new vscode.TextDocument(vscode.Uri.file(file), languageOf(file).id, fs.readFileSync(file, "utf8"));
  vscode.openDocument(leftOut);
  await until(() => modelReports(leftOut, model.redeclared).length > 0 &&
    modelReports(leftOut, model.body_report).length > 0);
  result.model.left_out_diagnostics = [...modelReports(leftOut, model.redeclared),
    ...modelReports(leftOut, model.body_report)];
  const named = (symbols) => symbols.flatMap((symbol) => [`${symbol.name} ${symbol.detail || ""}`,
    ...named(symbol.children || [])]);
  result.model.left_out_symbols = named(await provider(keys.symbols).provideDocumentSymbols(leftOut, token) || []);
}

// The model project: a class on a base that does not exist typed at the end of the start file,
// hovered where a global names it.
async function modelHover(document, result) {
  const model = probe.model;
  const typed = new vscode.WorkspaceEdit();
  const end = document.positionAt(document.getText().length);
  typed.insert(document.uri, end, model.base_typed.map((line) => `${line}\n`).join(""));
  await vscode.workspace.applyEdit(typed);
  await until(() => modelReports(document, model.base_report).length > 0);
  const line = document.getText().split("\n").indexOf(model.hovered);
  const found = await provider(keys.hover).provideHover(document, position([line, 1]), token);
  result.model.base_hover = found ? found.contents.map((part) => (typeof part === "string" ? part : part.value))
    .join("\n") : null;
}

async function runModel(document, result) {
  result.model = {};
  await modelRedeclared(document, result);
  await modelHover(document, result);
}

async function run(result, context) {
  const extension = require(process.env.CHECK_EXTENSION);
  await extension.activate(context);
  const file = process.env.CHECK_FILE;
  const document = new vscode.TextDocument(vscode.Uri.file(file), languageOf(file).id, fs.readFileSync(file, "utf8"));
  vscode.openDocument(document);
  if (process.env.CHECK_MISSING) {
    await until(() => check.problems.length > 0);
    await extension.deactivate();
    return;
  }

  const published = () => check.diagnostics.get(document.uri.toString()) || [];
  const asDiagnostics = () => published().map((d) => ({
    message: d.message,
    severity: d.severity + 1, // the protocol counts from 1 (error), VS Code from 0
    range: [d.range.start.line, d.range.start.character, d.range.end.line, d.range.end.character],
  }));
  await until(() => published().some((d) => d.message === probe.message));
  if (process.env.CHECK_SPACES || process.env.CHECK_OPENED || process.env.CHECK_MODEL) {
    await (process.env.CHECK_SPACES ? runSpaces(document, result)
      : process.env.CHECK_OPENED ? runOpened(document, result) : runModel(document, result));
    await extension.deactivate();
    return;
  }
  result.diagnostics = asDiagnostics();
  // The table's palette commands ("Category: Title") are declared and registered, its keys ask a
  // provider that the client registered.
  result.checked = keys.all;
  result.unbound = keys.all.filter((entry) => !(entry.includes(": ") ? paletteCommandOrNull(entry)
    : check.providers[PROVIDERS[entry]]));

  const hover = async () => {
    const found = await provider(keys.hover).provideHover(document, position(probe.hover), token);
    return found ? found.contents.map((part) => (typeof part === "string" ? part : part.value)).join("\n") : null;
  };
  result.hover_ms = [];
  for (let i = 0; i < probe.hovers; i++) {
    const start = process.hrtime.bigint();
    await hover();
    result.hover_ms.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  if (process.env.CHECK_TCP) {
    await extension.deactivate();
    return;
  }

  // One step that edits: `run` it and keep the texts once the edit is in (a fix command's edit
  // is in when the server tells its count of the fixes: in a message, or in a question where
  // fixes were left out).
  result.texts = {};
  const edit = async (step, run) => {
    const before = texts();
    const asked = check.asked.length;
    const told = check.told.length;
    await run();
    if (step === "fix" || step === "fix_every") {
      await until(() => [...check.asked.slice(asked), ...check.told.slice(told)]
        .some((count) => count.includes(probe.question)));
    } else {
      await until(() => !same(texts(), before));
    }
    result.texts[step] = texts();
  };
  const command = (step) => () => paletteCommand(keys[step])();

  result.offered = [];
  await edit("action", async () => {
    const at = position(probe.action);
    const diagnostics = published().filter((d) => d.range.contains(at));
    const actions = await provider(keys.action).provideCodeActions(document, new vscode.Range(at, at),
      { diagnostics, triggerKind: vscode.CodeActionTriggerKind.Invoke, only: undefined }, token) || [];
    result.offered = actions.map((action) => action.title);
    const [chosen] = actions;
    if (chosen && chosen.edit) await vscode.workspace.applyEdit(chosen.edit);
    const run = chosen && (chosen.command && typeof chosen.command === "object" ? chosen.command : chosen);
    if (run && typeof run.command === "string") await vscode.commands.executeCommand(run.command, ...(run.arguments || []));
  });
  await edit("fix", command("fix"));
  await edit("fix_every", command("fix_every"));
  await edit("format_document", async () => {
    // The indentation that VS Code detects in the document: tabs where its lines start with one.
    const options = { tabSize: 4, insertSpaces: !/^\t/m.test(document.getText()) };
    const edits = await provider(keys.format_document).provideDocumentFormattingEdits(document, options, token) || [];
    const change = new vscode.WorkspaceEdit();
    change.set(document.uri, edits);
    await vscode.workspace.applyEdit(change);
  });

  // The hover comes at once after the formatting, which also took away the file's empty last
  // line: the time until its answer.
  const askedAt = process.hrtime.bigint();
  result.hover = await hover();
  result.format_hover_ms = Number(process.hrtime.bigint() - askedAt) / 1e6;
  const completion = await provider(keys.completion).provideCompletionItems(
    document, position(probe.completion), token, { triggerKind: vscode.CompletionTriggerKind.Invoke });
  const items = completion ? (Array.isArray(completion) ? completion : completion.items) : [];
  result.completion = items.map((item) => (typeof item.label === "string" ? item.label : item.label.label));

  result.definitions = [];
  for (const at of probe.definitions) {
    const found = await provider(keys.definition).provideDefinition(document, position(at), token);
    const [target] = found ? (Array.isArray(found) ? found : [found]) : [];
    if (!target) continue;
    const uri = target.targetUri || target.uri;
    const range = target.targetSelectionRange || target.targetRange || target.range;
    let shown = vscode.workspace.textDocuments.find((open) => open.uri.toString() === uri.toString());
    if (!shown) {
      shown = new vscode.TextDocument(uri, languageOf(uri.fsPath).id, fs.readFileSync(uri.fsPath, "utf8"));
      vscode.openDocument(shown);
    }
    result.definitions.push({ file: uri.fsPath, line: shown.lineAt(range.start.line).text });
  }

  await edit("format", command("format"));
  // A hover at once after the every-file formatting's edit, then a hover while a typed change
  // waits for its analysis and one more character typed: nothing may be shown of the hovers that
  // newer changes overtake (a hover that the client drops shows nothing).
  result.overtaken = {};
  const overtaken = async (step, run) => {
    const shown = check.problems.length;
    let answer;
    try {
      answer = (await run()) ? "a hover" : "no hover";
    } catch (error) {
      answer = error instanceof vscode.CancellationError ? "cancelled" : `failed: ${error}`;
    }
    await sleep(100);
    result.overtaken[step] = { answer, hover: answer === "a hover" ? "a hover" : null, shown: check.problems.slice(shown) };
  };
  await overtaken("format_every", async () => {
    await edit("format_every", command("format_every"));
    return hover();
  });
  const typeOne = () => {
    const at = position(probe.typed);
    const line = document.lineAt(at.line);
    vscode.editDocument(document, [vscode.TextEdit.insert(line.range.end, "x")]);
  };
  await overtaken("typed", async () => {
    typeOne();
    const waiting = hover();
    await sleep(200);
    typeOne();
    return waiting;
  });

  const references = await provider(keys.references).provideReferences(
    document, position(probe.references), { includeDeclaration: true }, token) || [];
  result.references = references.map((found) => ({ file: found.uri.fsPath, line: found.range.start.line }));
  const names = (symbols) => symbols.flatMap((symbol) => [symbol.name, ...names(symbol.children || [])]);
  result.symbols = names(await provider(keys.symbols).provideDocumentSymbols(document, token) || []);

  await until(() => published().length === 1 && published()[0].message === probe.message);
  result.diagnostics_after = asDiagnostics();
  result.changed_elsewhere = vscode.workspace.textDocuments
    .filter((open) => open.version > 1).map((open) => open.uri.fsPath);

  // The user types while a workspace command runs: a line in the start file while the command's
  // edit is on its way, and one in another document just before the command.
  result.race_typed = {};
  result.race_texts = {};
  // Until the texts differ from `before` and have stayed as they are for a second.
  const settled = async (before) => {
    let seen = before;
    let since = Date.now();
    await until(() => {
      const now = texts();
      if (!same(now, seen)) {
        seen = now;
        since = Date.now();
      }
      return !same(now, before) && Date.now() - since > 1000;
    });
  };
  for (const race of probe.races) {
    const full = path.join(check.folder, race.file);
    const typedInto = vscode.workspace.textDocuments.find((open) => open.uri.fsPath === full);
    if (!typedInto) throw new Error(`${race.file} is not open`);
    typeAfter(typedInto, race.after, race.first);
    await sleep(probe.pause_ms);
    let typed = null;
    if (race.step !== "race_before") {
      typingAsTheEditArrives = () => {
        typeAfter(typedInto, race.first, race.second);
        typed = texts();
      };
      await paletteCommand(keys[race.command])();
      typingAsTheEditArrives = null;
    } else {
      typeAfter(typedInto, race.first, race.second);
      typed = texts();
      await paletteCommand(keys[race.command])();
    }
    if (!typed) throw new Error(`no edit came for ${race.file} to type into`);
    result.race_typed[race.step] = typed;
    await settled(typed);
    result.race_texts[race.step] = texts();
  }
  // A method written key by key from its head down at the end of the document: before its `end`
  // is typed, the outline lists it beside the others and the completion after its last "."
  // offers the members.
  for (const character of probe.method.join("\n")) {
    vscode.editDocument(document, [vscode.TextEdit.insert(document.positionAt(document.getText().length), character)]);
    await sleep(5);
  }
  const typed = await provider(keys.completion).provideCompletionItems(
    document, document.positionAt(document.getText().length), token,
    { triggerKind: vscode.CompletionTriggerKind.Invoke });
  const typedItems = typed ? (Array.isArray(typed) ? typed : typed.items) : [];
  result.typed_method = {
    completion: typedItems.map((item) => (typeof item.label === "string" ? item.label : item.label.label)),
    symbols: names(await provider(keys.symbols).provideDocumentSymbols(document, token) || []),
  };
  await extension.deactivate();
}

(async () => {
  const result = { editor: `vscode-languageclient ${libraryManifest.version}`, diagnostics: [], completion: [] };
  const context = { subscriptions: [] };
  try {
    await run(result, context);
  } catch (error) {
    check.problems.push(`failure: ${error && error.stack ? error.stack : error}`);
  }
  for (const disposable of context.subscriptions) disposable.dispose();
  result.asked = check.asked;
  result.problems = check.problems;
  result.output = check.output;
  fs.writeFileSync(process.env.CHECK_RESULT, JSON.stringify(result));
  process.exit(0);
})();

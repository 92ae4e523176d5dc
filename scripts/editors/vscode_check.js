// Runs the README's extension.js ($CHECK_EXTENSION) with vscode-languageclient over the stand-in
// `vscode` module: activates it, so that the library starts the server from the snippet's
// server options itself; opens the project's start file ($CHECK_FILE), waits for the known
// diagnostic, asks the hover, completion and definition providers that the client registered (and
// opens what a definition leads to, as VS Code shows it), runs the README's two workspace commands
// by their titles in the command palette as the manifest names them, answers the server's question
// with its first action, deactivates, and writes what it got to the JSON file $CHECK_RESULT. With
// $CHECK_DEBUG_ENTRY set the library sees itself under the debugger (--inspect among the process's
// options) and takes `debug`. With $CHECK_MISSING set the server is not on the PATH, and only
// what the editor showed is written.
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

const until = (done) => new Promise((resolve) => {
  const deadline = Date.now() + probe.seconds * 1000;
  const poll = () => (done() || Date.now() > deadline ? resolve() : setTimeout(poll, 50));
  poll();
});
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
  result.diagnostics = asDiagnostics();
  // The table's palette commands ("Category: Title") are declared and registered; its keys are
  // VS Code's own.
  result.checked = keys.all.filter((entry) => entry.includes(": "));
  result.unbound = result.checked.filter((entry) => !paletteCommandOrNull(entry));

  const hover = check.providers.hover && (await check.providers.hover.provideHover(document, position(probe.hover), token));
  if (hover) result.hover = hover.contents.map((part) => (typeof part === "string" ? part : part.value)).join("\n");
  const completion = check.providers.completion && (await check.providers.completion.provideCompletionItems(
    document, position(probe.completion), token, { triggerKind: vscode.CompletionTriggerKind.Invoke }));
  const items = completion ? (Array.isArray(completion) ? completion : completion.items) : [];
  result.completion = items.map((item) => (typeof item.label === "string" ? item.label : item.label.label));

  result.definitions = [];
  for (const at of probe.definitions) {
    const found = check.providers.definition
      && (await check.providers.definition.provideDefinition(document, position(at), token));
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

  for (const [use, name] of [["fix", "fixed"], ["format", "formatted"]]) {
    const before = document.getText();
    const asked = check.asked.length;
    await paletteCommand(keys[use])();
    await until(() => document.getText() !== before);
    if (use === "fix") await until(() => check.asked.length > asked);
    result[name] = document.getText();
  }
  await until(() => published().length === 1 && published()[0].message === probe.message);
  result.diagnostics_after = asDiagnostics();
  result.changed_elsewhere = vscode.workspace.textDocuments
    .filter((open) => open !== document && open.version > 1).map((open) => open.uri.fsPath);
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

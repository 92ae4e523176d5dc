// Runs the README's extension.js ($CHECK_EXTENSION) with vscode-languageclient over the stand-in
// `vscode` module: activates it, so that the library starts the server from the snippet's
// server options itself; opens the project's start file ($CHECK_FILE), waits for the known
// diagnostic, asks the hover and completion providers that the client registered, deactivates,
// and writes what it got to the JSON file $CHECK_RESULT. With $CHECK_DEBUG_ENTRY set the library
// sees itself under the debugger (--inspect among the process's options) and takes `debug`.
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

async function run(result) {
  const extension = require(process.env.CHECK_EXTENSION);
  await extension.activate();
  const file = process.env.CHECK_FILE;
  const languages = check.manifest.contributes.languages;
  const language = languages.find((entry) => entry.extensions.includes(path.extname(file)));
  const document = new vscode.TextDocument(vscode.Uri.file(file), language.id, fs.readFileSync(file, "utf8"));
  vscode.openDocument(document);

  const published = () => check.diagnostics.get(document.uri.toString()) || [];
  await until(() => published().some((d) => d.message === probe.message));
  result.diagnostics = published().map((d) => ({
    message: d.message,
    severity: d.severity + 1, // the protocol counts from 1 (error), VS Code from 0
    range: [d.range.start.line, d.range.start.character, d.range.end.line, d.range.end.character],
  }));

  const hover = check.providers.hover && (await check.providers.hover.provideHover(document, position(probe.hover), token));
  if (hover) result.hover = hover.contents.map((part) => (typeof part === "string" ? part : part.value)).join("\n");
  const completion = check.providers.completion && (await check.providers.completion.provideCompletionItems(
    document, position(probe.completion), token, { triggerKind: vscode.CompletionTriggerKind.Invoke }));
  const items = completion ? (Array.isArray(completion) ? completion : completion.items) : [];
  result.completion = items.map((item) => (typeof item.label === "string" ? item.label : item.label.label));
  await extension.deactivate();
}

(async () => {
  const result = { editor: `vscode-languageclient ${libraryManifest.version}`, diagnostics: [], completion: [] };
  try {
    await run(result);
  } catch (error) {
    check.problems.push(`failure: ${error && error.stack ? error.stack : error}`);
  }
  result.problems = check.problems;
  result.output = check.output;
  fs.writeFileSync(process.env.CHECK_RESULT, JSON.stringify(result));
  process.exit(0);
})();

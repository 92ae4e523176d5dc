"""The workspace commands while the user types: "autoformatAll" and "applyAllCodeActions" send
their edits as the editor is changing the documents they were made from. Each of three scripted
editors checks the versions an edit names as the editor it models does (read from their code):

- VS Code's client (vscode-languageclient 11): every document edit whose version is not null is
  compared with the open document's version; one that differs refuses the whole edit
  ("applied": false). Changes are sent at once, before the answer.
- Neovim 0.7: only the first document edit of a request is checked, and only when its version is
  above 0 (a document is 0 until its first change, then numbered by its change count, which is
  above 1): a buffer that is newer is left alone and the answer is "applied": true all the same.
  It declares no "documentChanges", only operations on files. It applies an edit list one edit
  after the other, from the last; the change of the first goes out at once, the others after a
  debounce, so after the answer.
- eglot 1.9: document edits are applied in order until one names another version than the
  buffer's, which ends the request with an error (the ones before it stay applied). Changes are
  sent when the user pauses, so after the answer.

The user types into a document after the command and before the editor handles the edit (or
before the command, with the change not sent yet). Whatever the editor does, no edit may be
applied to a text it was not made from, the editor must end with the text a fresh server makes
of what the user typed (the server makes the edit again and sends it again), and the server must
then answer as a fresh server on the editor's texts does. The edit requests go out before the
command's answer."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_text_edits  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

VSCODE, NEOVIM, EGLOT = "vscode", "neovim", "eglot"
# What each editor says of itself at "initialize": its name (eglot 1.9 sends none) and what it
# declares of workspace edits.
CLIENTS = {
    VSCODE: ("Visual Studio Code", {"documentChanges": True, "resourceOperations": ["create", "rename", "delete"]}),
    NEOVIM: ("Neovim", {"resourceOperations": ["rename", "create", "delete"]}),
    EGLOT: (None, {"documentChanges": True}),
}
# Neovim's buffer counts its changes from a few after it was read.
NEOVIM_FIRST_CHANGE = 4

# Two open documents that need formatting and fixing, and a file that is not open.
FILES = {
    "main.k": '#include "lib.k"\n#include "closed.k"\nmethod main()\n    int32 i=0\n    ++i\nend\n',
    "lib.k": "method helper(string s)\n    int32 n = length(string(s))\nend\n",
    "closed.k": "method other()\n    int32 k=1\n    ++k\nend\n",
}
OPENED = ("main.k", "lib.k")
# What the user types at the start of a document: code that itself needs formatting and fixing.
TYPED = "int32 typed=1\n++typed\n"


class Editor(lsp_cases.AnsweringEditor):
    """One scripted editor of the kind `kind`: its documents (text, version, the text of every
    version), the changes it has not sent yet, and its handling of the server's requests.
    `before_edit` runs when an edit request arrives, before the editor looks at it (the user
    typing while the edit is on its way); it gets the request and the count of edit requests."""

    def __init__(self, test, server, kind, folder):
        self.test = test
        self.folder = folder
        self.server = server
        self.kind = kind
        self.texts, self.versions, self.history = {}, {}, {}
        self.unsent = []
        self.log = []
        self.edit_requests = 0
        self.requests_for = {}  # uri: how many edit requests named it
        self.before_edit = None
        self.choices = []
        self.questions = []
        self.applied = []  # (uri, the version the edit named, the text it was applied to)
        self.refused = []  # the documents whose edit was refused as stale

    def open(self, uri, text):
        version = 1 if self.kind == VSCODE else 0
        self.texts[uri], self.versions[uri], self.history[uri] = text, version, {version: text}
        self.server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "kestro", "version": version, "text": text}})

    def change(self, uri, text, send=None):
        """The document becomes `text`, as typing or an applied edit makes it; the change goes to
        the server at once (VS Code), or waits for flush() (the others), unless `send` says."""
        if self.kind == NEOVIM and self.versions[uri] == 0:
            self.versions[uri] = NEOVIM_FIRST_CHANGE
        else:
            self.versions[uri] += 1
        self.texts[uri] = text
        self.history[uri][self.versions[uri]] = text
        if uri not in self.unsent:
            self.unsent.append(uri)
        if send if send is not None else self.kind == VSCODE:
            self.flush()

    def flush(self):
        for uri in self.unsent:
            self.server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": self.versions[uri]},
                "contentChanges": [{"text": self.texts[uri]}]})
        self.unsent = []

    def uri(self, name):
        return uri_of(os.path.join(self.folder, name))

    def type_at_start(self, uri, text=TYPED, send=None):
        self.change(uri, text + self.texts[uri], send)

    def _document_edits(self, edit):
        """The edit's documents as (uri, version or None, edits), in order."""
        if "documentChanges" in edit:
            return [(c["textDocument"]["uri"], c["textDocument"]["version"], c["edits"]) for c in edit["documentChanges"]]
        return [(uri, None, edits) for uri, edits in edit.get("changes", {}).items()]

    def _apply(self, uri, version, edits):
        if uri not in self.texts:  # a file that is not open is opened to take the edit
            self.open(uri, self.test.disk_text(uri))
        self.applied.append((uri, version, self.texts[uri]))
        if version is not None:
            named = self.history[uri].get(version)
            if self.kind == NEOVIM and version == 1 and self.versions[uri] == 0:
                named = self.history[uri][0]
            self.test.assertEqual(named, self.texts[uri], f"an edit made on another text than {uri}'s")
        if edits and self.kind == NEOVIM:
            # One edit after the other, from the last start, the last listed first at one start;
            # the change of the first goes out at once (its debounce has long passed), those of
            # the others after the debounce.
            order = sorted(range(len(edits)), key=lambda i: (edits[i]["range"]["start"]["line"],
                                                             edits[i]["range"]["start"]["character"], i), reverse=True)
            for count, index in enumerate(order):
                self.change(uri, apply_text_edits(self.texts[uri], [edits[index]]), send=count == 0)
        elif edits:
            self.change(uri, apply_text_edits(self.texts[uri], edits), send=self.kind == VSCODE)

    def _apply_edit(self, message):
        documents = self._document_edits(message["params"]["edit"])
        if self.kind == VSCODE:
            for uri, version, _ in documents:
                if version is not None and uri in self.texts and version != self.versions[uri]:
                    self.refused.append(uri)
                    return {"result": {"applied": False}}
            for uri, version, edits in documents:
                self._apply(uri, version, edits)
            return {"result": {"applied": True}}
        if self.kind == NEOVIM:
            for index, (uri, version, edits) in enumerate(documents):
                if index == 0 and version is not None and version > 0 and uri in self.texts \
                        and self.versions[uri] > version:
                    self.refused.append(uri)
                    continue  # "Buffer ... newer than edits."
                self._apply(uri, version, edits)
            return {"result": {"applied": True}}
        for uri, version, edits in documents:
            if version is not None and version != self.versions.get(uri):
                self.refused.append(uri)
                return {"error": {"code": -32603, "message": f"Edits on {uri} require version {version}, "
                                                            f"you have {self.versions.get(uri)}"}}
            self._apply(uri, version, edits)
        return {"result": {"applied": True}}

    def _answer(self, message):
        method = message["method"]
        if method == "workspace/applyEdit":
            self.edit_requests += 1
            for uri, _, _ in self._document_edits(message["params"]["edit"]):
                self.requests_for[uri] = self.requests_for.get(uri, 0) + 1
            if self.before_edit:
                self.before_edit(message, self.edit_requests)
            answer = self._apply_edit(message)
            if answer is None:  # never answered
                return
            self.server.send({"jsonrpc": "2.0", "id": message["id"], **answer})
            # Neovim's debounce and eglot's pause send what changed after the answer.
            self.flush()
        elif method == "window/showMessageRequest":
            self.questions.append(message["params"])
            choice = self.choices.pop(0) if self.choices else message["params"]["actions"][0]["title"]
            self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": {"title": choice}})
        else:
            self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def request(self, method, params):
        self.flush()  # editors send their changes before a request
        id_ = self.server.request(method, params)
        return self.until(lambda m: "method" not in m and m.get("id") == id_)

    def settle(self):
        """Every effect of what was sent so far is written (the server handles messages in
        order; a document request waits for the analysis), and nothing is left unsent."""
        self.flush()
        uri = next(iter(self.texts))
        for _ in range(2):
            self.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})


class VersionedEdits(ProjectSession):
    """Each command and form, with each editor, the user typing in the window."""

    def disk_text(self, uri):
        with open(uri[len("file://"):], encoding="utf-8") as f:
            return f.read()

    def session(self, kind, files=FILES, opened=OPENED, start="main.k"):
        name, workspace_edit = CLIENTS[kind]
        folder = self.project(files)
        server = self.open_session(folder, start, client_name=name, capabilities={
            "workspace": {"applyEdit": True, "workspaceEdit": workspace_edit}})
        editor = Editor(self, server, kind, folder)
        for file in opened:
            editor.open(editor.uri(file), files[file])
        editor.settle()
        return server, editor

    def run_command(self, editor, command, open_only):
        """Runs the command and lets everything it causes settle; returns the messages."""
        start = len(editor.log)
        answer = editor.request("workspace/executeCommand",
                                {"command": command, "arguments": [{"openOnly": open_only}]})
        self.assertIs(answer["result"], True)
        run = editor.log[start:]
        requests = [m for m in run if m.get("method") == "workspace/applyEdit"]
        self.assertTrue(requests, "no edit before the command's answer")
        editor.settle()
        return editor.log[start:]

    def fresh_texts(self, kind, command, open_only, texts):
        """The texts a fresh server's command makes of `texts` (file name to text) with the same
        editor, nobody typing."""
        server, editor = self.session(kind, files={**FILES, **texts}, opened=OPENED)
        self.run_command(editor, command, open_only)
        # Nobody typed: no edit went out that the editor found stale (Neovim shows the user each).
        self.assertEqual(editor.refused, [], f"{kind} {command}")
        result = {name: editor.texts.get(editor.uri(name)) for name in FILES}
        answers = {name: self.answers(editor, name) for name in OPENED}
        self.finish(server)
        return result, answers

    def answers(self, editor, name):
        params = {"textDocument": {"uri": editor.uri(name)}}
        return {method: editor.request(method, params)["result"]
                for method in ("textDocument/documentSymbol", "textDocument/foldingRange",
                               "textDocument/semanticTokens/full")}

    def check_session(self, kind, command, open_only, typing):
        """One session: `typing(editor, message, count)` types while the edits are on their way."""
        server, editor = self.session(kind)
        typed = {}

        def before_edit(message, count):
            typing(editor, message, count)
            if count == 1:  # nothing of the command's is applied yet
                typed.update({name: editor.texts[editor.uri(name)] for name in OPENED})

        editor.before_edit = before_edit
        run = self.run_command(editor, command, open_only)
        ordered = [m.get("method", "answer") for m in run if m.get("method") in ("workspace/applyEdit", None)
                   or ("method" not in m and "id" in m)]
        self.assertEqual(ordered[0], "workspace/applyEdit", ordered)
        self.assertTrue(typed, "no edit request came")
        # What the user typed (and the closed file as it is on disk) made by a fresh server.
        expected, fresh_answers = self.fresh_texts(kind, command, open_only, {n: t for n, t in typed.items()})
        for name in OPENED:
            self.assertEqual(editor.texts[editor.uri(name)], expected[name], f"{kind} {command} {name}")
        if not open_only:
            self.assertEqual(editor.texts.get(editor.uri("closed.k")), expected["closed.k"])
        for name in OPENED:
            self.assertEqual(self.answers(editor, name), fresh_answers[name], f"{kind} {command} {name}")
        warnings = [q for q in editor.questions if q["type"] == 2]
        self.assertEqual(warnings, [], "a file was reported unchanged")
        return server, editor, run

    def test_typing_after_the_command_before_the_edit_is_handled(self):
        typed_into = []

        def typing(editor, message, count):
            # The user types into the document the first edit request is for.
            if count == 1:
                typed_into[:] = [self.edited_uris(message)[0]]
                editor.type_at_start(typed_into[0])

        for kind in (VSCODE, NEOVIM, EGLOT):
            for command in ("autoformatAll", "applyAllCodeActions"):
                for open_only in (True, False):
                    with self.subTest(kind=kind, command=command, open_only=open_only):
                        server, editor, run = self.check_session(kind, command, open_only, typing)
                        # The document typed into got its edits a second time, made on its new text.
                        self.assertGreaterEqual(editor.requests_for[typed_into[0]], 2)
                        self.finish(server)

    def test_typing_before_the_command_not_yet_sent(self):
        # Neovim sends another buffer's change after its debounce, eglot after the user's pause:
        # the server makes the edit on the text before the typing, which the editor already has.
        def typing(editor, message, count):
            pass

        for kind in (NEOVIM, EGLOT):
            for command in ("autoformatAll", "applyAllCodeActions"):
                with self.subTest(kind=kind, command=command):
                    server, editor = self.session(kind)
                    editor.type_at_start(editor.uri("lib.k"), send=False)
                    typed = {name: editor.texts[editor.uri(name)] for name in OPENED}
                    self.run_command(editor, command, True)
                    expected, _ = self.fresh_texts(kind, command, True, typed)
                    for name in OPENED:
                        self.assertEqual(editor.texts[editor.uri(name)], expected[name], f"{kind} {command} {name}")
                    self.finish(server)

    def test_a_file_the_editor_keeps_refusing_is_named_to_the_user(self):
        # The editor refuses every edit of lib.k without any change of it (read-only, say): after
        # a wait for a change that would explain it, the user learns which file was left as it
        # was; main.k is formatted all the same. eglot answers a refusal with an error.
        for kind in (VSCODE, EGLOT):
            with self.subTest(kind=kind):
                server, editor = self.session(kind, files={**FILES, "lib.k": "method helper()\nint32 n=1\nend\n"})
                lib = editor.uri("lib.k")
                refuse = editor._apply_edit

                def read_only(message):
                    if lib in self.edited_uris(message):
                        return ({"result": {"applied": False}} if kind == VSCODE
                                else {"error": {"code": -32603, "message": "read-only"}})
                    return refuse(message)

                editor._apply_edit = read_only
                self.run_command(editor, "autoformatAll", True)
                editor.until(lambda m: m.get("method") == "window/showMessageRequest")
                self.assertEqual(editor.questions[-1], {
                    "type": 2, "actions": [{"title": "Ok"}],
                    "message": "Autoformatting all left these files unchanged, since they changed while their "
                               "edits were on the way or the editor refused them; run it again to change them:\nlib.k"})
                self.assertEqual(editor.texts[lib], "method helper()\nint32 n=1\nend\n")
                self.assertEqual(editor.requests_for[lib], 1)
                self.assertIn("int32 i = 0", editor.texts[editor.uri("main.k")])
                self.finish(server)

    def test_format_all_files_keeps_the_indentation_of_each_file_or_the_editor_s(self):
        # A project indented with spaces stays indented with spaces, one with tabs with tabs;
        # once the editor has sent formatting options, they format every file.
        files = {"main.k": '#include "spaces.k"\n#include "tabs.k"\nmethod main()\n    int32 a=1\n'
                           '    if a > 0\n        a=2\n    end\nend\n',
                 "spaces.k": "method s()\n  int32 b=1\n  if b > 0\n      b=2\n  end\nend\n",
                 "tabs.k": "method t()\n\tint32 c=1\n\tif c > 0\n\t\t\tc=2\n\tend\nend\n"}
        server, editor = self.session(VSCODE, files=files, opened=("main.k",))
        self.run_command(editor, "autoformatAll", False)
        self.assertEqual(editor.texts[editor.uri("main.k")],
                         '#include "spaces.k"\n#include "tabs.k"\nmethod main()\n    int32 a = 1\n'
                         '    if a > 0\n        a = 2\n    end\nend\n')
        self.assertEqual(editor.texts[editor.uri("spaces.k")], "method s()\n  int32 b = 1\n  if b > 0\n    b = 2\n  end\nend\n")
        self.assertEqual(editor.texts[editor.uri("tabs.k")], "method t()\n\tint32 c = 1\n\tif c > 0\n\t\tc = 2\n\tend\nend\n")
        # The editor formats one document with tabs of 8: those options format all files now.
        main = editor.uri("main.k")
        editor.request("textDocument/formatting", {"textDocument": {"uri": main},
                                                   "options": {"tabSize": 8, "insertSpaces": False}})
        self.run_command(editor, "autoformatAll", False)
        for name in ("main.k", "spaces.k", "tabs.k"):
            lines = editor.texts[editor.uri(name)].split("\n")
            self.assertFalse([line for line in lines if line.startswith(" ")], name)
            self.assertTrue([line for line in lines if line.startswith("\t")], name)
        self.finish(server)

    def test_an_edit_never_answered_answers_the_command_all_the_same(self):
        # The editor never answers the edit request: after a few seconds the command is answered,
        # and the server goes on answering.
        server, editor = self.session(VSCODE)
        editor._apply_edit = lambda message: None
        id_ = server.request("workspace/executeCommand", {"command": "autoformatAll"})
        answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIs(answer["result"], True)
        methods = [m.get("method", "answer") for m in editor.log if m.get("method") != "window/logMessage"]
        self.assertLess(methods.index("workspace/applyEdit"), methods.index("answer", methods.index("workspace/applyEdit")))
        self.assertTrue(editor.request("textDocument/documentSymbol", {"textDocument": {"uri": editor.uri("main.k")}})["result"])
        self.finish(server)

    @staticmethod
    def edited_uris(message):
        edit = message["params"]["edit"]
        if "documentChanges" in edit:
            return [c["textDocument"]["uri"] for c in edit["documentChanges"]]
        return list(edit.get("changes", {}))


if __name__ == "__main__":
    lsp_cases.main(VersionedEdits)

"""The standard library text beside the server as editors meet it: go-to-definition leads into
it, and the editor opens the target as a document of its own (it is a ".k" file), may type in it
and closes it again. The text is the server's own and read-only: none of this publishes
diagnostics for it, schedules a reparse or shows the user a message, the requests that follow
are answered at once, requests in it are answered by the declaration on their line, and neither
formatting nor the workspace commands touch it, also when the editor opened it before the first
analysis had ended. Every message is checked against the protocol's meta model."""

import os
import sys
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_analysis_test import log_texts  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402
from lsp_workspace_commands_test import Editor  # noqa: E402

# A class in the included file, and in the start file names of the library (`int32`).
FILES = project_files("navigation_main")
MAIN = FILES["main.k"]
LIBRARY_USE = (6, 33)  # `int32` behind `returns`
PROJECT_USE = (2, 7)  # `Ball`

# The editor shows work-done progress, so that a reparse asks for a token of its own, and applies
# workspace edits, so that the commands run.
CAPABILITIES = {"workspace": {"applyEdit": True}, "window": {"workDoneProgress": True}}


def position(line, character):
    return {"line": line, "character": character}


def library_uri():
    """The URI under which the server names its library: the file beside the executable."""
    return uri_of(os.path.join(os.path.dirname(os.path.realpath(lsp_cases.EXECUTABLE)), "stdlib.k"))


def read_uri(uri):
    parsed = urlparse(uri)
    with open(unquote(parsed.path), encoding="utf-8", newline="") as f:
        return f.read()


class LibraryDocument(ProjectSession):

    def start_project(self):
        """A server on the project whose first reparse waits for the editor's answer to its
        progress token; returns the editor and the unanswered request."""
        folder = self.project(FILES)
        self.main = uri_of(os.path.join(folder, "main.k"))
        server = self.open_session(folder, "main.k", capabilities=CAPABILITIES, extra_args=lsp_cases.DEBUG_LOG)
        first = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        return Editor(self, server), first

    def ask(self, editor, method, uri, at, **extra):
        params = {"textDocument": {"uri": uri}, "position": position(*at)}
        params.update(extra)
        id_ = editor.server.request(method, params)
        answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIn("result", answer, f"{method} at {at} of {uri}")
        return id_, answer["result"]

    def reparsed(self, editor):
        """Waits for the reparse that a command's change has scheduled: a document request waits
        for it and is answered after its publications."""
        id_ = editor.server.request("textDocument/documentSymbol", {"textDocument": {"uri": self.main}})
        self.assertIn("result", editor.until(lambda m: "method" not in m and m.get("id") == id_))

    def answered_at_once(self, editor, start, what):
        """A hover in the start file, sent after what the editor did to the library document, is
        answered at once; on the way nothing was published for the library, no reparse asked for
        a token and the user was shown nothing."""
        id_, hover = self.ask(editor, "textDocument/hover", self.main, PROJECT_USE)
        self.assertIsNotNone(hover, what)
        run = editor.since(start)
        self.assertEqual([m["params"]["diagnostics"] for m in run if m.get("method") == "textDocument/publishDiagnostics"
                          and m["params"]["uri"] == self.library], [], what)
        self.assertEqual([m["method"] for m in run if m.get("method") in (
            "window/workDoneProgress/create", "window/showMessage", "window/showMessageRequest")], [], what)
        self.assertIn(f'Processing request id={id_} "textDocument/hover" now', log_texts(run), what)

    def test_definition_opens_the_library_read_only(self):
        editor, first = self.start_project()
        editor.open(self.main, MAIN)
        editor.server.send({"jsonrpc": "2.0", "id": first["id"], "result": None})
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == self.main)
        _, links = self.ask(editor, "textDocument/definition", self.main, LIBRARY_USE)
        [link] = links
        self.library = link["targetUri"]
        self.assertEqual(self.library, library_uri())
        declared = link["targetRange"]["start"]["line"]
        text = read_uri(self.library)
        self.assertEqual(text.split("\n")[declared], "define PRIMITIVE_TYPE int32")

        # The editor opens the target.
        start = len(editor.log)
        editor.open(self.library, text)
        self.answered_at_once(editor, start, "opened")

        # In it, references and highlights name the item declared on the line, whatever the column.
        _, uses = self.ask(editor, "textDocument/references", self.main, LIBRARY_USE,
                           context={"includeDeclaration": False})
        self.assertIn({"uri": self.main, "range": {"start": position(6, 30), "end": position(6, 35)}}, uses)
        for column in (0, 9, 40):
            _, found = self.ask(editor, "textDocument/references", self.library, (declared, column),
                                context={"includeDeclaration": False})
            self.assertEqual(found, uses, column)
            _, highlights = self.ask(editor, "textDocument/documentHighlight", self.library, (declared, column))
            self.assertEqual(highlights, [{"range": link["targetRange"]}], column)
        # Formatting leaves it as it is, and so do the commands over the open documents.
        formatting = editor.server.request("textDocument/formatting", {
            "textDocument": {"uri": self.library}, "options": {"tabSize": 4, "insertSpaces": True}})
        self.assertEqual(editor.until(lambda m: "method" not in m and m.get("id") == formatting)["result"], [])
        for command in ("autoformatAll", "applyAllCodeActions"):
            editor.edits = ["false"]
            editor.choices = ["Ok"]
            start = len(editor.log)
            self.assertIs(editor.command(command, [{"openOnly": True}])["result"], True)
            # An edit with nothing in it is not sent; one that is names no library document.
            for edit in [m for m in editor.since(start) if m.get("method") == "workspace/applyEdit"]:
                self.assertNotIn(self.library, edit["params"]["edit"]["changes"], command)
            self.reparsed(editor)

        # The user types in it, then closes it.
        start = len(editor.log)
        editor.versions[self.library] += 1
        editor.server.notify("textDocument/didChange", {
            "textDocument": {"uri": self.library, "version": editor.versions[self.library]},
            "contentChanges": [{"range": {"start": position(declared, 0), "end": position(declared, 0)},
                                "text": "x"}]})
        self.answered_at_once(editor, start, "changed")
        start = len(editor.log)
        editor.server.notify("textDocument/didClose", {"textDocument": {"uri": self.library}})
        self.answered_at_once(editor, start, "closed")

    def test_opened_before_the_first_analysis_ended(self):
        # An editor that restores its last session opens the library with the start file, before
        # the first reparse has run.
        editor, first = self.start_project()
        self.library = library_uri()
        editor.open(self.library, read_uri(self.library))
        editor.open(self.main, MAIN)
        editor.server.send({"jsonrpc": "2.0", "id": first["id"], "result": None})
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == self.main)
        self.answered_at_once(editor, 0, "opened before the analysis")
        editor.edits = ["false"]
        start = len(editor.log)
        self.assertIs(editor.command("autoformatAll", [{"openOnly": True}])["result"], True)
        edit = editor.edit_since(start)
        self.assertEqual(list(edit["params"]["edit"]["changes"]), [self.main])


if __name__ == "__main__":
    lsp_cases.main(LibraryDocument)

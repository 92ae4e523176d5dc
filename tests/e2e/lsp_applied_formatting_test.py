"""Formatting answers applied the way editors apply them: Visual Studio Code's client sends one
didChange with one change per edit, from the last to the first, and Neovim 0.7 and eglot send the
whole new text. After each, the long-lived server answers as a fresh server started on the same
text does (symbols, semantic tokens, folding, the diagnostics it published last, a hover whose text
it had written before, a definition and the next formatting answer), and an answer that only moves
blanks and lines of blanks alone takes no reparse: the hover right after it is answered without
one. So do lines of blanks alone typed or deleted (an Enter on an empty line), at the end, in the
middle, several at once and with CRLF. Blanks deleted in front of a token move its diagnostic with
it, and a change that respells an operator beside moved blanks leaves nothing half applied for a
later change to build on."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
import lsp_edits  # noqa: E402
from lsp_project import ProjectSession, project_text, uri_of  # noqa: E402

OPTIONS = {"tabSize": 4, "insertSpaces": True}
PROGRESS = {"window": {"workDoneProgress": True}}

# A class whose members are indented wrongly, blanks doubled, missing and in excess around
# operators and brackets, and a misplaced `exitloop` at the end, indented too: every edit of its
# answer changes blanks only, among them runs that go and runs put where tokens touched.
MISFORMATTED = ("define stobj Counter\n"
                "        property int32 count  =  1\n"
                "   method add(int32 by) returns int32\n"
                "  count=count+by\n"
                "        return  count\n"
                "    end\n"
                "end\n"
                "Counter counter\n"
                "int32 total=counter.add( 2 )\n"
                "    exitloop\n")

# (text, the name hovered and asked for its definition: its occurrence in the text)
TEXTS = (
    ("misformatted class", MISFORMATTED, ("count", 2)),
    ("indentation and doubled blanks", project_text("formatting_blanks_only"), ("total", 1)),
    # Empty lines go as well.
    ("empty lines and characters outside the plane", project_text("formatting_unformatted"), ("x", 0)),
    ("the last empty line", "method m()\n  int32 x = 1\nend\n\n", ("x", 0)),
    ("empty lines in CRLF", "int32 x = 1\r\n\r\n\r\n\r\n\r\n\r\nint32 y  =  x\r\n\r\n", ("x", 1)),
)

# Lines of blanks alone typed or deleted, as (start, end, text) of one ranged change or several:
# (name, text, changes, the name hovered and asked for its definition).
TYPED_LINES = (
    ("Enter on the last empty line", "method m()\n    int32 x = 1\nend\n", [((3, 0), (3, 0), "\n")], ("x", 0)),
    ("Enter on an empty line in the middle", "int32 x = 1\n\nint32 y = x\n", [((1, 0), (1, 0), "\n")], ("x", 1)),
    ("Enter on an indented line", "method m()\n    int32 x = 1\n    \n    x = 2\nend\n",
     [((2, 4), (2, 4), "\n    ")], ("x", 1)),
    ("an empty line in the middle deleted", "int32 x = 1\n\nint32 y = x\n", [((1, 0), (2, 0), "")], ("x", 1)),
    ("the last empty line deleted", "int32 x = 1\nint32 y = x\n\n", [((2, 0), (3, 0), "")], ("x", 1)),
    # The misspelt `totl` is reported with a note at the declaration of `total`: both move.
    ("lines that come and go in one notification", "int32 y = 1\n\nint32 total = y\n\n  \ntotl = 2\n",
     [((4, 0), (5, 0), ""), ((3, 0), (3, 0), "\t\n"), ((1, 0), (2, 0), "")], ("total", 0)),
    ("Enter in CRLF", "int32 x = 1\r\n\r\nint32 y = x\r\n", [((1, 0), (1, 0), "\r\n")], ("x", 1)),
)


def vscode_changes(edits):
    """The content changes of Visual Studio Code's client for an applied list: one per edit, from
    the last start to the first, at one start the last listed first."""
    order = sorted(range(len(edits)), key=lambda i: (edits[i]["range"]["start"]["line"],
                                                     edits[i]["range"]["start"]["character"], i), reverse=True)
    return [{"range": edits[i]["range"], "text": edits[i]["newText"]} for i in order]


# How each editor sends the answer it applied: its changes and the text they make.
CLIENTS = {
    "vscode": lambda text, edits: vscode_changes(edits),
    "neovim": lambda text, edits: [{"text": lsp_edits.neovim(text, edits)}],
    "eglot": lambda text, edits: [{"text": lsp_edits.eglot(text, edits)}],
}


def position_of(text, word, occurrence):
    """The protocol position of the start of the `occurrence`-th `word` (from 0) that stands alone."""
    at = -1
    for _ in range(occurrence + 1):
        at = text.index(word, at + 1)
        while text[at - 1:at].isalnum() or text[at + len(word):at + len(word) + 1].isalnum():
            at = text.index(word, at + 1)
    line = text.count("\n", 0, at)
    return {"line": line, "character": at - (text.rfind("\n", 0, at) + 1)}


class AppliedFormatting(ProjectSession):

    def pump(self, server, predicate, seen=None):
        """Waits for a message, answering the server's own requests as an editor does."""
        def answering(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return predicate(message)
        return server.wait_for(answering, seen)

    def ask(self, server, method, params, seen=None):
        request = server.request(method, params)
        response = self.pump(server, lambda m: "method" not in m and m.get("id") == request, seen)
        self.assertIn("result", response, method)
        return response["result"]

    def started(self, folder, path, text, seen=None):
        """A server on the project with `path` open as `text`, once its diagnostics are out."""
        server = self.open_session(folder, "main.k", capabilities=PROGRESS, extra_args=lsp_cases.DEBUG_LOG)
        self.open_document(server, path, text)
        published = self.pump(server, lambda m: m.get("method") == "textDocument/publishDiagnostics"
                              and m["params"]["uri"] == uri_of(path), seen)
        if seen is not None:
            seen.append(published)
        return server

    def answers(self, server, path, at, seen):
        """What the server holds of the document: every document request, the diagnostics last
        published among `seen` (which the requests extend), and the requests at `at`."""
        document = {"textDocument": {"uri": uri_of(path)}}
        place = dict(document, position=at)
        result = {method: self.ask(server, method, document, seen) for method in (
            "textDocument/documentSymbol", "textDocument/semanticTokens/full", "textDocument/foldingRange")}
        result["formatting"] = self.ask(server, "textDocument/formatting", dict(document, options=OPTIONS), seen)
        result["hover"] = self.ask(server, "textDocument/hover", place, seen)
        result["definition"] = self.ask(server, "textDocument/definition", place, seen)
        published = [m["params"]["diagnostics"] for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == uri_of(path)]
        result["diagnostics"] = published[-1] if published else None
        return result

    def fresh_answers(self, folder, path, text, at):
        seen = []
        server = self.started(folder, path, text, seen)
        result = self.answers(server, path, at, seen)
        self.finish(server)
        return result

    def sent_without_reparse(self, server, path, changes, at):
        """Sends the changes and then a hover at `at`, which the server answers without a reparse;
        returns the messages up to the hover's answer."""
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                 "contentChanges": changes})
        seen = []
        self.ask(server, "textDocument/hover", {"textDocument": {"uri": uri_of(path)}, "position": at}, seen)
        log = [m["params"]["message"].rpartition("\t")[2] for m in seen if m.get("method") == "window/logMessage"]
        self.assertEqual([line for line in log if line.startswith("Reparsing project in")], [], log)
        self.assertIn("Project reparsing is not required", log)
        return seen

    def test_an_applied_answer_leaves_the_server_as_a_fresh_one(self):
        for name, text, (word, occurrence) in TEXTS:
            for client, changes_of in CLIENTS.items():
                with self.subTest(name, client=client):
                    folder = self.project({"main.k": text, ".kestro_format.json": '{"behaviour": "override"}'})
                    path = os.path.join(folder, "main.k")
                    server = self.started(folder, path, text)
                    document = {"textDocument": {"uri": uri_of(path)}}
                    # A hover before the edits: its text is written and kept.
                    self.ask(server, "textDocument/hover", dict(document, position=position_of(text, word, occurrence)))
                    edits = self.ask(server, "textDocument/formatting", dict(document, options=OPTIONS))
                    formatted = lsp_edits.apply_text_edits(text, edits)
                    changes = changes_of(text, edits)
                    self.assertEqual(lsp_edits.apply_content_changes(text, changes), formatted)
                    at = position_of(formatted, word, occurrence)
                    seen = self.sent_without_reparse(server, path, changes, at)
                    self.assertEqual(self.answers(server, path, at, seen),
                                     self.fresh_answers(folder, path, formatted, at))

    def test_lines_of_blanks_typed_or_deleted_take_no_reparse(self):
        for name, text, typed, (word, occurrence) in TYPED_LINES:
            for form in ("ranged", "whole"):
                with self.subTest(name, form=form):
                    folder = self.project({"main.k": text})
                    path = os.path.join(folder, "main.k")
                    server = self.started(folder, path, text)
                    document = {"textDocument": {"uri": uri_of(path)}}
                    self.ask(server, "textDocument/hover", dict(document, position=position_of(text, word, occurrence)))
                    changes = [{"range": {"start": {"line": start[0], "character": start[1]},
                                          "end": {"line": end[0], "character": end[1]}}, "text": inserted}
                               for start, end, inserted in typed]
                    edited = lsp_edits.apply_content_changes(text, changes)
                    self.assertNotEqual(edited.count("\n"), text.count("\n"))
                    if form == "whole":
                        changes = [{"text": edited}]
                    at = position_of(edited, word, occurrence)
                    shown = self.answers(server, path, at, self.sent_without_reparse(server, path, changes, at))
                    self.assertEqual(shown, self.fresh_answers(folder, path, edited, at))
                    if "totl" in text:
                        self.assertEqual([(d["range"]["start"]["line"],
                                           [r["location"]["range"]["start"]["line"] for r in d["relatedInformation"]])
                                          for d in shown["diagnostics"]], [(4, [1])], shown)

    def test_blanks_deleted_in_front_of_a_token_move_its_diagnostic(self):
        text = "x = 1\n    exitloop\n"
        edited = "x = 1\n  exitloop\n"
        forms = {
            "ranged": [{"range": {"start": {"line": 1, "character": 2}, "end": {"line": 1, "character": 4}},
                        "text": ""}],
            "whole": [{"text": edited}],
        }
        for form, changes in forms.items():
            with self.subTest(form):
                folder = self.project({"main.k": text})
                path = os.path.join(folder, "main.k")
                server = self.started(folder, path, text)
                server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                         "contentChanges": changes})
                published = self.pump(server, lambda m: m.get("method") == "textDocument/publishDiagnostics")
                loop = [d for d in published["params"]["diagnostics"] if "exitloop" in d["message"]]
                self.assertEqual([d["range"] for d in loop], [{"start": {"line": 1, "character": 2},
                                                               "end": {"line": 1, "character": 10}}])
                at = {"line": 1, "character": 3}
                self.assertEqual(self.answers(server, path, at, [published]),
                                 self.fresh_answers(folder, path, edited, at))

    def test_a_respelt_operator_beside_moved_blanks_leaves_nothing_half_applied(self):
        # The answer respells the shrug as "?~=" and takes a blank away in front of it; before
        # the reparse that it asks for runs, a blank is typed on the same line. Every
        # publication from then on is a fresh server's, and so is what the server holds.
        text = "int32 a = 1\nbool b = a  \U0001F937 missing\n"
        folder = self.project({"main.k": text, ".kestro_format.json": '{"behaviour": "override"}'})
        path = os.path.join(folder, "main.k")
        server = self.started(folder, path, text)
        document = {"textDocument": {"uri": uri_of(path)}}
        edits = self.ask(server, "textDocument/formatting", dict(document, options=OPTIONS))
        self.assertIn("?~=", [edit["newText"] for edit in edits])
        formatted = lsp_edits.apply_text_edits(text, edits)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                 "contentChanges": vscode_changes(edits)})
        # The reparse waits for its progress token, which the editor answers only after typing.
        create = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        typed = {"start": {"line": 1, "character": 5}, "end": {"line": 1, "character": 5}}
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 3},
                                                 "contentChanges": [{"range": typed, "text": " "}]})
        final = lsp_edits.apply_content_changes(formatted, [{"range": typed, "text": " "}])
        seen = []
        at = position_of(final, "missing", 0)
        hover = server.request("textDocument/hover", dict(document, position=at))
        self.answer(server, create)
        self.pump(server, lambda m: "method" not in m and m.get("id") == hover, seen)
        fresh = self.fresh_answers(folder, path, final, at)
        for message in seen:
            if message.get("method") == "textDocument/publishDiagnostics":
                self.assertEqual(message["params"]["diagnostics"], fresh["diagnostics"])
        self.assertEqual(self.answers(server, path, at, seen), fresh)


if __name__ == "__main__":
    lsp_cases.main(AppliedFormatting)

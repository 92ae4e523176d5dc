"""The editor features over the analysed project, as an editor sees them over stdio: semantic
tokens, the outline and the folding ranges of an opened document; requests that wait for the
reparse: answered after it, cancelled by the client, or dropped when the text changes again; a
document that the editor opens or makes empty; and a document typed and taken apart character by
character with a request after each keystroke. The client checks every answer against the
protocol's meta model."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_cases import decode_semantic_tokens as decode  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# A start file that includes its library twice, with a comment of two lines, a global and a method
# with nested blocks.
FILES = project_files("features_main")
MAIN = FILES["main.k"]

KEYWORD, COMMENT, MACRO, FUNCTION = 4, 1, 5, 3
LINE_MODIFIER, DECLARATION_MODIFIER = 8, 1

CANCELLED = {"code": -32800, "message": "Cancelled by client"}
# A client that shows the reparse's progress: the reparse starts only once the client has answered
# the server's request for a progress token, so a test decides when it runs (the server waits a few
# seconds for the answer; a test answers as soon as its requests are on their way).
PROGRESS = {"window": {"workDoneProgress": True}}

# Declarations typed up to before their name, each alone in the document, and its outline as
# (name, detail, children or None) in Visual Studio Code's form: a declaration without a name is
# left out, the symbols of its block move up to its parent, and the rest is listed as ever.
HALF_TYPED = (
    ("define", []),
    ("define stobj\nend\nint32 after = 1\n", [("after", ": int32", None)]),
    ("define stobj\n    property int32 size = 1\n    method grow()\n    end\nend\n",
     [("size", "??", None), ("grow", "??", None)]),
    ("constant int32\nconstant int32 LIMIT = 10\n", [("LIMIT", ": int32", None)]),
    ("define baseobj Ball\nend\ninstance Ball\nend\n", [("Ball", ": baseobj", [])]),
    ("instance stobj\n    property int32 weight = 2\nend\n", [("weight", ": int32", None)]),
    ("define baseobj Ball\n    property int32\n    end\nend\n", [("Ball", ": baseobj", [])]),
    ("define baseobj Ball\nend\ndefine baseobj Game\n    instance Ball\n        property int32 weight = 2\n"
     "    end\nend\n", [("Ball", ": baseobj", []), ("Game", ": baseobj", [("weight", ": int32", None)])]),
)


def outline(symbols, declared_names=True):
    """Document symbols as (name, detail, children or None); with `declared_names` False, as
    expected for the other clients, whose names are the details."""
    return [(symbol["name"] if declared_names else symbol["detail"], symbol["detail"],
             None if "children" not in symbol else outline(symbol["children"], declared_names)) for symbol in symbols]


def named_by_detail(expected):
    """The expected outline as the other clients get it: each name is the detail."""
    return [(detail, detail, None if children is None else named_by_detail(children))
            for _, detail, children in expected]


class Features(ProjectSession):

    def document(self):
        return {"textDocument": {"uri": uri_of(self.main)}}

    def open_project(self, capabilities=None, text=MAIN, client_name="Visual Studio Code"):
        folder = self.project(FILES)
        self.main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=capabilities, client_name=client_name)
        self.open_document(server, self.main, text)
        return server

    def change(self, server, version, changes):
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": version},
                                                 "contentChanges": changes})

    def symbol_names(self, server):
        """The names in the outline of the document; None when the answer is null."""
        symbols = server.response(server.request("textDocument/documentSymbol", self.document()))["result"]
        return None if symbols is None else [s["name"] for s in symbols]

    def answered_after_the_reparse(self, server, id_, seen, after=None):
        """The answer to the request `id_`, once the reparse has run: the server's requests for
        the reparse's progress token, in the messages already `seen` and in those still to come,
        are answered (a change while one is unanswered asks for no other: that answer runs the
        reparse)."""
        def answering(message):
            if message.get("method") == "window/workDoneProgress/create":
                self.answer(server, message)
            return "method" not in message and message.get("id") == id_
        for message in seen:
            answering(message)
        return server.wait_for(answering, after)

    def test_semantic_tokens_symbols_and_folding_of_an_open_document(self):
        server = self.open_project()
        self.diagnostics_of(server, self.main)

        tokens = server.response(server.request("textDocument/semanticTokens/full", self.document()))["result"]
        self.assertEqual(len(tokens["data"]) % 5, 0)
        entries = {(line, character): (length, type_, modifiers)
                   for line, character, length, type_, modifiers in decode(tokens["data"])}
        self.assertEqual(entries[(0, 0)], (8, MACRO, 0))                        # #include
        self.assertEqual(entries[(3, 0)], (20, COMMENT, LINE_MODIFIER))         # // The ball's speed,
        self.assertEqual(entries[(7, 0)], (6, KEYWORD, 0))                      # method
        self.assertEqual(entries[(7, 7)], (4, FUNCTION, DECLARATION_MODIFIER))  # move
        self.assertEqual(entries[(14, 0)], (3, KEYWORD, 0))                     # end
        # Entries come in document order.
        self.assertEqual(sorted(entries), [(line, character) for line, character, *_ in decode(tokens["data"])])

        symbols = server.response(server.request("textDocument/documentSymbol", self.document()))["result"]
        self.assertEqual([(s["name"], s["kind"], s["detail"]) for s in symbols],
                         [("speed", 14, ": int32"), ("move", 6, "(int32 steps)")])
        move = symbols[1]
        # The method's subtree runs to the line break behind its `end`.
        self.assertEqual(move["range"], {"start": {"line": 7, "character": 0}, "end": {"line": 15, "character": 0}})
        self.assertEqual(move["selectionRange"],
                         {"start": {"line": 7, "character": 7}, "end": {"line": 7, "character": 11}})

        folding = server.response(server.request("textDocument/foldingRange", self.document()))["result"]
        # The blocks come in the order of the analysed tree (which puts a file's methods first),
        # the comments after them.
        self.assertCountEqual(folding[:-1], [
            {"startLine": 0, "endLine": 1, "kind": "imports"},
            {"startLine": 7, "endLine": 14, "kind": "region"},
            {"startLine": 9, "endLine": 13, "kind": "region"},
            {"startLine": 11, "endLine": 12, "kind": "region"},
        ])
        self.assertEqual(folding[-1], {"startLine": 3, "endLine": 4, "kind": "comment"})

    def test_half_typed_declarations_leave_no_nameless_symbol(self):
        # Each text typed into the open document; its outline for Visual Studio Code and for a
        # client that names symbols by their detail (the client checks that no name is empty).
        for client_name in ("Visual Studio Code", "Neovim"):
            with self.subTest(client_name):
                server = self.open_project(client_name=client_name)
                self.diagnostics_of(server, self.main)
                for version, (text, expected) in enumerate(HALF_TYPED, start=2):
                    self.change(server, version, [{"text": text}])
                    # An outline without symbols is answered null.
                    symbols = server.response(server.request("textDocument/documentSymbol", self.document()))
                    self.assertEqual(outline(symbols["result"] or []),
                                     expected if client_name == "Visual Studio Code" else named_by_detail(expected),
                                     text)
                self.finish(server)

    def test_a_waiting_request_is_answered_after_the_reparse_or_cancelled(self):
        server = self.open_project(capabilities=PROGRESS)
        waiting = server.request("textDocument/foldingRange", self.document())
        cancelled = server.request("textDocument/documentSymbol", self.document(), id_="to-cancel")
        server.notify("$/cancelRequest", {"id": "to-cancel"})
        seen = []
        self.assert_error(server.response(cancelled, seen), CANCELLED)
        # The server takes the messages in order: an answer to the first request before the
        # reparse would have come before the answer to the second.
        self.assertNotIn(waiting, [m.get("id") for m in seen if "method" not in m])

        after = []
        answer = self.answered_after_the_reparse(server, waiting, seen, after)
        self.assertIn({"startLine": 7, "endLine": 14, "kind": "region"}, answer["result"])
        # The reparse published the document's diagnostics and ended its progress before it ran
        # the waiting request.
        self.assertTrue(any(m.get("method") == "textDocument/publishDiagnostics" for m in after))
        self.assertIn({"kind": "end", "message": "Project parsed"},
                      [m["params"]["value"] for m in after if m.get("method") == "$/progress"])

    def test_a_waiting_request_is_dropped_when_the_text_changes_again(self):
        server = self.open_project(capabilities=PROGRESS)
        waiting = server.request("textDocument/semanticTokens/full", self.document())
        # A new line: not an edit the server takes in place, so another reparse is scheduled.
        self.change(server, 2, [{"range": {"start": {"line": 6, "character": 0}, "end": {"line": 6, "character": 0}},
                                 "text": "int32 more = 1\n"}])
        seen = []
        self.assert_error(server.response(waiting, seen), lsp_cases.CONTENT_MODIFIED)
        # Asked again, the request waits for the new reparse and sees the new text.
        symbols = server.request("textDocument/documentSymbol", self.document())
        self.assertEqual([s["name"] for s in self.answered_after_the_reparse(server, symbols, seen)["result"]],
                         ["speed", "more", "move"])

    def test_what_is_typed_into_an_empty_document_is_the_whole_document(self):
        # The file on disk keeps its text while the editor's copy is empty and the project is
        # reparsed; the line then typed into the editor's copy is all the document holds.
        typed = [{"range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}},
                  "text": "int32 typed = 1\n"}]
        cases = (("opened empty", "", []),
                 ("emptied after opening", MAIN, [{"text": ""}]))
        for name, opened, emptying in cases:
            with self.subTest(name):
                server = self.open_project(text=opened)
                if emptying:
                    self.assertEqual(self.symbol_names(server), ["speed", "move"])
                    self.change(server, 2, emptying)
                # Answered once the reparse of the empty document has run.
                self.assertIn("result", server.response(server.request("textDocument/documentSymbol",
                                                                       self.document())))
                self.change(server, 3, typed)
                self.assertEqual(self.symbol_names(server), ["typed"])
                tokens = server.response(server.request("textDocument/semanticTokens/full", self.document()))
                self.assertEqual({line for line, *_ in decode(tokens["result"]["data"])}, {0})

    def test_typing_a_document_keeps_every_request_answered(self):
        # The document is typed character by character into an empty one, as an editor sends it;
        # after each character one of the document requests asks for it. Every answer is a
        # result (the client checks it against the protocol), never an error.
        server = self.open_project()
        self.diagnostics_of(server, self.main)
        self.change(server, 2, [{"text": ""}])
        # Typing starts once the empty document has been reparsed (the request waits for that).
        self.assertIn("result", server.response(server.request("textDocument/documentSymbol", self.document())))
        requests = [("textDocument/semanticTokens/full", {}), ("textDocument/documentSymbol", {}),
                    ("textDocument/foldingRange", {}),
                    ("textDocument/formatting", {"options": {"tabSize": 4, "insertSpaces": True}})]
        line = character = 0
        for index, typed in enumerate(MAIN):
            server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri_of(self.main), "version": index + 3},
                "contentChanges": [{"range": {"start": {"line": line, "character": character},
                                              "end": {"line": line, "character": character}}, "text": typed}]})
            line, character = (line + 1, 0) if typed == "\n" else (line, character + 1)
            method, extra = requests[index % len(requests)]
            response = server.response(server.request(method, dict(self.document(), **extra)))
            self.assertIn("result", response, f"{method} after {MAIN[:index + 1]!r}")
        # The typed document is the whole one again.
        self.assertEqual(self.symbol_names(server), ["speed", "move"])

        # Then the lines inside the method are taken away again from their end, one backspace at
        # a time, down to the method's first line.
        lines = MAIN.split("\n")
        version = len(MAIN) + 3
        for line in range(13, 7, -1):
            for character in range(len(lines[line]), -1, -1):
                # At character 0 the backspace joins the line to the one before it.
                start = ({"line": line - 1, "character": len(lines[line - 1])} if character == 0
                         else {"line": line, "character": character - 1})
                version += 1
                server.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri_of(self.main), "version": version},
                    "contentChanges": [{"range": {"start": start, "end": {"line": line, "character": character}},
                                        "text": ""}]})
                if character > 0:
                    lines[line] = lines[line][:character - 1]
                method, extra = requests[version % len(requests)]
                response = server.response(server.request(method, dict(self.document(), **extra)))
                self.assertIn("result", response, f"{method} at {line}:{character}")
            lines[line - 1] += lines.pop(line)
        self.assertEqual(lines[7:], ["method move(int32 steps)", "end", ""])
        folding = server.response(server.request("textDocument/foldingRange", self.document()))["result"]
        self.assertIn({"startLine": 7, "endLine": 8, "kind": "region"}, folding)


if __name__ == "__main__":
    lsp_cases.main(Features)

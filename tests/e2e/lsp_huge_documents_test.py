"""Documents too large to analyse: a document, or a project file read from disk, just beyond the
size the server analyses gets a warning on its first line instead of an analysis, its requests
answer empty results, and the server goes on answering the other documents and ends at exit."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# The size the server analyses in one file (AnalysisBuilder::kLargestAnalysedFile).
LIMIT = 4 * 1024 * 1024

# The start file includes big.k, whose declaration `base` it uses.
FILES = project_files("huge_documents_main")


def generated_code(size):
    """Four-line methods up to `size` bytes and a few more: just beyond the limit."""
    methods, total, number = [], 0, 0
    while total <= size:
        method = f"method step{number}(int32 amount) returns int32\n    int32 total = amount * 2\n" \
                 f"    return total + {number}\nend\n"
        methods.append(method)
        total += len(method)
        number += 1
    return "".join(methods)


HUGE = generated_code(LIMIT)
NOT_ANALYSED = (f"File not analysed: its {len(HUGE.encode())} bytes exceed the {LIMIT} bytes that the server "
                "analyses in one file (an analysis takes a few hundred bytes of memory per byte of source)")
WARNING = {"range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}},
           "severity": 2, "code": "", "source": "KestroLS", "message": NOT_ANALYSED}
# `base` is declared in big.k: unknown while big.k is not analysed, and so is the call it is passed to.
UNKNOWN_BASE = [(1, 5, "Cannot find variable 'base'"), (1, 5, "Unresolved method call 'twice(<undef>)'")]


class HugeDocuments(ProjectSession):

    def answer_of(self, server, method, params, seen=None):
        response = server.response(server.request(method, params), seen)
        self.assertIn("result", response, f"{method} failed")
        return response["result"]

    def assert_answers_as_empty(self, server, path):
        """Every document request on the document answers an empty result, none an error."""
        document = {"textDocument": {"uri": uri_of(path)}}
        at = dict(document, position={"line": 1, "character": 10})
        self.assertIn(self.answer_of(server, "textDocument/documentSymbol", document), (None, []))
        self.assertEqual(self.answer_of(server, "textDocument/semanticTokens/full", document), {"data": []})
        self.assertEqual(self.answer_of(server, "textDocument/foldingRange", document), [])
        self.assertEqual(self.answer_of(server, "textDocument/formatting",
                                        dict(document, options={"tabSize": 4, "insertSpaces": True})), [])
        self.assertIsNone(self.answer_of(server, "textDocument/hover", at))
        self.assertIsNone(self.answer_of(server, "textDocument/definition", at))
        self.assertIsNone(self.answer_of(server, "textDocument/completion", at))
        self.assertEqual(self.answer_of(server, "textDocument/codeAction", dict(
            document, range={"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}},
            context={"diagnostics": [WARNING]})), [])

    def assert_main_is_analysed(self, server, main, seen):
        """The small start file, opened meanwhile, gets its diagnostics and a hover."""
        self.open_document(server, main, FILES["main.k"])
        diagnostics = self.diagnostics_of(server, main, lambda d: len(d) > 0, seen)
        self.assertEqual([(d["severity"], d["range"]["start"]["line"], d["message"]) for d in diagnostics],
                         UNKNOWN_BASE)
        hover = self.answer_of(server, "textDocument/hover", {"textDocument": {"uri": uri_of(main)},
                                                               "position": {"line": 3, "character": 12}})
        self.assertTrue(hover["contents"]["value"].startswith("## value\n"), hover)

    def end(self, server):
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)

    def test_a_document_beyond_the_limit_gets_a_warning_and_the_others_their_analysis(self):
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        big = os.path.join(folder, "big.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, big, HUGE)
        seen = []
        self.diagnostics_of(server, big, lambda d: d == [WARNING], seen)
        self.assert_main_is_analysed(server, main, seen)
        self.assert_answers_as_empty(server, big)
        # Typed into: still too large, and still nothing but the warning.
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(big), "version": 2},
            "contentChanges": [{"range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}},
                                "text": "// more\n"}]})
        warning = dict(WARNING, message=NOT_ANALYSED.replace(str(len(HUGE)), str(len(HUGE) + 8)))
        self.diagnostics_of(server, big, lambda d: d == [warning], seen)
        self.assert_answers_as_empty(server, big)
        # Back below the limit, the document is analysed again: `base` is known and declared there.
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(big), "version": 3},
                                                 "contentChanges": [{"text": FILES["big.k"]}]})
        definition = self.answer_of(server, "textDocument/definition", {"textDocument": {"uri": uri_of(main)},
                                                                         "position": {"line": 5, "character": 22}})
        self.assertEqual([link["targetUri"] for link in definition], [uri_of(big)])
        self.end(server)

    def test_a_project_file_beyond_the_limit_on_disk_is_not_analysed(self):
        folder = self.project(dict(FILES, **{"big.k": HUGE}))
        main = os.path.join(folder, "main.k")
        big = os.path.join(folder, "big.k")
        server = self.open_session(folder, "main.k")
        seen = []
        self.assert_main_is_analysed(server, main, seen)
        # Opened as it is on disk: no reparse, and its warning is published at once.
        self.open_document(server, big, HUGE)
        self.diagnostics_of(server, big, lambda d: d == [WARNING], seen)
        self.assert_answers_as_empty(server, big)
        self.end(server)


if __name__ == "__main__":
    lsp_cases.main(HugeDocuments)

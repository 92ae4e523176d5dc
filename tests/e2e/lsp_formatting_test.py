"""Formatting as an editor sees it: a badly formatted document opened over stdio is formatted
whole and by range; the answers conform to the protocol, the edits applied to the document give
the formatted text, and an unreadable in-source directive is answered with a parse error."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_text_edits as apply_edits  # noqa: E402
from lsp_project import ProjectSession, project_text, uri_of  # noqa: E402

# Statement spacing, indentation inside a method, trailing blanks, too many empty lines and text
# outside the Basic Multilingual Plane, whose characters count two UTF-16 units.
UNFORMATTED = project_text("formatting_unformatted")
FORMATTED = ("method m()\n"
             "  x = 1\n"
             "  s = \"\U0001F937 \U0001F600\"\n"
             "\n\n\n"
             "  y = 2\n"
             "end\n")
OPTIONS = {"tabSize": 2, "insertSpaces": True}
TEXT_EDIT = {"kind": "reference", "name": "TextEdit"}


class Formatting(ProjectSession):
    """A session on a one-file project in a temporary folder."""

    def open_project(self, text):
        # Settings files above the project (the temporary folder's, the home folder's) must not
        # change the outcome.
        folder = self.project({"main.k": text, ".kestro_format.json": '{"behaviour": "override"}'})
        path = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        capabilities = self.initialize_result["capabilities"]
        self.assertTrue(capabilities["documentFormattingProvider"])
        self.assertTrue(capabilities["documentRangeFormattingProvider"])
        self.open_document(server, path, text)
        return server, path

    def edits(self, server, method, params):
        response = server.response(server.request(method, params))
        self.assertNotIn("error", response)
        edits = response["result"]
        self.assertIsInstance(edits, list)
        for edit in edits:
            self.assertEqual(lsp_cases.MODEL.problems(edit, TEXT_EDIT), [])
        return edits

    def test_whole_document_and_range(self):
        server, path = self.open_project(UNFORMATTED)
        document = {"uri": uri_of(path)}
        whole = self.edits(server, "textDocument/formatting", {"textDocument": document, "options": OPTIONS})
        self.assertEqual(apply_edits(UNFORMATTED, whole), FORMATTED)
        # The range of the last statement selects its edits alone (an insertion exactly at a
        # range's start would only touch it, hence the indentation to replace).
        last = {"start": {"line": 8, "character": 0}, "end": {"line": 9, "character": 0}}
        ranged = self.edits(server, "textDocument/rangeFormatting",
                            {"textDocument": document, "range": last, "options": OPTIONS})
        self.assertTrue(ranged)
        self.assertEqual(apply_edits(UNFORMATTED, ranged), UNFORMATTED.replace("   y  =  2", "  y = 2"))
        # Formatting the formatted text changes nothing.
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                 "contentChanges": [{"text": FORMATTED}]})
        again = self.edits(server, "textDocument/formatting", {"textDocument": document, "options": OPTIONS})
        self.assertEqual(again, [])

    def test_unreadable_directive_is_a_parse_error(self):
        text = "x = 1\ny = 2 // autoformat: indent_size=yes\n"
        server, path = self.open_project(text)
        response = server.response(server.request("textDocument/formatting", {
            "textDocument": {"uri": uri_of(path)}, "options": OPTIONS}))
        self.assertEqual(response["error"], {
            "code": -32700,
            "message": "Invalid value at [\"indent_size\"] at " + path +
                       ":2:7, expected type `unsigned integer`, encountered `bool` true"})


if __name__ == "__main__":
    lsp_cases.main(Formatting)

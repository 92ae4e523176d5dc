"""Hover, definition, references and document highlights as an editor asks for them over stdio,
for Visual Studio Code and for another client: the name at the cursor (at its start, inside it,
just behind it), its declaration in the project, in the standard library text beside the server
or as a whole included file, its uses across files with and without the declaration, and its uses
in one document. Every answer is checked against the protocol's meta model; a client other than
Visual Studio Code gets the hover's range and the definition's origin in the offset form."""

import os
import sys
import unittest
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import MetaModel  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# A class in the included file, and in the start file a class derived from it (a property read
# through a getter, an overriding method) and a method whose arguments name both.
FILES = project_files("navigation_main")
MAIN = FILES["main.k"]

OTHER_CLIENT = "Kestro Test Editor"
OFFSET_LINE = 4294967295


def span(line, start, end):
    return {"start": {"line": line, "character": start}, "end": {"line": line, "character": end}}


def offsets(start, length):
    """The offset form of a range: byte offsets on the line 4294967295."""
    return {"start": {"line": OFFSET_LINE, "character": start}, "end": {"line": OFFSET_LINE, "character": start + length}}


class Navigation(ProjectSession):

    def open_project(self, client_name):
        folder = self.project(FILES)
        self.main = os.path.join(folder, "main.k")
        self.lib = os.path.join(folder, "lib.k")
        server = self.open_session(folder, "main.k", client_name=client_name)
        self.open_document(server, self.main, MAIN)
        self.diagnostics_of(server, self.main)
        return server

    def ask(self, server, method, path, line, character, **extra):
        params = {"textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}
        params.update(extra)
        response = server.response(server.request(method, params))
        self.assertIn("result", response, f"{method} at {line}:{character}")
        return response["result"]

    def origin(self, client_name, line, start, end):
        """The range of a name of main.k as the client gets it in a hover or a definition's origin."""
        if client_name == "Visual Studio Code":
            return span(line, start, end)
        offset = sum(len(text.encode("utf-8")) + 1 for text in MAIN.split("\n")[:line]) + start
        return offsets(offset, end - start)

    def check_hover(self, server, client_name):
        # The class at the start of its name, inside it and just behind it (before "]").
        for line, character, start, end in ((2, 7, 7, 11), (2, 9, 7, 11), (12, 21, 17, 21)):
            hover = self.ask(server, "textDocument/hover", self.main, line, character)
            self.assertEqual(hover["contents"]["kind"], "markdown")
            self.assertTrue(hover["contents"]["value"].startswith("## Ball\n\n### Object type\n\n* Script class"),
                            hover["contents"]["value"])
            self.assertEqual(hover["range"], self.origin(client_name, line, start, end))
        # A type of the library with its engine help and its line in the standard library text.
        value = self.ask(server, "textDocument/hover", self.main, 6, 33)["contents"]["value"]
        self.assertTrue(value.startswith("## int32\n\n### Primitive type\n\n* Integral"), value)
        self.assertIn('[Documentation](command:kestro.openEngineHelp?{"type":"int32"})', value)
        self.assertRegex(value, r"\[Source\]\(<file://[^>]*/stdlib\.k#\d+>\)$")
        # The included file; nothing in a comment or on a keyword.
        value = self.ask(server, "textDocument/hover", self.main, 0, 10)["contents"]["value"]
        self.assertEqual(value, f"## {self.lib}\n\n### file\n\nlib.k\n\n[Source](<{uri_of(self.lib)}>)")
        self.assertIsNone(self.ask(server, "textDocument/hover", self.main, 1, 5))
        self.assertIsNone(self.ask(server, "textDocument/hover", self.main, 7, 9))

    def check_definition(self, server, client_name):
        for line, character, start, end in ((2, 7, 7, 11), (2, 10, 7, 11), (12, 21, 17, 21)):
            links = self.ask(server, "textDocument/definition", self.main, line, character)
            self.assertEqual(links, [{"originSelectionRange": self.origin(client_name, line, start, end),
                                      "targetUri": uri_of(self.lib), "targetRange": span(0, 13, 17),
                                      "targetSelectionRange": span(0, 13, 17)}])
        # The included file's name leads to the start of the file.
        [link] = self.ask(server, "textDocument/definition", self.main, 0, 12)
        self.assertEqual((link["targetUri"], link["targetRange"], link["targetSelectionRange"]),
                         (uri_of(self.lib), span(0, 0, 0), span(0, 0, 0)))
        # A type of the library leads into the standard library text beside the server, to its
        # class's line.
        [link] = self.ask(server, "textDocument/definition", self.main, 6, 35)
        self.assertEqual(link["originSelectionRange"], self.origin(client_name, 6, 30, 35))
        location = urlparse(link["targetUri"])
        self.assertEqual((location.scheme, os.path.basename(location.path)), ("file", "stdlib.k"))
        with open(unquote(location.path), encoding="utf-8") as stdlib:
            lines = stdlib.read().split("\n")
        self.assertEqual(lines[link["targetRange"]["start"]["line"]], "define PRIMITIVE_TYPE int32")
        # An accessor leads to its method.
        [link] = self.ask(server, "textDocument/definition", self.main, 4, 20)
        self.assertEqual((link["targetUri"], link["targetRange"]), (uri_of(self.main), span(6, 4, 10)))
        self.assertIsNone(self.ask(server, "textDocument/definition", self.main, 2, 0))

    def check_references(self, server):
        uses = [{"uri": uri_of(self.lib), "range": span(1, 18, 22)},
                {"uri": uri_of(self.main), "range": span(2, 7, 11)},
                {"uri": uri_of(self.main), "range": span(9, 18, 22)},
                {"uri": uri_of(self.main), "range": span(12, 17, 21)}]
        declaration = {"uri": uri_of(self.lib), "range": span(0, 13, 17)}
        for line, character in ((2, 9), (12, 21)):
            self.assertEqual(self.ask(server, "textDocument/references", self.main, line, character,
                                      context={"includeDeclaration": False}), uses)
            self.assertEqual(self.ask(server, "textDocument/references", self.main, line, character,
                                      context={"includeDeclaration": True}), [declaration] + uses)
        self.assertEqual(self.ask(server, "textDocument/references", self.lib, 0, 15,
                                  context={"includeDeclaration": False}), uses)
        self.assertIsNone(self.ask(server, "textDocument/references", self.main, 7, 9,
                                   context={"includeDeclaration": True}))

    def check_highlights(self, server):
        in_main = [{"range": span(2, 7, 11)}, {"range": span(9, 18, 22)}, {"range": span(12, 17, 21)}]
        for line, character in ((2, 7), (2, 9), (12, 21)):
            self.assertEqual(self.ask(server, "textDocument/documentHighlight", self.main, line, character), in_main)
        self.assertEqual(self.ask(server, "textDocument/documentHighlight", self.lib, 0, 13),
                         [{"range": span(0, 13, 17)}, {"range": span(1, 18, 22)}])
        self.assertEqual(self.ask(server, "textDocument/documentHighlight", self.main, 7, 9),
                         [{"range": span(7, 8, 14)}])

    def test_visual_studio_code(self):
        server = self.open_project("Visual Studio Code")
        self.check_hover(server, "Visual Studio Code")
        self.check_definition(server, "Visual Studio Code")
        self.check_references(server)
        self.check_highlights(server)

    def test_another_client(self):
        server = self.open_project(OTHER_CLIENT)
        self.check_hover(server, OTHER_CLIENT)
        self.check_definition(server, OTHER_CLIENT)
        self.check_references(server)
        self.check_highlights(server)

    def test_code_spans_of_a_documentation_comment_stay_as_written(self):
        # The comment above a method, hovered at a call: its code spans show "<" and "&" as
        # written, the rest of it no HTML, and no "command:" anywhere is a command link.
        text = project_files("hover_code_spans")["main.k"]
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, main, text)
        self.assertEqual(self.diagnostics_of(server, main), [])
        value = self.ask(server, "textDocument/hover", main, 4, 16)["contents"]["value"]
        parts = value.split("\n\n")
        self.assertEqual(parts[0], "## compare")
        self.assertEqual(parts[-2], "Use `a < b` when x &amp; y, ``a`b && c`` or `command\u200b:run`; "
                                    "&lt;b>bold&lt;/b> is text.")
        self.assertEqual(parts[-1], f"[Source](<{uri_of(main)}#L2,8>)")


class OffsetFormCheck(unittest.TestCase):
    """The meta-model check takes the offset form in a hover's range and a definition's origin,
    and nowhere else."""

    def test_only_where_the_server_writes_it(self):
        model = MetaModel()
        contents = {"kind": "markdown", "value": "x"}
        target = {"targetUri": "file:///a.k", "targetRange": span(1, 0, 2), "targetSelectionRange": span(1, 0, 2)}
        cases = (
            ("Hover", {"contents": contents, "range": offsets(3, 4)}, True),
            ("Hover", {"contents": contents, "range": span(2, 3, 9)}, True),
            ("Hover", {"contents": contents, "range": span(OFFSET_LINE - 1, 3, 9)}, False),
            ("Hover", {"contents": contents, "range": span(2, OFFSET_LINE, OFFSET_LINE)}, False),
            ("Hover", {"contents": contents, "range": span(2 ** 31, 3, 9)}, False),
            ("LocationLink", dict(target, originSelectionRange=offsets(3, 4)), True),
            ("LocationLink", dict(target, targetRange=offsets(3, 4)), False),
            ("Location", {"uri": "file:///a.k", "range": offsets(3, 4)}, False),
            ("DocumentHighlight", {"range": offsets(3, 4)}, False),
            ("Range", offsets(3, 4), False),
        )
        for name, value, conforms in cases:
            with self.subTest(name=name, value=value):
                problems = model.problems(value, {"kind": "reference", "name": name})
                self.assertEqual(not problems, conforms, problems)


if __name__ == "__main__":
    lsp_cases.main(Navigation, OffsetFormCheck)

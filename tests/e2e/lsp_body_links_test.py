"""Hover and definition inside method bodies as an editor asks for them over stdio: on a local
variable, an argument, a call through an object (leading to the implementation of the object's
own class), a member access, a constant written Type::NAME and its type name. Every answer is
checked against the protocol's meta model."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# A class with a constant, a property and a method, a class derived from it that overrides the
# method, and a global method whose body uses them all.
FILES = project_files("body_links_main")
MAIN = FILES["main.k"]
LINES = MAIN.split("\n")


def span(line, start, end):
    return {"start": {"line": line, "character": start}, "end": {"line": line, "character": end}}


def word(line, text, occurrence=0):
    """The range of the `occurrence`-th word `text` on a line."""
    found = list(re.finditer(r"\b%s\b" % re.escape(text), LINES[line]))[occurrence]
    return span(line, found.start(), found.end())


# The use (line, text, occurrence), the first lines of its hover, and the declaration it leads to.
CASES = (
    ((12, "count", 0), "## count\n\n### variable\n\n* Type: [int32]", word(11, "count")),
    ((15, "local", 0), "## local\n\n### variable\n\n* Type: [int32]", word(12, "local")),
    ((13, "d", 0), "## d\n\n### variable\n\n* Type: [Derived]", word(11, "d")),
    ((13, "run", 0), "## run\n\n### method\n\n* Class: [Derived]", word(8, "run")),
    ((14, "shown", 0), "## shown\n\n### property\n\n* Class: [Base]", word(2, "shown")),
    ((14, "LIMIT", 0), "## LIMIT\n\n### constant\n\n* Class: [Base]", word(1, "LIMIT")),
    ((14, "Base", 0), "## Base\n\n### Object type", word(0, "Base")),
)


class BodyLinks(ProjectSession):

    def ask(self, server, method, path, line, character):
        params = {"textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}
        response = server.response(server.request(method, params))
        self.assertIn("result", response, f"{method} at {line}:{character}")
        return response["result"]

    def test_hover_and_definition_in_a_body(self):
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, main, MAIN)
        self.diagnostics_of(server, main)
        for (line, text, occurrence), hover_start, target in CASES:
            origin = word(line, text, occurrence)
            # At the start of the name, inside it and just behind it.
            first, last = origin["start"]["character"], origin["end"]["character"]
            for character in sorted({first, (first + last) // 2, last}):
                with self.subTest(text=text, line=line, character=character):
                    hover = self.ask(server, "textDocument/hover", main, line, character)
                    self.assertIsNotNone(hover)
                    self.assertTrue(hover["contents"]["value"].startswith(hover_start), hover["contents"]["value"])
                    self.assertEqual(hover["range"], origin)
                    links = self.ask(server, "textDocument/definition", main, line, character)
                    self.assertEqual(links, [{"originSelectionRange": origin, "targetUri": uri_of(main),
                                              "targetRange": target, "targetSelectionRange": target}])
        # The constant's hover carries its value; a keyword and an operator link nothing.
        value = self.ask(server, "textDocument/hover", main, 14, LINES[14].index("LIMIT"))["contents"]["value"]
        self.assertIn("* Value: 5", value)
        for line, text in ((15, "return"), (12, "=")):
            character = LINES[line].index(text)
            self.assertIsNone(self.ask(server, "textDocument/hover", main, line, character))
            self.assertIsNone(self.ask(server, "textDocument/definition", main, line, character))
        self.finish(server)


if __name__ == "__main__":
    lsp_cases.main(BodyLinks)

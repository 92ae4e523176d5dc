"""The hover of a class whose base it cannot take (a name that does not resolve, a type that is no
class, a sealed class, a base that closes an inheritance cycle): the class stands on the default
base in the analysis, but its hover never names that base, which the user never wrote; the chain
ends with the base as written, marked as not resolved. A class on a base it takes shows its chain
up to the root."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession  # noqa: E402
from lsp_typing import PROGRESS  # noqa: E402

MAIN = ('define Towr Misspelt\n'
        'end\n'
        'define int32 OnAValue\n'
        'end\n'
        'define visobj OnASealed\n'
        'end\n'
        'define Loop2 Loop1\n'
        'end\n'
        'define Loop1 Loop2\n'
        'end\n'
        'define Misspelt Below\n'
        'end\n'
        'define stobj Sound\n'
        'end\n'
        'Misspelt g_misspelt\n'
        'OnAValue g_value\n'
        'OnASealed g_sealed\n'
        'Loop1 g_loop\n'
        'Below g_below\n'
        'Sound g_sound\n')

# The class hovered where a global variable's declaration names it, what its hover's chain must show, and what it must not.
ROWS = [
    ("Misspelt", ["Towr (not resolved)"], "baseobj"),
    ("OnAValue", ["int32 (not resolved)"], "baseobj"),
    ("OnASealed", ["visobj (not resolved)"], "baseobj"),
    ("Loop1", ["Loop2 (not resolved)"], "baseobj"),
    ("Below", ["[Misspelt]", "Towr (not resolved)"], "baseobj"),
    ("Sound", ["[stobj]", "[baseobj]"], "(not resolved)"),
]


class RefusedBases(ProjectSession):
    maxDiff = None

    def test_the_hover_of_a_class_shows_the_base_as_written_not_the_default_base(self):
        folder = self.project({"main.k": MAIN})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        self.open_document(server, main, MAIN)
        self.result_of(server, "textDocument/documentSymbol", main)
        lines = MAIN.split("\n")
        for name, chain, absent in ROWS:
            with self.subTest(name):
                line = next(n for n, text in enumerate(lines) if text.startswith(name + " g_"))
                hover = self.result_of(server, "textDocument/hover", main,
                                       {"position": {"line": line, "character": 1}})
                self.assertIsNotNone(hover, name)
                text = hover["contents"]["value"]
                self.assertIn("* Inheritance:", text)
                ancestors = [part.strip()[2:] for part in text.split("\n\n") if part.startswith("    + ")]
                self.assertEqual([entry[:len(expected)] for entry, expected in zip(ancestors, chain)], chain, text)
                self.assertEqual(len(ancestors), len(chain), text)
                self.assertNotIn(absent, text)
        self.finish(server)


if __name__ == "__main__":
    lsp_cases.main(RefusedBases)

"""References and document highlights over stdio in a project of several files of which only the
start file is open: the first request after an analysis resolves every closed file, and an edit
that takes a reparse starts again from there. Before the edit, right after it and once more later,
the references list every use in every file by path, line and character, and the highlights only
the places of their own document."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

# A class in ball.k, named in every file; a global method in game.k called from score.k and from
# the start file. Only main.k is opened.
FILES = {
    "main.k": ('#include "ball.k"\n'
               '#include "game.k"\n'
               '#include "score.k"\n'
               "method toss(Ball thrown) returns int32\n"
               "    return kick(thrown)\n"
               "end\n"),
    "ball.k": ("define stobj Ball\n"
               "    property int32 size\n"
               "    end\n"
               "    method bounce(Ball other) returns int32\n"
               "        return other.size\n"
               "    end\n"
               "end\n"),
    "game.k": ("method kick(Ball target) returns int32\n"
               "    int32 n = target.bounce(target)\n"
               "    return n\n"
               "end\n"),
    "score.k": ("method roll(Ball first, Ball second) returns int32\n"
                "    return first.bounce(second) + kick(first)\n"
                "end\n"),
}

# The edit: a line at the top of the start file, which takes a reparse.
ADDED = "int32 extra = 1\n"


def span(line, start, end):
    return {"start": {"line": line, "character": start}, "end": {"line": line, "character": end}}


class ReferencesAcrossClosedFiles(ProjectSession):

    def setUp(self):
        self.folder = self.project(FILES)
        self.server = self.open_session(self.folder, "main.k")
        self.main = self.path("main.k")
        self.open_document(self.server, self.main, FILES["main.k"])
        self.diagnostics_of(self.server, self.main)

    def path(self, name):
        return os.path.join(self.folder, name)

    def location(self, name, line, start, end):
        return {"uri": uri_of(self.path(name)), "range": span(line, start, end)}

    def ask(self, method, name, line, character, **extra):
        params = {"textDocument": {"uri": uri_of(self.path(name))}, "position": {"line": line, "character": character}}
        params.update(extra)
        response = self.server.response(self.server.request(method, params))
        self.assertIn("result", response, f"{method} at {name} {line}:{character}")
        return response["result"]

    def references(self, name, line, character, declaration=True):
        return self.ask("textDocument/references", name, line, character,
                        context={"includeDeclaration": declaration})

    def highlights(self, name, line, character):
        return self.ask("textDocument/documentHighlight", name, line, character)

    def expected(self, shift):
        """The places of `Ball` and of `kick`, with the start file's lines moved down by `shift`."""
        ball = [self.location("ball.k", 0, 13, 17), self.location("ball.k", 3, 18, 22),
                self.location("game.k", 0, 12, 16), self.location("main.k", 3 + shift, 12, 16),
                self.location("score.k", 0, 12, 16), self.location("score.k", 0, 24, 28)]
        kick = [self.location("game.k", 0, 7, 11), self.location("main.k", 4 + shift, 11, 15),
                self.location("score.k", 1, 34, 38)]
        return ball, kick

    def check_answers(self, shift):
        ball, kick = self.expected(shift)
        # `Ball` from the open file, from its declaration and from a use in closed files.
        for name, line, character in (("main.k", 3 + shift, 14), ("ball.k", 0, 15), ("score.k", 0, 25)):
            self.assertEqual(self.references(name, line, character), ball, f"{name} {line}:{character}")
        self.assertEqual(self.references("game.k", 0, 13, declaration=False), ball[1:])
        # `kick` from its call in the open file and from its declaration.
        self.assertEqual(self.references("main.k", 4 + shift, 12), kick)
        self.assertEqual(self.references("game.k", 0, 8, declaration=False), kick[1:])
        # A method of the class, called in two closed files.
        self.assertEqual(self.references("score.k", 1, 20),
                         [self.location("ball.k", 3, 11, 17), self.location("game.k", 1, 21, 27),
                          self.location("score.k", 1, 17, 23)])
        # Highlights keep to their document; a keyword links nothing.
        self.assertEqual(self.highlights("score.k", 0, 13), [{"range": span(0, 12, 16)}, {"range": span(0, 24, 28)}])
        self.assertEqual(self.highlights("main.k", 4 + shift, 12), [{"range": span(4 + shift, 11, 15)}])
        self.assertIsNone(self.references("main.k", 4 + shift, 6))

    def test_references_before_and_after_an_edit_that_takes_a_reparse(self):
        self.check_answers(0)
        self.server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(self.main), "version": 2},
            "contentChanges": [{"range": span(0, 0, 0), "text": ADDED}]})
        # The first answers after the reparse resolve the closed files again; the later ones read
        # the links that left.
        self.check_answers(1)
        self.check_answers(1)


if __name__ == "__main__":
    lsp_cases.main(ReferencesAcrossClosedFiles)

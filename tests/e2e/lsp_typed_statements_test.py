"""Half-typed statements, as an editor sends them while the user types: a project of three open
documents, a start file and a file of helpers that use the classes and globals of a third, which
gets each text of a table typed into it. Every text has a statement that does not pack (a call
whose ")" is not typed yet, an `if` or `loop` header, a method, `define` or `instance` written from
its head down before its `end`, a mistyped word), alone or several at once, in CRLF, in a branch of
a compile-time condition. Each is compared with a reference text in which the broken statement is
left out or completed as the parse reads it: the other documents answer exactly as they do with the
reference (symbols, completion at several places, hover, definition, diagnostics); the broken one
answers the same at every marked place, shows the same outline, and its diagnostics are the
reference's and the broken statement's own grammar errors, as the parse that stops at the first
error reports it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_typing import TypingSession, game  # noqa: E402


def error(line, character, message):
    return (1, line, character, message)


def warning(line, character, message):
    return (2, line, character, message)


# (name, broken text, reference text, the diagnostics the broken text has and the reference has
# not: (severity, zero-based line, character, message)).
ROWS = (
    ("a call whose ) is not typed",
     game("    print("), game(),
     [warning(6, 10, "Identifier presumed"), error(6, 10, "Right parentheses ')' or comma ',' expected")]),
    ("an assignment of a call being typed",
     game("    g_frame_count = clamp("), game(),
     [warning(6, 26, "Identifier presumed"), error(6, 26, "Right parentheses ')' or comma ',' expected")]),
    ("an if header being typed",
     game("    if g_frame_count >"), game("    if g_frame_count >", "end"),
     [error(10, 0, "Keyword `end` expected")]),
    ("a loop header being typed",
     game("    loop"), game("    loop", "end"),
     [error(10, 0, "Keyword `end` expected")]),
    ("a mistyped to in a loop",
     game("    loop in 0 to 5 : int32 i\n        who.score = i\n    end"),
     game("    loop true\n        who.score = i\n    end"),
     [warning(6, 14, "Colon ':' presumed"), error(6, 14, "Loop iterator expected")]),
    ("a mistyped to in an if",
     game("    if 0 to 5\n        who.score = 1\n    end"), game("    if true\n        who.score = 1\n    end"),
     [error(6, 9, "Invalid syntax, new line expected")]),
    ("a stray line in a method",
     game("    ) who"), game(),
     [error(6, 4, "Keyword `end` expected")]),
    ("a method written from its head down",
     game(end="method added(int32 a)\n    int32 b = a + g_frame_count\n    who.$5"),
     game(end="method added(int32 a)\n    int32 b = a + g_frame_count\n    who.$5\nend\n"),
     [error(16, 8, "Keyword `end` expected at the end of file")]),
    ("a method before another",
     game(between="method added(int32 a)\n    int32 b = a$5\n"),
     game(between="method added(int32 a)\n    int32 b = a$5\nend"),
     [error(12, 0, "Keyword `end` expected")]),
    ("a method without its name",
     game(between="method "), game(),
     [error(9, 7, "Method name expected")]),
    ("a method without its arguments",
     game(between="method added\n"), game(between="method added()\nend"),
     [error(9, 7, "Invalid `method` statement"), error(11, 0, "Keyword `end` expected")]),
    ("a define written from its head down",
     game(end="define group "), game(end="define group \nend\n"),
     [error(14, 13, "Keyword `end` expected at the end of file")]),
    ("a define before the last method",
     game(between="define stobj Crew\n    int32 size = 1"),
     game(between="define stobj Crew\n    int32 size = 1", end="end\n"),
     [error(14, 3, "Keyword `end` expected at the end of file")]),
    ("an instance written from its head down",
     game(end="instance stobj hero\n    int32 hp = 1"), game(end="instance stobj hero\n    int32 hp = 1\nend\n"),
     [error(15, 16, "Keyword `end` expected at the end of file")]),
    ("several at once",
     game("    print(", "method added(int32 a)\n    if a >\n\n", "define group "),
     game("", "method added(int32 a)\n    if a >\n    end\nend", "define group \nend\n"),
     [warning(6, 10, "Identifier presumed"), error(6, 10, "Right parentheses ')' or comma ',' expected"),
      error(13, 0, "Keyword `end` expected"), error(17, 13, "Keyword `end` expected at the end of file")]),
    ("in a branch for another platform",
     game("#if #osx\n    print(\n#end"), game("#if #osx\n\n#end"), []),
    ("a method without its end in a branch for another platform",
     game(between="#if #osx\nmethod added()\n#end"), game(between="#if #osx\n\n#end"), []),
    ("in a branch for this platform",
     game("#if #win32\n    print(\n#end"), game("#if #win32\n\n#end"),
     [warning(7, 10, "Identifier presumed"), error(7, 10, "Right parentheses ')' or comma ',' expected")]),
    ("a compile-time condition being typed",
     game("#if #os\n    who.score = 1\n#end"), game("#if true\n    who.score = 1\n#end"),
     [error(6, 4, "Unknown compile-time constant '#os'")]),
    ("an #if without its #end",
     game(end="#if #win32\nmethod added()\nend\n"), game(end="#if #win32\nmethod added()\nend\n#end\n"),
     [error(16, 3, "Keyword `#end` expected")]),
)


# The recovery's own faults: heads that lost a part, a declaration and a switch being typed.
RECOVERY_ROWS = (
    ("a method whose name is not typed",
     game(between="method (int32 a)\n    int32 b = a + g_frame_count\nend"), game(between="\n\n"),
     [error(9, 7, "Method name expected")]),
    ("a method without its name in a class",
     game(between="define stobj Crew\n    method (int32 a)\n        int32 b = a\n    end\n    int32 size = 1\nend"),
     game(between="define stobj Crew\n\n\n\n    int32 size = 1\nend"),
     [error(10, 11, "Method name expected")]),
    ("an instance typed between two declarations",
     game(between="instance "), game(),
     [warning(9, 9, "Identifier presumed"), error(9, 0, "Incomplete class declaration"),
      error(9, 9, "Incomplete type"), error(9, 9, "Incomplete variable"),
      error(10, 0, "Keyword `end` expected")]),
    ("a define typed between two declarations",
     game(between="define stobj "), game(),
     [warning(9, 13, "Identifier presumed"), error(9, 0, "Incomplete class declaration"),
      error(10, 0, "Keyword `end` expected")]),
    ("a declaration whose value is being typed",
     game("    int32 s = clamp_score(\n    s = 2"), game("    int32 s\n    s = 2"),
     [warning(6, 26, "Identifier presumed"), error(6, 26, "Right parentheses ')' or comma ',' expected")]),
    ("a switch whose clauses are not typed",
     game("    switch g_f\n"), game("    switch g_f\n    end"),
     [error(8, 4, "Invalid `else` statement")]),
    # Typed with its `end` before its cases, a switch takes that `end`, and the method its own.
    ("a switch with its end but no case",
     game("    switch g_frame_count\n        print(g_frame_count)\n    end\n    int32 k = 1"),
     game("    switch g_frame_count\n    case 1\n    end\n    int32 k = 1"),
     [error(7, 8, "Invalid `else` statement")]),
    ("a switch with its end but no case at the top level",
     game(between="switch g_frame_count\n    print(g_frame_count)\nend\nint32 k = 1"),
     game(between="switch g_frame_count\ncase 1\nend\nint32 k = 1"),
     [error(10, 4, "Invalid `else` statement")]),
)


def crlf(row):
    name, broken, reference, extra = row
    return (name + " in CRLF", broken.replace("\n", "\r\n"), reference.replace("\n", "\r\n"), extra)


# The texts of the first and the last rows again, with every line ending in CR LF.
TABLE = ROWS + (crlf(ROWS[0]), crlf(ROWS[2]), crlf(ROWS[7]), crlf(ROWS[14])) + RECOVERY_ROWS


# Arguments typed without their names: (name, broken text, completed text, the typed method's
# outline detail in the broken text, the broken text's diagnostics that the completed one has not).
ARGUMENT_ROWS = (
    ("an argument after another",
     game(between="method added(int32 a, int32 )\n    int32 b = $5a + g_frame_count\nend"),
     game(between="method added(int32 a, int32 c)\n    int32 b = $5a + g_frame_count\nend"),
     "(int32 a, int32 )", [error(9, 28, "Incomplete argument")]),
    ("an argument alone",
     game(between="method added(int32)\n    int32 b = g_frame$5_count\nend"),
     game(between="method added(int32 c)\n    int32 b = g_frame$5_count\nend"),
     "(int32 )", [error(9, 18, "Incomplete argument")]),
    ("an argument of a method being typed",
     game(end="method added(Player who, int32 )\n    who.$5"),
     game(end="method added(Player who, int32 c)\n    who.$5"),
     "(Player who, int32 )", [error(14, 31, "Incomplete argument")]),
)


def keys(diagnostics):
    return sorted((d["severity"], d["range"]["start"]["line"], d["range"]["start"]["character"], d["message"])
                  for d in diagnostics)


class TypedStatements(TypingSession):

    def test_a_broken_statement_leaves_every_other_answer_as_its_reference_text_gives_it(self):
        self.open_project()
        # The valid project is worth comparing with: the member completion in another document
        # lists the typed document's class, and its uses are found.
        start = self.answers(game(end="\n"))
        self.assertIn("score", start[self.util]["places"]["2"]["completion"])
        self.assertIsNotNone(start[self.main]["places"]["2"]["definition"])
        self.assertIsNotNone(start[self.game]["places"]["3"]["hover"])
        # Its one error is the member being typed after `g_app_title.`, where the completion is.
        self.assertEqual([d["message"] for d in start["diagnostics"][self.game] if d["severity"] == 1],
                         ["Incomplete property"])
        self.assertTrue(start[self.game]["places"]["2"]["completion"])
        for name, broken, reference, extra in TABLE:
            with self.subTest(name):
                expected = self.answers(reference)
                got = self.answers(broken)
                for path in (self.main, self.util):
                    self.assertEqual(got[path], expected[path], os.path.basename(path))
                    self.assertEqual(got["diagnostics"][path], expected["diagnostics"][path], os.path.basename(path))
                self.assertEqual(got[self.game], expected[self.game])
                # The broken text's diagnostics are the reference's and its own grammar errors.
                self.assertEqual(keys(got["diagnostics"][self.game]),
                                 sorted(keys(expected["diagnostics"][self.game]) + extra))
        self.finish(self.server)

    def test_an_argument_without_its_name_is_incomplete_and_the_body_is_checked_with_the_others(self):
        self.open_project()
        for name, broken, completed, detail, extra in ARGUMENT_ROWS:
            with self.subTest(name):
                expected = self.answers(completed)
                got = self.answers(broken)
                for path in (self.main, self.util):
                    self.assertEqual(got[path], expected[path], os.path.basename(path))
                    self.assertEqual(got["diagnostics"][path], expected["diagnostics"][path], os.path.basename(path))
                # The body answers as the completed one does, but for the name `c` that only the
                # completed one declares; the outline names the argument by its type alone.
                places = {marker: dict(answers, completion=[label for label in answers["completion"] if label != "c"])
                          for marker, answers in expected[self.game]["places"].items()}
                self.assertEqual(got[self.game]["places"], places)
                outline = [dict(symbol, detail=detail) if symbol["name"] == "added" else symbol
                           for symbol in expected[self.game]["outline"]]
                self.assertEqual(got[self.game]["outline"], outline)
                self.assertEqual(keys(got["diagnostics"][self.game]),
                                 sorted(keys(expected["diagnostics"][self.game]) + extra))
        self.finish(self.server)


if __name__ == "__main__":
    lsp_cases.main(TypedStatements)

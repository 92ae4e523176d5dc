"""Literals being typed, as an editor sends them while the user types: the project of three open
documents of the typed statements (lsp_typing.py) gets each text of a table typed into its third
document. Every text holds a literal that the tokenizer reports: a string, a character literal, an
`#include` name or a block comment whose end is not typed yet and that nothing later closes, so that
it runs to the end of the file; an escape typed at the end of a string; a number being typed
(`0x`, `0b`, `012`, `1e`, `1e-`); in a method body and at the top level, several at once, in a
branch for another platform, in CRLF. Each is compared with the text completed (the literal
closed where the file ends, the number written out) and with the broken part removed (the lines of
the numbers taken away, the text cut before the line of the literal that runs to the end): the
other documents answer as they do with either (symbols, completion, hover and definition at marked
places, semantic tokens, diagnostics); the typed one keeps its outline up to the literal, its
answers and semantic tokens before it (with the completed text on every other line too, where only
numbers were typed), its diagnostics there are the completed text's, and the tokenizer's error is
published as it was when the tokenizer stopped at it. A statement that the AST processor cannot
take (`#info` without its text, an unknown compile-time constant at the top level) is left out:
everything else answers as the text with an empty line in its place."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_typing import TypingSession, game, unmark  # noqa: E402

# Where a literal that runs to the end of the file starts, in a broken text.
LITERAL = "@@"


def error(line, character, message):
    return (1, line, character, message)


def warning(line, character, message):
    return (2, line, character, message)


def end_of(text):
    """The zero-based line and character of the end of `text` (markers left out)."""
    plain, _ = unmark(text.replace(LITERAL, ""))
    lines = plain.split("\n")
    return len(lines) - 1, len(lines[-1].encode("utf-16-le")) // 2


def to_end(name, closing, errors, **slots):
    """A row whose literal (after LITERAL in one of the slots of game()) runs to the end of the
    file; the completed text closes it there. `errors` takes the broken text."""
    broken = game(**slots)
    return name, broken, broken.replace(LITERAL, "") + closing, errors(broken)


def unfinished(message):
    return lambda broken: [error(*end_of(broken), message)]


# (name, broken text, completed text, the tokenizer's errors in the broken text).
ROWS = (
    to_end("a string in a method body", '"', unfinished("Unfinished string"), slot='    string s = @@"hel'),
    to_end("a call's string argument in a method body", '"', unfinished("Unfinished string"),
           slot='    print(@@"abc'),
    to_end("a character literal in a method body", "'", unfinished("Unfinished string"), slot="    int32 q = @@'a"),
    to_end("a block comment in a method body", "*/", lambda broken: [error(6, 4, "Unfinished multiline comment")],
           slot="    @@/* reset the label"),
    to_end("an escape at the end of a string", '"', lambda broken: [error(6, 18, "Invalid escape sequence in string")],
           slot='    string e = @@"a\\'),
    to_end("an include's name at the top level", '"', unfinished("Unfinished string"), between='#include @@"src/'),
    to_end("an include's opening quote", '"', unfinished("Unfinished string"), between='#include @@"'),
    to_end("a call's string argument at the top level", '"', unfinished("Unfinished string"), end='print(@@"abc'),
    to_end("an escape at the end of the file", '\\"',
           lambda broken: [error(*end_of(broken), "Invalid escape sequence in string")], end='g_app_title = @@"a\\'),
    to_end("a block comment at the top level", "*/", lambda broken: [error(9, 0, "Unfinished multiline comment")],
           between="@@/*"),
    ("numbers in a method body",
     game("    int32 h = 0x\n    int32 b = 0b\n    int32 d = 012"),
     game("    int32 h = 0x0\n    int32 b = 0b0\n    int32 d = 12"),
     [error(6, 16, "Invalid hexadeximal number"), error(7, 16, "Invalid binary number"),
      error(8, 15, "Invalid decimal number")]),
    ("exponents in a method body",
     game("    real32 e = 1e\n    real32 f = 1e-"), game("    real32 e = 1e0\n    real32 f = 1e-0"),
     [error(6, 17, "Invalid floating point number: exponent part expected"),
      error(7, 17, "Invalid floating point number: exponent part expected")]),
    ("a number at the top level", game(between="g_frame_count = 0x"), game(between="g_frame_count = 0x1"),
     [error(9, 18, "Invalid hexadeximal number")]),
    to_end("several at once", '"',
           lambda broken: [error(6, 16, "Invalid hexadeximal number"),
                           error(9, 18, "Invalid floating point number: exponent part expected"),
                           error(*end_of(broken), "Unfinished string")],
           slot="    int32 h = 0x", between="g_frame_count = 1e", end='print(@@"abc'),
    ("numbers in a branch for another platform",
     game("#if #osx\n    int32 h = 0x\n    real32 e = 1e-\n#end"),
     game("#if #osx\n    int32 h = 0\n    real32 e = 1.0\n#end"),
     [error(7, 16, "Invalid hexadeximal number"),
      error(8, 17, "Invalid floating point number: exponent part expected")]),
    to_end("a string in a branch for another platform", '"', unfinished("Unfinished string"),
           slot='#if #osx\n    print(@@"abc\n#end'),
    # What the AST processor cannot take of a file: the statement is left out, as if its line were
    # empty.
    ("a message directive without its text", game(between="#info"), game(),
     [warning(9, 5, "Identifier presumed"), error(9, 5, "Compile-time constant is not of string type")]),
    ("an unknown compile-time constant at the top level", game(between="g_frame_count = #frame"), game(),
     [error(9, 16, "Unknown compile-time constant '#frame'")]),
)


def crlf(row):
    name, broken, completed, errors = row
    return name + " in CRLF", broken.replace("\n", "\r\n"), completed.replace("\n", "\r\n"), errors


TABLE = ROWS + (crlf(ROWS[0]), crlf(ROWS[3]), crlf(ROWS[5]), crlf(ROWS[10]), crlf(ROWS[13]))


def changed_lines(broken, completed):
    """The zero-based lines on which the two texts differ (lines that only one of them has
    included)."""
    first, second = unmark(broken)[0].split("\n"), unmark(completed)[0].split("\n")
    return {n for n in range(max(len(first), len(second)))
            if n >= len(first) or n >= len(second) or first[n] != second[n]}


def removed(broken, lines, literal):
    """The broken text without its broken part: the lines of `lines` taken away, and cut before the
    line of the literal that runs to the end of the file."""
    kept = [line for n, line in enumerate(broken.split("\n")) if n not in lines]
    text = "\n".join(kept)
    if literal is not None:
        text = "\n".join(text.split("\n")[:literal[0] - len([n for n in lines if n < literal[0]])])
        text += "\n" if text else ""
    return text


def before(place, literal, lines):
    """Whether a zero-based place is one the broken text keeps: before the literal that runs to the
    end of the file and on none of the changed lines."""
    return (literal is None or tuple(place) < literal) and place[0] not in lines


def kept_outline(symbols, keep):
    return [dict(s, children=kept_outline(s["children"], keep)) for s in symbols
            if keep(s["selection"]["start"]["line"], s["selection"]["start"]["character"])]


def kept_tokens(tokens, keep):
    return [token for token in tokens if keep(token[0], token[1])]


def kept_diagnostics(diagnostics, keep):
    return sorted(key(d) for d in diagnostics if keep(d["range"]["start"]["line"], d["range"]["start"]["character"]))


def key(diagnostic):
    return (diagnostic["severity"], diagnostic["range"]["start"]["line"], diagnostic["range"]["start"]["character"],
            diagnostic["message"])


class TypedLiterals(TypingSession):

    def document(self, answers, marked, keep):
        """What the typed document keeps of `answers` for the text `marked`: its outline, the
        answers at its markers and its semantic tokens where `keep` holds."""
        mine = answers[self.game]
        places = unmark(marked)[1]
        return {"outline": kept_outline(mine["outline"], keep),
                "places": {marker: answer for marker, answer in mine["places"].items() if keep(*places[marker])},
                "tokens": kept_tokens(mine["tokens"], keep)}

    def compare(self, got, broken, expected, reference, keep):
        for path in (self.main, self.util):
            self.assertEqual(got[path], expected[path], os.path.basename(path))
            self.assertEqual(got["diagnostics"][path], expected["diagnostics"][path], os.path.basename(path))
        self.assertEqual(self.document(got, broken, keep), self.document(expected, reference, keep))

    def test_a_literal_being_typed_leaves_the_rest_of_the_project_as_the_texts_without_it(self):
        self.open_project()
        for name, broken, completed, errors in TABLE:
            with self.subTest(name):
                _, literals = unmark(broken.replace(LITERAL, "$0"))
                literal = literals.get("0")
                broken = broken.replace(LITERAL, "")
                lines = changed_lines(broken, completed)
                if literal is not None:
                    # The completed text closes the literal where the file ends.
                    lines = {line for line in lines if line < literal[0]}
                without = removed(broken, lines, literal)
                first = min(lines | ({literal[0]} if literal else set()))

                def keep(line, character):
                    return before((line, character), literal, lines)

                def keep_removed(line, character):
                    return line < first

                expected = self.answers(completed, tokens=True)
                got = self.answers(broken, tokens=True)
                self.compare(got, broken, expected, completed, keep)
                # Where only numbers were typed, the lines after them answer as written too.
                if literal is None:
                    self.assertTrue(any(line > max(lines) for line, _ in unmark(broken)[1].values()))
                # The diagnostics the broken text keeps are the completed text's, and the tokenizer's
                # errors are its own, published as the tokenizer that stopped at them published them.
                diagnostics = got["diagnostics"][self.game]
                self.assertEqual(kept_diagnostics(diagnostics, keep),
                                 kept_diagnostics(expected["diagnostics"][self.game], keep))
                for own in errors:
                    self.assertIn(own, [key(d) for d in diagnostics])
                # What the literal holds is no name, value or statement: at it and after it stand
                # only the tokenizer's errors and the blocks that the end of the file ends (an
                # include's name left open names no file).
                if literal is not None:
                    for diagnostic in diagnostics:
                        if tuple(key(diagnostic)[1:3]) >= literal:
                            self.assertTrue(key(diagnostic) in errors or key(diagnostic)[1:3] == end_of(broken),
                                            key(diagnostic)[:3] + (diagnostic["message"][:80],))
                if literal is None:
                    self.assertEqual(sorted(key(d) for d in diagnostics),
                                     sorted([key(d) for d in expected["diagnostics"][self.game]] + errors))
                # The text without the broken part: the same up to it.
                self.compare(got, broken, self.answers(without, tokens=True), without, keep_removed)
        self.finish(self.server)


if __name__ == "__main__":
    lsp_cases.main(TypedLiterals)

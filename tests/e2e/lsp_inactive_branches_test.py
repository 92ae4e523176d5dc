"""Half-typed code in an inactive branch, as an editor sees it over stdio: a start file with
platform code in an `#if #osx` … `#end` branch, analysed for another platform, gets each fragment
of a table typed into that branch. Whatever the branch holds, the code after its `#end` must be
what it is with a valid branch: its document symbols, the hover and definition of a use, its
semantic tokens, folding ranges and diagnostics (none in the branch), and the formatting edits on
it; the branch's code is shown as inactive code. Formatting formats a branch that packs as any
code, and keeps every line of a branch that the packer could only set aside and every character
of it but the blanks that indent it."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_cases import decode_semantic_tokens  # noqa: E402
from lsp_edits import apply_text_edits  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

# The branch's text goes in place of FRAGMENT; `b = 3` is the use that hover and definition ask
# for, and `b = c` gives a diagnostic after the branch.
TEMPLATE = ("int32 x = 1\n"
            "method f(int32 p) returns int32\n"
            "  return p\n"
            "end\n"
            "#if #osx\n"
            "FRAGMENT\n"
            "#end\n"
            "int32 b = 2\n"
            "method m()\n"
            "  b = 3\n"
            "  b = c\n"
            "end\n")
VALID = "x = 2"
PLATFORM = {"kestro": {"simulate": {"platform": "win32"}}}

# (name, fragment, line break of the whole text, the branch formatted): each a text that the user
# may be typing in the inactive branch; the fragment's lines are joined by the text's line break.
# A branch that packs is formatted as active code is (its formatted lines given); one that the
# packer could only set aside (None) keeps its lines and only moves to its indentation.
FRAGMENTS = (
    ("an assignment", "x = 2", "\n", "x = 2"),
    ("an unfinished comparison", "if x ==", "\n", None),
    ("an unclosed list", "x = [1, 2", "\n", "x = [1, 2"),
    ("a parenthesis after if", "if )", "\n", None),
    ("an unclosed call", "print(x", "\n", None),
    ("an unclosed call assigned", "x = f(1", "\n", None),
    ("a parenthesis after return", "return )", "\n", None),
    ("a call of commas", "f(,)", "\n", None),
    ("a call split over two lines", "x = f(1,\n      2", "\n", None),
    ("a line comment after a broken line", "if ) // later", "\n", None),
    ("a block comment in a broken call", "f(/* none */,)", "\n", None),
    ("a lone end", "end", "\n", "end"),
    ("a lone method", "method", "\n", None),
    ("a lone define", "define", "\n", None),
    ("an #else inside", "print(x\n#else\nx = 3", "\n", None),
    ("a nested #if", "#if #ios\nif )\n#end\nx = f(1", "\n", None),
    ("characters outside ASCII and the basic plane", 'print("\u00e9", "\U0001F600" // \U0001F3B5', "\n", None),
    ("blank lines between broken lines", "x = f(1\n\n\n\n\n\nif )", "\n", None),
    ("spacing the rules would change", "x=f( 1 )  ", "\n", "x = f(1)"),
    ("parentheses the rules would remove", "if (x == 1)\nend", "\n", "if x == 1\nend"),
    ("a declaration and an assignment", "int32 y=1+2\nx=  x*2", "\n", "int32 y = 1 + 2\nx = x * 2"),
    ("trailing blanks and blank lines", "x=  x*2   \n\n\n\n\n\nx = 3", "\n", "x = x * 2\n\n\n\nx = 3"),
    ("CRLF and a valid branch", "x = 2", "\r\n", "x = 2"),
    ("CRLF, trailing blanks and blank lines", "int32 y=1+2   \n\n\n\n\n\nx=  x*2", "\r\n",
     "int32 y = 1 + 2\n\n\n\nx = x * 2"),
    ("CRLF and a broken branch", "x = f(1,\r\n  2", "\r\n", None),
)

# Faults of the text itself, which no branch contains: the rest of the file is inside the string
# or the comment for every platform, the `#end` of the branch too, and the editor is told so.
LEXICAL_FAULTS = (
    ("an unclosed string", 'x = "abc', ["Unfinished string", "Keyword `#end` expected"]),
    ("an unclosed block comment", "/* abc", ["Unfinished multiline comment", "Keyword `#end` expected"]),
)

PROGRESS = {"window": {"workDoneProgress": True}}
DISABLED, COMMENT = lsp_cases.TOKEN_TYPES.index("disabled"), lsp_cases.TOKEN_TYPES.index("comment")
FORMATTING = {"tabSize": 4, "insertSpaces": True}


def text_of(fragment, newline):
    return TEMPLATE.replace("FRAGMENT", fragment.replace("\r\n", "\n")).replace("\n", newline)


def lines_of(text):
    return re.split("\r\n|\n", text)


def branch_lines(text):
    """The zero-based lines of the `#if #osx` directive and of its `#end` (the last `#end`)."""
    lines = lines_of(text)
    return lines.index("#if #osx"), len(lines) - 1 - lines[::-1].index("#end")


def branch_text(text):
    """The text from the `#if #osx` directive up to the last `#end`, line breaks as written."""
    return text[text.index("#if #osx"):text.rindex("#end")]


def moved(value, end, shift):
    """A JSON answer with every line after `end` moved up by `shift`, also the one-based lines of
    the source links that a hover's text holds ("main.k#L9,7")."""
    if isinstance(value, list):
        return [moved(element, end, shift) for element in value]
    if isinstance(value, str):
        def link(match):
            line = int(match.group(1))
            return f"#L{line - shift if line - 1 > end else line},"
        return re.sub(r"#L(\d+),", link, value)
    if not isinstance(value, dict):
        return value
    result = {}
    for key, element in value.items():
        if key in ("line", "startLine", "endLine") and isinstance(element, int) and element > end:
            result[key] = element - shift
        else:
            result[key] = moved(element, end, shift)
    return result


def start_line(value):
    if "range" in value:
        return value["range"]["start"]["line"]
    return value["startLine"]


class InactiveBranches(ProjectSession):

    def type_text(self, text):
        """The editor's document becomes `text`; returns the diagnostics published for it."""
        self.version += 1
        seen = self.change_and_reparse(self.server, self.main, self.version, text)
        published = [m["params"]["diagnostics"] for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == uri_of(self.main)]
        return published[-1] if published else []

    def ask(self, method, params=None):
        return self.result_of(self.server, method, self.main, params)

    def answers(self, text):
        """What the editor shows of `text`, as far as the code after the branch goes: each with
        the lines after the `#end` moved to where they are in the valid branch's text."""
        diagnostics = self.type_text(text)
        _, end = branch_lines(text)
        shift = end - branch_lines(text_of(VALID, "\n"))[1]
        use = lines_of(text).index("  b = 3")
        at = {"position": {"line": use, "character": 2}}

        def after(items):
            return [moved(item, end, shift) for item in items if start_line(item) > end]

        symbols = self.ask("textDocument/documentSymbol")
        formatting = self.ask("textDocument/formatting", {"options": FORMATTING})
        tokens = decode_semantic_tokens(self.ask("textDocument/semanticTokens/full")["data"])
        return {
            "symbol names": [symbol["name"] for symbol in symbols or []],
            "symbols after": after(symbols or []),
            "hover": moved(self.ask("textDocument/hover", at), end, shift),
            "definition": moved(self.ask("textDocument/definition", at), end, shift),
            "semantic tokens after": [(line - shift, *rest) for line, *rest in tokens if line > end],
            "folding after": after(self.ask("textDocument/foldingRange")),
            # All of them: the branch's text has no findings.
            "diagnostics": moved(diagnostics, end, shift),
            "formatting after": after(formatting),
        }, formatting, tokens

    def test_the_code_after_an_inactive_branch_is_what_it_is_with_a_valid_branch(self):
        folder = self.project({"main.k": text_of(VALID, "\n")})
        self.main = os.path.join(folder, "main.k")
        self.server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        self.server.notify("workspace/didChangeConfiguration", {"settings": PLATFORM})
        self.version = 1
        # Opened with another text, so that the first text typed is a change that is analysed.
        self.open_document(self.server, self.main, text_of("x = 1", "\n"))
        references = {}
        for newline in ("\n", "\r\n"):
            references[newline], _, _ = self.answers(text_of(VALID, newline))
            # The valid branch's answers are worth comparing with: the use links to its
            # declaration, and the error after the branch is shown.
            self.assertEqual(references[newline]["symbol names"], ["x", "f", "b", "m"])
            self.assertIsNotNone(references[newline]["hover"])
            self.assertIsNotNone(references[newline]["definition"])
            self.assertEqual(len(references[newline]["diagnostics"]), 1)
            self.assertTrue(references[newline]["folding after"])
        for name, fragment, newline, packed in FRAGMENTS:
            with self.subTest(name):
                text = text_of(fragment, newline)
                answers, formatting, tokens = self.answers(text)
                self.assertEqual(answers, references[newline])
                # The branch's code (up to an `#else`, which the analysis takes) is shown as
                # inactive code.
                lines = lines_of(text)
                start, end = branch_lines(text)
                last = lines.index("#else") if "#else" in lines else end
                inactive = {i for i in range(start + 1, last) if lines[i].strip() and not lines[i].startswith("#")}
                shown = [(line, type_) for line, _, _, type_, _ in tokens if line in inactive and type_ != COMMENT]
                self.assertEqual({line for line, _ in shown}, inactive)
                self.assertEqual({type_ for _, type_ in shown}, {DISABLED})
                formatted = apply_text_edits(text, formatting)
                if packed is not None:
                    # The branch is formatted as active code is, in the text's line breaks.
                    self.assertEqual(branch_text(formatted), branch_text(text_of(packed, newline)))
                    continue
                # A branch set aside keeps its lines and moves nothing of them but their
                # indentation.
                formatted = lines_of(formatted)
                self.assertEqual(len(formatted), len(lines))
                self.assertEqual([line.lstrip(" \t") for line in formatted[start:end + 1]],
                                 [line.lstrip(" \t") for line in lines[start:end + 1]])
        for name, fragment, messages in LEXICAL_FAULTS:
            with self.subTest(name):
                text = text_of(fragment, "\n")
                self.assertEqual([d["message"] for d in self.type_text(text)], messages)
        self.finish(self.server)


if __name__ == "__main__":
    lsp_cases.main(InactiveBranches)

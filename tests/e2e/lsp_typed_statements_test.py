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
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

PROGRESS = {"window": {"workDoneProgress": True}}
PLATFORM = {"kestro": {"simulate": {"platform": "win32"}}}

# The documents that stay as written; "$N" marks a place that the requests ask at.
MAIN = ('#include "game.k"\n'
        '#include "util.k"\n'
        'Player g_player\n'
        'string g_app_title = "Game"\n'
        'int32 g_frame_count = 0\n'
        'method on_tick()\n'
        '    g_frame_count = g_frame_count + 1\n'
        '    g_player.$1score = $2clamp_score(g_frame_count)\n'
        '    window.title = g_app$3_title\n'
        'end\n')
UTIL = ('method clamp_score(int32 value) returns int32\n'
        '    if value > 100\n'
        '        return 100\n'
        '    end\n'
        '    return value\n'
        'end\n'
        'method describe($1Player who) returns string\n'
        '    who.$2\n'
        '    return who.lab$3el + g_app_title\n'
        'end\n')

# The document being typed: SLOT takes the broken statement (or the reference's form of it),
# BETWEEN a line before `method tally` (a missing `end` stands there in the reference), END the
# lines after the last one (a declaration written from its head down).
GAME = ('define stobj Player\n'
        '    property string label = "p"\n'
        '    property int32 score = 0\n'
        'end\n'
        'method reset(Player who)\n'
        '    who.$1score = 0\n'
        'SLOT\n'
        '    who.label = g_app_title.$2\n'
        'end\n'
        'BETWEEN\n'
        'method tally(int32 a) returns int32\n'
        '    int32 total = a + g_frame$3_count\n'
        '    return tot$4al\n'
        'end\n'
        'END')


def game(slot="", between="", end=""):
    return GAME.replace("SLOT", slot).replace("BETWEEN", between).replace("END", end)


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
      error(9, 9, "Incomplete type"), error(9, 9, "Incomplete type"), error(9, 9, "Incomplete variable"),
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
)


def crlf(row):
    name, broken, reference, extra = row
    return (name + " in CRLF", broken.replace("\n", "\r\n"), reference.replace("\n", "\r\n"), extra)


# The texts of the first and the last rows again, with every line ending in CR LF.
TABLE = ROWS + (crlf(ROWS[0]), crlf(ROWS[2]), crlf(ROWS[7]), crlf(ROWS[14])) + RECOVERY_ROWS


def unmark(text):
    """The text without its "$N" markers, and the zero-based line and character of each."""
    places, lines = {}, []
    for number, line in enumerate(text.split("\n")):
        while True:
            match = re.search(r"\$(\d)", line)
            if not match:
                break
            places[match.group(1)] = (number, match.start())
            line = line[:match.start()] + line[match.end():]
        lines.append(line)
    return "\n".join(lines), places


def outline(symbols):
    """The outline without the ends of the symbols' ranges: a missing `end` is in no text, so
    the reference's written `end` ends its range later."""
    return [{"name": s["name"], "kind": s["kind"], "detail": s.get("detail"), "start": s["range"]["start"],
             "selection": s["selectionRange"], "children": outline(s.get("children") or [])}
            for s in symbols or []]


def labels(completion):
    items = completion.get("items") if isinstance(completion, dict) else completion
    return None if items is None else [item["label"] for item in items]


class TypedStatements(ProjectSession):

    def type_text(self, text):
        """The typed document becomes `text`; returns the diagnostics last published per URI (none
        when the document holds that text already: nothing is analysed again)."""
        if text == self.text:
            return {}
        self.text = text
        self.version += 1
        published = {}
        for message in self.change_and_reparse(self.server, self.game, self.version, text):
            if message.get("method") == "textDocument/publishDiagnostics":
                published[message["params"]["uri"]] = message["params"]["diagnostics"]
        return published

    def ask(self, method, path, params=None):
        return self.result_of(self.server, method, path, params)

    def at_places(self, path, places):
        answers = {}
        for marker, (line, character) in sorted(places.items()):
            at = {"position": {"line": line, "character": character}}
            answers[marker] = {"completion": labels(self.ask("textDocument/completion", path, at)),
                               "hover": self.ask("textDocument/hover", path, at),
                               "definition": self.ask("textDocument/definition", path, at)}
        return answers

    def answers(self, marked):
        text, places = unmark(marked)
        published = self.type_text(text)
        result = {"diagnostics": {path: published.get(uri_of(path), self.diagnostics[path])
                                  for path in (self.main, self.util, self.game)}}
        self.diagnostics.update(result["diagnostics"])
        for path, marks in ((self.main, self.main_places), (self.util, self.util_places), (self.game, places)):
            result[path] = {"outline": outline(self.ask("textDocument/documentSymbol", path)),
                            "places": self.at_places(path, marks)}
        return result

    def test_a_broken_statement_leaves_every_other_answer_as_its_reference_text_gives_it(self):
        main, self.main_places = unmark(MAIN)
        util, self.util_places = unmark(UTIL)
        valid, _ = unmark(game())
        folder = self.project({"main.k": main, "util.k": util, "game.k": valid})
        self.main, self.util, self.game = (os.path.join(folder, name) for name in ("main.k", "util.k", "game.k"))
        self.server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        self.server.notify("workspace/didChangeConfiguration", {"settings": PLATFORM})
        self.version = 1
        self.text = valid
        self.diagnostics = {self.main: [], self.util: [], self.game: []}
        for path, text in ((self.main, main), (self.util, util), (self.game, valid)):
            self.open_document(self.server, path, text)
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
                def keys(diagnostics):
                    return sorted((d["severity"], d["range"]["start"]["line"], d["range"]["start"]["character"],
                                   d["message"]) for d in diagnostics)
                self.assertEqual(keys(got["diagnostics"][self.game]),
                                 sorted(keys(expected["diagnostics"][self.game]) + extra))
        self.finish(self.server)


if __name__ == "__main__":
    lsp_cases.main(TypedStatements)

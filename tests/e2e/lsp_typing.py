"""The project that the typing sessions type into, as an editor sends it while the user types: a
start file and a file of helpers that use the classes and globals of a third, the document being
typed, all three open; and the answers compared between a typed text and its reference texts
(symbols, completion, hover and definition at marked places, diagnostics)."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_cases import decode_semantic_tokens  # noqa: E402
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


class TypingSession(ProjectSession):
    """A server on the three documents, the typed one holding `game()` (see open_project)."""

    def open_project(self, capabilities=PROGRESS):
        main, self.main_places = unmark(MAIN)
        util, self.util_places = unmark(UTIL)
        valid, _ = unmark(game())
        folder = self.project({"main.k": main, "util.k": util, "game.k": valid})
        self.main, self.util, self.game = (os.path.join(folder, name) for name in ("main.k", "util.k", "game.k"))
        self.server = self.open_session(folder, "main.k", capabilities=capabilities)
        self.server.notify("workspace/didChangeConfiguration", {"settings": PLATFORM})
        self.version = 1
        self.text = valid
        self.diagnostics = {self.main: [], self.util: [], self.game: []}
        for path, text in ((self.main, main), (self.util, util), (self.game, valid)):
            self.open_document(self.server, path, text)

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

    def answers(self, marked, keep=None, tokens=False):
        """The answers once the typed document holds `marked` (without its markers): each
        document's outline and diagnostics, the answers at its markers (the typed one's at those
        whose zero-based line and character `keep` takes, when given) and with `tokens` its
        semantic tokens."""
        text, places = unmark(marked)
        if keep is not None:
            places = {marker: place for marker, place in places.items() if keep(*place)}
        published = self.type_text(text)
        result = {"diagnostics": {path: published.get(uri_of(path), self.diagnostics[path])
                                  for path in (self.main, self.util, self.game)}}
        self.diagnostics.update(result["diagnostics"])
        for path, marks in ((self.main, self.main_places), (self.util, self.util_places), (self.game, places)):
            result[path] = {"outline": outline(self.ask("textDocument/documentSymbol", path)),
                            "places": self.at_places(path, marks)}
            if tokens:
                result[path]["tokens"] = decode_semantic_tokens(
                    self.ask("textDocument/semanticTokens/full", path)["data"])
        return result

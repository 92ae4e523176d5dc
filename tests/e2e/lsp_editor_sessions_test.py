"""Sessions that open and edit documents the way editors do: the start file open while it has a
parse error, a document opened after the analysis has ended, a document emptied and retyped, a
change to a document that is not open, a document closed with a text that is not on disk, ranged
changes past a line's end, requests whose id is not a text or a number, lone surrogate escapes in a
change and a request, blanks typed before names
that reports of the same or another document point to, a file outside the project opened again
after an analysis without it, and random editing. The
server's answers for a document are compared with those of a fresh server started on the text the
editor holds. Every wait is for a message of the server; the clock only guards against a hang."""

import json
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_content_changes  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

PROGRESS = {"window": {"workDoneProgress": True}}
# The document requests whose answers describe what the server holds of a document.
DOCUMENT_REQUESTS = ("textDocument/documentSymbol", "textDocument/semanticTokens/full", "textDocument/foldingRange")

# A start file whose method uses a global of its include.
FILES = project_files("editor_sessions_main")
MAIN, LIB = FILES["main.k"], FILES["lib.k"]


def apply_change(text, start, end, inserted):
    """The text after one ranged change from `start` to `end` (pairs of a line and a character)."""
    return apply_content_changes(text, [{"range": {"start": {"line": start[0], "character": start[1]},
                                                   "end": {"line": end[0], "character": end[1]}},
                                         "text": inserted}])


def ranged(path, start, end, text, version=2):
    return {"textDocument": {"uri": uri_of(path), "version": version},
            "contentChanges": [{"range": {"start": {"line": start[0], "character": start[1]},
                                          "end": {"line": end[0], "character": end[1]}}, "text": text}]}


class EditorSessions(ProjectSession):

    # ---- steps of a session ----

    def pump(self, server, predicate, seen=None):
        """Waits for a message; the server's own requests on the way are answered as an editor
        answers them (a progress token is granted, a refresh acknowledged)."""
        def answering(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return predicate(message)
        return server.wait_for(answering, seen)

    def wait_parsed(self, server, seen=None):
        """Waits for the end of the next reparse's progress."""
        self.pump(server, lambda m: m.get("method") == "$/progress" and m["params"]["value"]["kind"] == "end"
                  and m["params"]["value"].get("message") == "Project parsed", seen)

    def start_editor(self, folder, start="main.k", client_name="Visual Studio Code"):
        """A server on the project whose start file the settings name; its first reparse has not
        necessarily ended when it returns."""
        return self.open_session(folder, start, capabilities=PROGRESS, client_name=client_name)

    def ask(self, server, method, path, seen=None):
        request = server.request(method, {"textDocument": {"uri": uri_of(path)}})
        response = self.pump(server, lambda m: "method" not in m and m.get("id") == request, seen)
        self.assertIn("result", response, f"{method} of {path}")
        return response["result"]

    def answers(self, server, path):
        """What the server holds of a document, as the document requests show it."""
        return {method: self.ask(server, method, path) for method in DOCUMENT_REQUESTS}

    def fresh_answers(self, folder, path, open_texts, start="main.k"):
        """The answers for `path` of a new server on the same project, opened with `open_texts`
        (path to text) before its first analysis ends."""
        server = self.start_editor(folder, start)
        for open_path, text in open_texts.items():
            self.open_document(server, open_path, text)
        self.wait_parsed(server)
        result = self.answers(server, path)
        self.finish(server)
        return result

    def open_in_new_server(self, folder, path, text, opened_after_analysis):
        """A server on the project that opens `path` with `text` before or after its first analysis
        has ended; returns it with the document's diagnostics once that analysis has them (a
        document request waits for the analysis, which publishes before it answers)."""
        server = self.start_editor(folder)
        if opened_after_analysis:
            self.wait_parsed(server)
        self.open_document(server, path, text)
        seen = []
        self.ask(server, "textDocument/documentSymbol", path, seen)
        return server, self.last_diagnostics(seen, path)

    def last_diagnostics(self, seen, path):
        """The diagnostics of the last publication for `path` among the messages seen."""
        published = [m["params"]["diagnostics"] for m in seen
                     if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri_of(path)]
        self.assertTrue(published, f"nothing published for {path}")
        return published[-1]

    def typed(self, changes):
        """A server with the start file open and analysed, and then the ranged changes typed into
        it, each (start, end, text); returns the folder, the start file, the server and the text
        the editor holds."""
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        server = self.start_editor(folder)
        self.open_document(server, main, MAIN)
        self.wait_parsed(server)
        text = MAIN
        for version, (start, end, inserted) in enumerate(changes, 2):
            server.notify("textDocument/didChange", ranged(main, start, end, inserted, version))
            text = apply_change(text, start, end, inserted)
        return folder, main, server, text

    # ---- sessions ----

    def test_each_parse_error_of_the_open_start_file_is_published_once(self):
        cases = (
            ("tokenizer", "int32 a = 1\n/* never closed\n", "Unfinished multiline comment"),
            ("packer", "int32 a = 1\nend\n", None),
            ("message directive", 'int32 a = 1\n#error "stop here"\n', "Custom script error"),
        )
        for name, text, message in cases:
            for opened_after_analysis in (False, True):
                with self.subTest(name, opened_after_analysis=opened_after_analysis):
                    folder = self.project({"main.k": text})
                    main = os.path.join(folder, "main.k")
                    server, diagnostics = self.open_in_new_server(folder, main, text, opened_after_analysis)
                    self.assertEqual(len(diagnostics), 1, diagnostics)
                    if message:
                        self.assertTrue(diagnostics[0]["message"].startswith(message), diagnostics)
                    self.finish(server)

    def test_a_document_opened_after_the_analysis_shows_what_it_shows_when_opened_first(self):
        # Globals before the include, classes derived from an engine class and from each other
        # whose methods use the globals; `missing` is a real error.
        player = ("define stobj Player\n"
                  "    property int32 lives = 3\n"
                  "    method hit(int32 damage) returns int32\n"
                  "        score = score + damage\n"
                  "        loop in points : uint32 i, int32 p\n"
                  "            score += p\n"
                  "        end\n"
                  "        return .lives + missing\n"
                  "    end\n"
                  "end\n"
                  "define Player Hero\n"
                  "    method heal() returns int32\n"
                  "        return score + .lives\n"
                  "    end\n"
                  "end\n")
        starts = {
            "checked top-level code": 'int32 score = 0\nlist[int32] points\n#include "player.k"\n',
            # A literal called like a method: the top-level code cannot be checked at all.
            "abandoned top-level code": 'int32 score = 0\nlist[int32] points\nstring s = ""()\n#include "player.k"\n',
        }
        for name, start in starts.items():
            with self.subTest(name):
                folder = self.project({"main.k": start, "player.k": player})
                path = os.path.join(folder, "player.k")
                shown = {}
                for opened_after_analysis in (False, True):
                    server, shown[opened_after_analysis] = self.open_in_new_server(folder, path, player,
                                                                                   opened_after_analysis)
                    self.finish(server)
                self.assertEqual(shown[True], shown[False])
                self.assertFalse([d for d in shown[True] if "Cannot find variable" in d["message"]
                                  and "missing" not in d["message"]], shown[True])

    def test_an_emptied_and_retyped_document_is_what_the_editor_shows(self):
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        server = self.start_editor(folder)
        self.open_document(server, main, MAIN)
        self.wait_parsed(server)
        # Select all and delete, then type a line.
        lines = MAIN.split("\n")
        server.notify("textDocument/didChange", ranged(main, (0, 0), (len(lines) - 1, 0), "", 2))
        # The empty document is analysed before the typing starts.
        self.assertIsNone(self.ask(server, "textDocument/documentSymbol", main))
        typed = "int32 typed = 1\n"
        text = ""
        for index, char in enumerate(typed):
            server.notify("textDocument/didChange",
                          ranged(main, (0, len(text)), (0, len(text)), char, 3 + index))
            text += char
        self.assertEqual(self.answers(server, main), self.fresh_answers(folder, main, {main: typed}))

    def test_a_change_of_a_document_that_is_not_open_is_dropped(self):
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        lib = os.path.join(folder, "lib.k")
        untitled = os.path.join(folder, "untitled.k")  # no file on disk
        server = self.start_editor(folder)
        self.wait_parsed(server)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(lib), "version": 2},
                                                 "contentChanges": [{"text": "int32 other = 2\n"}]})
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 2},
                                                 "contentChanges": [{"text": "int32 replaced = 2\n"}]})
        server.notify("textDocument/didChange", ranged(untitled, (0, 0), (0, 0), "x"))
        # The editor opens the start file and edits it, which takes a reparse.
        self.open_document(server, main, MAIN)
        edited = apply_change(MAIN, (2, 0), (2, 0), "int32 more = 4\n")
        server.notify("textDocument/didChange", ranged(main, (2, 0), (2, 0), "int32 more = 4\n"))
        seen = []
        self.wait_parsed(server, seen)
        self.assertEqual([m for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                          and m["params"]["uri"] == uri_of(untitled)], [])
        self.assertEqual(self.answers(server, main), self.fresh_answers(folder, main, {main: edited}))
        self.assertEqual(self.answers(server, lib), self.fresh_answers(folder, lib, {main: edited}))

    def test_a_document_closed_with_a_text_not_on_disk_leaves_the_analysis(self):
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        lib = os.path.join(folder, "lib.k")
        # A restored buffer: not what is on disk, and with an error.
        restored = "int32 width = 640\nmethod shrink()\n    width = missing\nend\n"
        for opened_after_analysis in (False, True):
            with self.subTest(opened_after_analysis=opened_after_analysis):
                server, diagnostics = self.open_in_new_server(folder, lib, restored, opened_after_analysis)
                self.assertNotEqual(diagnostics, [])
                server.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(lib)}})
                seen = []
                self.wait_parsed(server, seen)
                self.assertEqual(self.last_diagnostics(seen, lib), [])
                self.assertEqual(self.answers(server, lib), self.fresh_answers(folder, lib, {}))
                self.assertEqual(self.answers(server, main), self.fresh_answers(folder, main, {}))
                self.finish(server)

    def test_a_position_past_the_end_of_its_line_stands_for_the_line_end(self):
        folder, main, server, text = self.typed((
            ((1, 200), (1, 300), "0"),       # appends to "int32 speed = 3"
            ((4, 9), (4, 999), " = 1"),      # cuts the line's rest, never its line break
            ((40, 0), (41, 0), "// end\n")))  # below the last line: at the end
        self.assertEqual(text.split("\n")[1:5], ["int32 speed = 30", "", "method move(int32 steps)", "    int32 = 1"])
        self.assertEqual(self.answers(server, main), self.fresh_answers(folder, main, {main: text}))

    def test_a_request_whose_id_is_no_text_or_number_is_refused_and_changes_nothing(self):
        bad_ids = (True, None, {}, [])
        folder = self.project(FILES)
        main = os.path.join(folder, "main.k")
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        # Before "initialize": the server stays new, so "initialize" still works afterwards.
        for bad in bad_ids:
            server.send({"jsonrpc": "2.0", "id": bad, "method": "initialize",
                         "params": lsp_cases.initialize_params()})
            answer = server.wait_for(lambda m: "method" not in m)
            self.assertEqual((answer["id"], answer["error"]["code"]), (None, -32600), bad)
        self.assertIn("result", self.initialize(server))
        self.finish(server)

        server = self.start_editor(folder)
        self.open_document(server, main, MAIN)
        self.wait_parsed(server)
        for bad in bad_ids:
            server.send({"jsonrpc": "2.0", "id": bad, "method": "shutdown"})
            answer = self.pump(server, lambda m: "method" not in m)
            self.assertEqual((answer["id"], answer["error"]["code"]), (None, -32600), bad)
        # Still running: requests are answered and edits analysed.
        server.notify("textDocument/didChange", ranged(main, (2, 0), (2, 0), "int32 more = 4\n"))
        symbols = self.ask(server, "textDocument/documentSymbol", main)
        self.assertIn("more", [symbol["name"] for symbol in symbols])
        self.assertIsNone(server.response(server.request("shutdown"))["result"])
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)

    def test_lone_surrogate_escapes_in_changes_and_requests_read_as_the_replacement_character(self):
        # A string that holds a lone surrogate is written with its escape ("\ud800") by
        # JavaScript's JSON.stringify, and by the client's json module alike. A lone high
        # surrogate, one before a character that is no low surrogate, a lone low one and a pair;
        # then a name typed behind them, which the editor places by UTF-16 units.
        folder, main, server, text = self.typed((
            ((2, 0), (2, 0), "int32 more = 4 // \ud800 \udbff! \udc00 \U0001F600\n"),
            ((2, 25), (2, 25), "more")))
        self.assertIn("more", [symbol["name"] for symbol in self.ask(server, "textDocument/documentSymbol", main)])
        # "speed" in "    int32 total = steps * speed", a line down since the change.
        hover = server.request("textDocument/hover", {"textDocument": {"uri": uri_of(main)},
                                                      "position": {"line": 5, "character": 26},
                                                      "workDoneToken": "\udc00 \ud800"})
        answer = self.pump(server, lambda m: "method" not in m and m.get("id") == hover)
        self.assertIn("speed", answer["result"]["contents"]["value"])
        replaced = text.replace("\ud800", "\ufffd").replace("\udbff", "\ufffd").replace("\udc00", "\ufffd")
        self.assertEqual(replaced.split("\n")[2], "int32 more = 4 // \ufffd \ufffd! \ufffd more\U0001F600")
        self.assertEqual(self.answers(server, main), self.fresh_answers(folder, main, {main: replaced}))

    def test_a_method_inside_an_instance_block_is_a_method_of_the_instance(self):
        text = ("define baseobj Thing\n"
                "    property int32 size = 1\n"
                "end\n"
                "instance Thing t\n"
                "    .size = 3\n"
                "    method poke() returns int32\n"
                "        return .size\n"
                "    end\n"
                "end\n"
                "int32 n = t.poke()\n"        # 9: callable through the instance
                "int32 m = t.nothing()\n")    # 10: the code after the instance is still checked
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.start_editor(folder)
        self.open_document(server, main, text)
        seen = []
        self.wait_parsed(server, seen)
        # The engine's classes are not declared yet, so deriving from one is refused; nothing
        # else may be reported but the call of a method the instance lacks.
        reported = [(d["range"]["start"]["line"], d["message"]) for d in self.last_diagnostics(seen, main)
                    if "sealed type" not in d["message"]]
        self.assertEqual(reported, [(10, "Cannot find method 'nothing'")])

    def test_edits_hovers_and_opens_while_a_reparse_runs(self):
        # A project large enough that its reparse takes a while: the messages below reach the
        # server's reader while the parse and resolution tasks run on the pool.
        files = {"main.k": "".join(f'#include "part{i}.k"\n' for i in range(12)) + MAIN.split("\n", 1)[1]}
        for i in range(12):
            files[f"part{i}.k"] = "".join(
                f"int32 value{i}_{j} = {j}\nmethod step{i}_{j}(int32 by)\n    value{i}_{j} = value{i}_{j} + by\nend\n"
                for j in range(60))
        files["lib.k"] = LIB
        folder = self.project(files)
        main = os.path.join(folder, "main.k")
        part = os.path.join(folder, "part3.k")
        server = self.start_editor(folder)
        create = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        self.answer(server, create)  # the reparse starts
        self.open_document(server, main, files["main.k"])
        text = files["main.k"]
        requests = []
        for version in range(2, 12):
            line = text.count("\n") - 1
            server.notify("textDocument/didChange", ranged(main, (line, 0), (line, 0), f"int32 extra{version} = 1\n",
                                                          version))
            text = apply_change(text, (line, 0), (line, 0), f"int32 extra{version} = 1\n")
            requests.append(server.request("textDocument/hover", {"textDocument": {"uri": uri_of(main)},
                                                                  "position": {"line": 1, "character": 6}}))
            requests.append(server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(main)}}))
            if version == 6:
                self.open_document(server, part, files["part3.k"])
        # Every request is answered once (a document request may be dropped by a later edit), and
        # the final analysis is the one a fresh server makes of the same texts.
        answered = []

        def all_answered(message):
            if "method" not in message:
                answered.append(message["id"])
            return sorted(answered) == sorted(requests)
        self.pump(server, all_answered)
        self.assertEqual(sorted(answered), sorted(requests))
        self.assertEqual(self.answers(server, main),
                         self.fresh_answers(folder, main, {main: text, part: files["part3.k"]}))

    def analysed(self, folder, texts, seen=None):
        """A server on the project with `texts` (path to text) open, once their analysis has
        ended (its diagnostics are published before its progress ends)."""
        server = self.start_editor(folder)
        for path, text in texts.items():
            self.open_document(server, path, text)
        self.wait_parsed(server, seen)
        return server

    def type_blanks(self, server, texts, path, at):
        """Types three blanks at `at` of the open document `path`, which the server applies in
        place; returns the messages up to the answer of a later request."""
        server.notify("textDocument/didChange", ranged(path, at, at, "   "))
        texts[path] = apply_change(texts[path], at, at, "   ")
        seen = []
        self.ask(server, "textDocument/documentSymbol", path, seen)
        self.assertFalse([m for m in seen if m.get("method") == "window/workDoneProgress/create"],
                         "blanks take no reparse")
        return seen

    def position_answers(self, server, path, positions):
        """The answers of the requests that read one position of a document, at each position."""
        result = {}
        for line, character in positions:
            at = {"textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}
            for method, params in (("textDocument/hover", at),
                                   ("textDocument/definition", at),
                                   ("textDocument/documentHighlight", at),
                                   ("textDocument/references", dict(at, context={"includeDeclaration": True}))):
                request = server.request(method, params)
                response = self.pump(server, lambda m: "method" not in m and m.get("id") == request)
                self.assertIn("result", response, f"{method} at {line}:{character} of {path}")
                result[(method, line, character)] = response["result"]
        return result

    def test_blanks_typed_in_any_statement_move_what_follows_on_its_line(self):
        # An included file's top-level statements run in the start file's `___main`, and a class
        # body's statements in its constructor: blanks typed there, and blanks typed in the start
        # file on a line that the included file's statements share, answer as a fresh server does.
        files = {"main.k": '#include "lib.k"\nint32 start = shared\n',
                 "lib.k": ("int32 shared = 2\n"
                           "int32 twice = shared + shared\n"
                           "define stobj Counter\n"
                           "    property int32 count = shared\n"
                           "end\n"
                           "method bump()\n"
                           "    shared = shared + 1\n"
                           "end\n")}
        # The edited file, where the blanks go, and the positions (in the edited texts) asked for.
        cases = (
            ("declaration of an included global", "lib.k", (0, 6), {"lib.k": ((0, 9), (1, 17), (6, 4))}),
            ("use in an included statement", "lib.k", (1, 14), {"lib.k": ((1, 17), (1, 26), (0, 6))}),
            ("class body of an included file", "lib.k", (3, 19), {"lib.k": ((3, 23), (3, 30))}),
            ("start file line shared with included statements", "main.k", (1, 6),
             {"main.k": ((1, 9), (1, 17)), "lib.k": ((1, 6), (1, 14), (1, 23))}),
        )
        for name, edited, at, positions in cases:
            with self.subTest(name):
                folder = self.project(files)
                paths = {file: os.path.join(folder, file) for file in files}
                texts = {paths[file]: text for file, text in files.items()}
                server = self.analysed(folder, texts)
                seen = self.type_blanks(server, texts, paths[edited], at)
                fresh_seen = []
                fresh = self.analysed(folder, texts, fresh_seen)
                self.assertEqual(self.last_diagnostics(seen, paths[edited]),
                                 self.last_diagnostics(fresh_seen, paths[edited]))
                for file, asked in positions.items():
                    self.assertEqual(self.ask(server, "textDocument/semanticTokens/full", paths[file]),
                                     self.ask(fresh, "textDocument/semanticTokens/full", paths[file]), file)
                    self.assertEqual(self.position_answers(server, paths[file], asked),
                                     self.position_answers(fresh, paths[file], asked), file)
                self.finish(fresh)
                self.finish(server)

    def test_blanks_typed_before_a_suggested_name_move_the_suggestion(self):
        # The misspelt `totl` is reported with "did you mean: 'total'?" at the declaration of
        # `total`, one line above the report; the blanks move the declaration, not the report.
        text = "method move(int32 steps)\n    int32 total = steps\n    totl = 1\nend\n"
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        texts = {main: text}
        seen = []
        server = self.analysed(folder, texts, seen)
        before = self.last_diagnostics(seen, main)
        related = [entry for d in before for entry in d.get("relatedInformation", [])
                   if "did you mean" in entry["message"]]
        self.assertEqual([entry["location"]["range"]["start"] for entry in related], [{"line": 1, "character": 10}],
                         before)
        published = self.last_diagnostics(self.type_blanks(server, texts, main, (1, 10)), main)
        fresh_seen = []
        self.analysed(folder, texts, fresh_seen)
        self.assertEqual(published, self.last_diagnostics(fresh_seen, main))
        self.assertNotEqual(published, before)

    def test_blanks_typed_before_a_name_that_another_document_suggests_move_its_note(self):
        # The misspelt `totl` of main.k is reported with "did you mean: 'total'?" at the declaration
        # in lib.k: blanks typed there move the note of main.k's report, which is published again.
        files = {"main.k": '#include "lib.k"\nmethod move()\n    totl = 1\nend\n', "lib.k": "int32 total = 2\n"}
        folder = self.project(files)
        paths = {file: os.path.join(folder, file) for file in files}
        texts = {paths[file]: text for file, text in files.items()}
        seen = []
        server = self.analysed(folder, texts, seen)
        before = self.last_diagnostics(seen, paths["main.k"])
        notes = [entry["location"] for d in before for entry in d.get("relatedInformation", [])
                 if "did you mean" in entry["message"]]
        self.assertEqual(notes, [{"uri": uri_of(paths["lib.k"]),
                                  "range": {"start": {"line": 0, "character": 6}, "end": {"line": 0, "character": 6}}}],
                         before)
        published = self.last_diagnostics(self.type_blanks(server, texts, paths["lib.k"], (0, 6)), paths["main.k"])
        fresh_seen = []
        self.finish(self.analysed(folder, texts, fresh_seen))
        self.assertEqual(published, self.last_diagnostics(fresh_seen, paths["main.k"]))
        self.assertNotEqual(published, before)
        self.finish(server)

    def test_blanks_typed_where_a_string_or_a_comment_goes_on_are_the_tokens(self):
        # Blanks typed at the start of a line that a string or a block comment of a line above
        # goes on in, ranged (a Tab over a header comment as Visual Studio Code sends it: one
        # insertion per line, the last first) or as the whole text; then a blank typed between
        # two tokens further down, which is taken in place. Each time the formatting answer, the
        # folding, the semantic tokens and the symbols are a fresh server's: the blanks stay in
        # the string's value and in the comment.
        header = "/*\nThe header\n*/\nint32 score = 0\nmethod add()\n    score += 1\nend\n"
        cases = (
            ("string", 'string s = "one\ntwo"\nint32 n = 1\nmethod m()\n    n += 1\nend\n', [(1, "  ")], (2, 5)),
            ("header comment", header, [(2, "\t"), (1, "\t"), (0, "\t")], (3, 5)),
            ("block comment", "/* c\nd */\nint32 n = 1\nmethod m()\n    n += 1\nend\n", [(1, " ")], (2, 5)),
        )
        format_options = {"tabSize": 4, "insertSpaces": True}

        def shown(server, path):
            result = self.answers(server, path)
            request = server.request("textDocument/formatting", {"textDocument": {"uri": uri_of(path)},
                                                                 "options": format_options})
            response = self.pump(server, lambda m: "method" not in m and m.get("id") == request)
            result["formatting"] = response["result"]
            return result

        for name, text, typed, later in cases:
            for form in ("ranged", "whole"):
                with self.subTest(name, form=form):
                    folder = self.project({"main.k": text})
                    main = os.path.join(folder, "main.k")
                    server = self.analysed(folder, {main: text})
                    changes = [{"range": {"start": {"line": line, "character": 0},
                                          "end": {"line": line, "character": 0}}, "text": blanks}
                               for line, blanks in typed]
                    edited = apply_content_changes(text, changes)
                    if form == "whole":
                        changes = [{"text": edited}]
                    server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 2},
                                                             "contentChanges": changes})
                    fresh = self.analysed(folder, {main: edited})
                    self.assertEqual(shown(server, main), shown(fresh, main))
                    self.finish(fresh)
                    server.notify("textDocument/didChange", ranged(main, later, later, " ", 3))
                    edited = apply_change(edited, later, later, " ")
                    fresh = self.analysed(folder, {main: edited})
                    self.assertEqual(shown(server, main), shown(fresh, main))
                    self.finish(fresh)
                    self.finish(server)

    def test_blanks_and_empty_lines_taken_in_place_answer_like_a_fresh_server(self):
        # Notifications of ranged changes (each list from the last change to the first, as Visual
        # Studio Code sends them) that put blanks, empty lines and lines of blanks in several
        # places of the document, or take them away, with line feeds or with the carriage returns
        # that Visual Studio Code keeps: after each one, every answer (diagnostics with their
        # notes, symbols, semantic tokens, folding, hover, definition, highlights, references)
        # is a fresh server's on the same text. The instance with a method of its own is a class
        # whose name the reports give.
        text = ("define baseobj Thing\n"
                "    property int32 size = 1\n"
                "end\n"
                "\n"
                "int32 speed = 3\n"
                "instance Thing t\n"
                "    .size = speed\n"
                "    method poke() returns int32\n"
                "        return .size\n"
                "    end\n"
                "end\n"
                "method move(int32 steps)\n"
                "    int32 total = steps * speed\n"
                "    int32 m = t.nothing() + total\n"
                "end\n")
        names = ("speed", "size", "total", "steps", "poke", "Thing", "nothing", "t")
        br = "\n"  # replaced by the case's line break
        cases = (
            ("an empty line above the instance", [[((5, 0), (5, 0), br)]]),
            ("empty lines above the instance put in and taken away", [[((5, 0), (5, 0), br + br)],
                                                                      [((5, 0), (7, 0), "")]]),
            ("the empty line above the instance taken away", [[((3, 0), (4, 0), "")]]),
            ("blanks in several places", [[((13, 13), (13, 13), "  "), ((12, 10), (12, 10), " "),
                                           ((4, 5), (4, 5), "   "), ((1, 4), (1, 4), "\t")]]),
            ("empty lines and lines of blanks in several places below the instance",
             [[((14, 0), (14, 0), "  " + br), ((12, 0), (12, 0), br), ((11, 24), (11, 24), br + "    ")]]),
            ("blanks and lines in several places, above and below the instance",
             [[((13, 4), (13, 4), " "), ((11, 0), (11, 0), "\t" + br), ((3, 0), (3, 0), br),
               ((0, 6), (0, 6), " ")],
              [((12, 0), (13, 0), ""), ((1, 0), (1, 4), "  ")]]),
        )

        def places(edited):
            """The start of each of the names in the text."""
            found = []
            for line, content in enumerate(edited.split("\n")):
                for name in names:
                    for match in re.finditer(r"\b%s\b" % name, content):
                        found.append((line, match.start()))
            return sorted(set(found))

        def shown(server, path, edited, seen):
            result = {method: self.ask(server, method, path, seen) for method in DOCUMENT_REQUESTS}
            result["diagnostics"] = self.last_diagnostics(seen, path)
            result["positions"] = self.position_answers(server, path, places(edited))
            return result

        for line_break in ("\n", "\r\n"):
            for name, notifications in cases:
                with self.subTest(name, line_break=repr(line_break)):
                    folder = self.project({"main.k": text})
                    main = os.path.join(folder, "main.k")
                    edited = text.replace("\n", line_break)
                    seen = []
                    server = self.analysed(folder, {main: edited}, seen)
                    self.assertIn("___Thing___main_k_6___0",
                                  json.dumps(self.last_diagnostics(seen, main)), "the instance's class is reported")
                    for version, changes in enumerate(notifications, 2):
                        content_changes = [{"range": {"start": {"line": start[0], "character": start[1]},
                                                      "end": {"line": end[0], "character": end[1]}},
                                            "text": inserted.replace("\n", line_break)}
                                           for start, end, inserted in changes]
                        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main),
                                                                                  "version": version},
                                                                 "contentChanges": content_changes})
                        edited = apply_content_changes(edited, content_changes)
                        fresh_seen = []
                        fresh = self.analysed(folder, {main: edited}, fresh_seen)
                        self.assertEqual(shown(server, main, edited, seen), shown(fresh, main, edited, fresh_seen),
                                         f"after notification {version - 1} of:\n{edited}")
                        self.finish(fresh)
                    self.finish(server)

    def test_a_document_that_no_parse_reached_is_analysed_when_opened(self):
        # other.k is no file of the project: it is analysed while open. Closed unchanged, it
        # leaves the next analysis; opened again as it is on disk, it is analysed again.
        other_text = "method stray()\n    int32 v = (1\nend\n"
        folder = self.project(dict(FILES, **{"other.k": other_text}))
        main = os.path.join(folder, "main.k")
        other = os.path.join(folder, "other.k")
        server = self.start_editor(folder)
        self.open_document(server, main, MAIN)
        self.open_document(server, other, other_text)
        self.wait_parsed(server)
        server.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(other)}})
        edited = apply_change(MAIN, (0, 0), (0, 0), "int32 more = 4\n")
        server.notify("textDocument/didChange", ranged(main, (0, 0), (0, 0), "int32 more = 4\n"))
        self.wait_parsed(server)
        self.open_document(server, other, other_text)
        seen = []
        shown = {method: self.ask(server, method, other, seen) for method in DOCUMENT_REQUESTS}
        fresh_seen = []
        fresh = self.analysed(folder, {main: edited, other: other_text}, fresh_seen)
        expected = self.last_diagnostics(fresh_seen, other)
        self.assertNotEqual(expected, [])
        self.assertEqual(self.last_diagnostics(seen, other), expected)
        self.assertEqual(shown, self.answers(fresh, other))
        self.finish(fresh)
        self.finish(server)

    def test_random_edits_answer_like_a_fresh_server(self):
        snippets = ("", "a", "x1", " ", "\t", "\n", '"', "(", "end\n", "\U0001F600", "\u00e9", "int32 v = 1\n",
                    "method m()\n", "/*", "*/", "// note\n", "if v > 1\n", "speed")
        # Typed key by key from a line's start, and stopped anywhere: an editor that closes no
        # quotes sends every text on the way.
        typed_literals = 0
        literals = ('string s = "one \\"two\\" \\u00e9\\n"\n', "int32 q = 'a'\n", "/* a note\nover lines */\n",
                    "int32 h = 0x1F + 0b101 + 012\n", "real32 r = 1.5e-3\n", 'string v = "one\ntwo"\n')
        for seed in (7, 11):
            with self.subTest(seed=seed):
                generator = random.Random(seed)
                folder = self.project(FILES)
                paths = {name: os.path.join(folder, name) for name in ("main.k", "lib.k")}
                disk = {paths["main.k"]: MAIN, paths["lib.k"]: LIB}
                texts = {}  # the documents the editor has open
                server = self.start_editor(folder)
                self.open_document(server, paths["main.k"], MAIN)
                texts[paths["main.k"]] = MAIN
                self.wait_parsed(server)
                version = 1
                for step in range(8):
                    path = paths[generator.choice(("main.k", "lib.k"))]
                    version += 1
                    if path not in texts:
                        restored = generator.random() < 0.5
                        texts[path] = (generator.choice(snippets) + disk[path]) if restored else disk[path]
                        self.open_document(server, path, texts[path])
                    elif generator.random() < 0.15:
                        server.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(path)}})
                        del texts[path]
                    elif generator.random() < 0.4:
                        typed_literals += 1
                        literal = generator.choice(literals)
                        line = generator.randrange(texts[path].count("\n") + 1)
                        at = (line, 0)
                        for key in literal[:generator.randrange(1, len(literal) + 1)]:
                            server.notify("textDocument/didChange", ranged(path, at, at, key, version))
                            texts[path] = apply_change(texts[path], at, at, key)
                            at = (at[0] + 1, 0) if key == "\n" else (at[0], at[1] + 1)
                            version += 1
                    else:
                        text = texts[path]
                        lines = text.split("\n")
                        positions = []
                        for _ in range(2):
                            # A character's start (never inside a surrogate pair), now and then past
                            # the line's end or below the last line.
                            line = generator.randrange(len(lines) + 1)
                            content = lines[line] if line < len(lines) else ""
                            before = content[:generator.randrange(len(content) + 1)]
                            character = len(before.encode("utf-16-le")) // 2
                            if generator.random() < 0.15:
                                character += len(content.encode("utf-16-le")) // 2 + 1
                            positions.append((line, character))
                        start, end = sorted(positions)
                        inserted = "".join(generator.choice(snippets) for _ in range(generator.randrange(1, 3)))
                        server.notify("textDocument/didChange", ranged(path, start, end, inserted, version))
                        texts[path] = apply_change(text, start, end, inserted)
                    # Open documents only: a closed one keeps what it was last resolved with.
                    for checked in sorted(texts):
                        self.assertEqual(self.answers(server, checked),
                                         self.fresh_answers(folder, checked, dict(texts)),
                                         f"step {step}, {checked}; open texts: {texts!r}")
                self.finish(server)
        self.assertGreater(typed_literals, 1)


if __name__ == "__main__":
    lsp_cases.main(EditorSessions)

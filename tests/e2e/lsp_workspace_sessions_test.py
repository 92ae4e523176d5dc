"""Random workspace sessions: one long-lived server taken through text edits, documents closed,
opened and reopened, the workspace commands with every answer an editor may give to the
server's requests (progress tokens, workspace edits, the question that counts the fixes),
settings changes (the start file by name, path or URI; the simulated platform and compiler),
workspace folder changes and cancelled requests. After every step the server is let settle
(every request it sends answered, or left unanswered on purpose); then every workspace edit of
the step must be the one a fresh server makes from the same texts and settings, and what the
server holds of each open document (the diagnostics last published, the document symbols,
semantic tokens and folding ranges) must be what a fresh server started on the same texts and
settings holds. The seeds are fixed; a failure names the seed, the steps and the open texts."""

import collections
import copy
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import initialize_params  # noqa: E402
from lsp_edits import apply_content_changes, apply_text_edits, offset_of  # noqa: E402
from lsp_editor_sessions_test import DOCUMENT_REQUESTS  # noqa: E402
from lsp_project import SETTINGS_CAPABILITIES, ProjectSession, project_files, uri_of, with_capabilities  # noqa: E402
from lsp_workspace_commands_test import Editor  # noqa: E402

# main.k is the start file and includes lib.k; other.k is in the folder but in no parse until a
# setting names it or an edit includes it.
FILES = project_files("workspace_sessions_main")
NAMES = ("main.k", "lib.k", "other.k")

# The sessions' seeds, chosen so that together they take every path that PATHS names, and the
# steps of each. A command's token left unanswered (which the server waits for a few seconds)
# is in none of them, to keep the test fast; other seeds take that path too. Seed 7 types while
# the token of "autoformatAll" is awaited: the edit must come from the typed text. Seed 3020 names
# the start file the project already has, by its bare name, before "autoformatAll" over every
# file of the project: the command must still walk them all. Seed 2224 opens and closes main.k
# before "applyAllCodeActions" over every file: the fixes inside its bodies must be those of a
# fresh server, which has never had them resolved for an open document.
SEEDS = (7, 28, 34, 97, 122, 225, 2224, 3020)
STEPS = 12
PATHS = ("with work-done progress", "without work-done progress",
         "blanks inside a line", "open", "open changed", "close", "reopen same", "reopen from disk", "reopen changed",
         "command token accept", "command token deny", "command token error", "command token late",
         "typed before a command token's answer",
         "edit true", "edit false", "edit error", "edit never", "edit of a closed document",
         "count shown", "question Enough", "question Continue", "question dismiss", "question never",
         "root by name", "root by path", "root by uri", "workspace folders",
         "cancelled request answered", "cancelled request refused")
# Each seed's session is a case of its own; together they take every path of PATHS, each seed
# those named here (every path is some seed's), whatever the machine's timing. A request
# cancelled right after it was sent is answered or refused as the server happens to stand when
# the cancel comes: those two paths are no seed's, and every session that cancels takes one.
SEED_PATHS = {
    7: ("with work-done progress", "blanks inside a line", "command token accept", "command token deny",
        "command token error", "command token late", "typed before a command token's answer", "edit true",
        "edit false", "edit error", "question Enough"),
    28: ("without work-done progress", "reopen same", "reopen from disk", "reopen changed", "count shown",
         "question Continue", "root by name"),
    34: ("open", "close", "root by path", "root by uri", "workspace folders"),
    97: ("open changed", "edit of a closed document"),
    122: ("edit never",),
    225: ("question dismiss", "question never"),
    2224: ("close", "edit of a closed document"),
    3020: ("root by name",),
}
TIMED_PATHS = ("cancelled request answered", "cancelled request refused")

EDITS = {"workspace": {"applyEdit": True}}
PROGRESS = {"workspace": {"applyEdit": True}, "window": {"workDoneProgress": True}}

CANCELLED = -32800

# What is typed: blanks (which the server applies in place when typed inside a line), line breaks,
# the project's names and a misspelling of one, statements, quick-fixable code and characters
# outside the basic plane; now and then what opens a block, a string or a comment, or a
# directive, which the parse reports until something closes it.
TYPED = ("", " ", "   ", "\t", "\n", "\n\n", "x", "width", "widht", "speed", "total", "margin", "int32 v = 1\n",
         "end\n", "++total\n", "length(name)", "pi", "// note\n", "\u00e9", "\U0001F600", "\u4e2d")
OPENING = ("method m()\n", "if total > 1\n", '#include "other.k"\n', "#if #mobile\n", "#end\n", '"', "(", "/*",
           "*/")
PLATFORMS = ("win32", "osx", "ios", "android", "")
COMPILERS = ("JIT", "AOT")


def snippet(generator):
    return generator.choice(OPENING if generator.random() < 0.1 else TYPED)


def position(line, character):
    return {"line": line, "character": character}


def inside_a_pair(text, where):
    """Whether a protocol position falls between the two halves of a character outside the basic
    plane, where no editor can place it."""
    lines = text.split("\n")
    if where["line"] >= len(lines):
        return False
    units = 0
    for char in lines[where["line"]]:
        if units >= where["character"]:
            return False
        units += 2 if ord(char) > 0xFFFF else 1
        if units > where["character"]:
            return True
    return False


def changes_of_edits(text, edits):
    """A workspace edit's list for one document as the content changes an editor sends once it
    has applied it: one change per edit, from the last in the text to the first (at one start
    the one listed last first), so that each range still holds where it was meant."""
    order = sorted(range(len(edits)), key=lambda i: (offset_of(text, edits[i]["range"]["start"]), i), reverse=True)
    return [{"range": edits[i]["range"], "text": edits[i]["newText"]} for i in order]


def differences(view, fresh):
    """The parts of two views that differ, each as both servers hold it."""
    lines = []
    for uri in sorted(set(view) | set(fresh)):
        mine, theirs = view.get(uri, {}), fresh.get(uri, {})
        for part in sorted(set(mine) | set(theirs)):
            if mine.get(part) != theirs.get(part):
                lines.append(f"{os.path.basename(uri)} {part}:\n  long-lived: {mine.get(part)!r}\n"
                             f"  fresh:      {theirs.get(part)!r}")
    return "\n".join(lines)


class ScriptedEditor(Editor):
    """The editor of a session: its copies of the open documents, and answers to the server's
    requests drawn from `answers` (a random.Random; None answers everything as a willing editor
    does). `reparse_tokens` answers the tokens of reparses ("accept", "deny", "error", or "hold":
    kept in `held` until released). Requests left unanswered on purpose are kept in `left`."""

    def __init__(self, test, server, settings):
        super().__init__(test, server)
        self.settings = settings
        self.answers = None
        self.reparse_tokens = "accept"
        # A command's token may be left unanswered once in a session.
        self.command_tokens = (("accept", 3), ("deny", 1), ("error", 1), ("late", 2), ("never", 1))
        self.held = []
        self.left = []
        # Command runs whose token is left unanswered: their end (the edit, or for a run with
        # nothing to change the command's answer or the count of fixes) is still to come.
        self.awaited = 0
        self.asked = 0  # the server's requests so far
        self.runs = 0  # the questions of "applyAllCodeActions" in the current step
        self.tally = collections.Counter()  # the paths the session took
        self.command = None  # the params of the command sent last
        self.made = None  # when a list: each edit request with the command, texts and settings it was made from

    def draw(self, options):
        """One of the options (pairs of an answer and its weight); the first for a willing editor."""
        if self.answers is None:
            return options[0][0]
        return self.answers.choices([option for option, _ in options], [weight for _, weight in options])[0]

    def next_message(self):
        message = super().next_message()
        if message is not None and message.get("method") == "window/showMessage" \
                and message["params"]["message"].startswith("Magic auto-fixes applied"):
            # The count of a run whose fixes none overlapped: it asks nothing. It ends a run of
            # the fixes, also one that had nothing to send.
            self.test.assertNotIn("skipped", message["params"]["message"])
            self.awaited = max(0, self.awaited - 1)
            self.tally["count shown"] += 1
        return message

    def _answer(self, message):
        self.asked += 1
        method, server = message["method"], self.server
        if method == "window/workDoneProgress/create":
            token = message["params"]["token"]
            if token.startswith("parsing"):
                how = self.reparse_tokens
            else:
                how = self.draw(self.command_tokens)
                self.tally["command token " + how] += 1
                if how == "never":
                    # Once: the server waits a few seconds before it runs the command without progress.
                    self.command_tokens = tuple(option for option in self.command_tokens if option[0] != "never")
                    self.left.append(message)
                    self.awaited += 1
                    return
            if how in ("hold", "late"):
                self.held.append(message)
            elif how == "accept":
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})
            else:
                code = -32800 if how == "deny" else -32603
                server.send({"jsonrpc": "2.0", "id": message["id"], "error": {"code": code, "message": how}})
        elif method == "workspace/applyEdit":
            self.awaited = max(0, self.awaited - 1)
            if self.made is not None:
                # The server made the edit after it had read every change sent so far.
                self.made.append((self.command, dict(self.texts), copy.deepcopy(self.settings),
                                  message["params"]["edit"]))
            how = self.draw((("true", 4), ("false", 1), ("error", 1), ("never", 1)))
            self.tally["edit " + how + ("" if any(message["params"]["edit"]["changes"].values()) else " (empty)")] += 1
            if how == "true":
                self.apply_workspace_edit(message["params"]["edit"])
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": {"applied": True}})
            elif how == "false":
                server.send({"jsonrpc": "2.0", "id": message["id"],
                             "result": {"applied": False, "failureReason": "read-only"}})
            elif how == "error":
                server.send({"jsonrpc": "2.0", "id": message["id"], "error": {"code": -32603, "message": "failed"}})
            else:
                self.left.append(message)
        elif method == "window/showMessageRequest":
            # Only a count that tells of skipped fixes asks whether to go on.
            self.test.assertIn("\nskipped: ", message["params"]["message"])
            if message["params"]["message"].startswith("Magic auto-fixes applied"):
                # The count ends a run of the fixes.
                self.awaited = max(0, self.awaited - 1)
            titles = [action["title"] for action in message["params"].get("actions", [])]
            self.runs += 1
            if self.runs >= 3:
                titles = [title for title in titles if title != "Continue"]
            how = self.draw([(title, 2) for title in titles] + [("dismiss", 1), ("never", 1)])
            self.tally["question " + how] += 1
            if how == "never":
                self.left.append(message)
            else:
                # Closing the message without a choice answers null.
                result = None if how == "dismiss" else {"title": how}
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": result})
                if how == "Continue":
                    # Another run of the fixes, whose end (its edit, or the count) is still to
                    # come: the server may answer what the editor asks meanwhile first.
                    self.awaited += 1
        elif method == "workspace/configuration":
            server.send({"jsonrpc": "2.0", "id": message["id"],
                         "result": [self.settings for _ in message["params"]["items"]]})
        else:
            server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def close(self, uri):
        del self.texts[uri]
        del self.versions[uri]
        self.server.notify("textDocument/didClose", {"textDocument": {"uri": uri}})

    def change(self, uri, changes):
        self.versions[uri] += 1
        self.server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": self.versions[uri]}, "contentChanges": changes})
        self.texts[uri] = apply_content_changes(self.texts[uri], changes)

    def apply_workspace_edit(self, edit):
        """Applies the edit to the editor's copies and tells the server, as editors do: a document
        that is not open is opened from its file first; a document without edits stays as it is."""
        for uri, edits in edit["changes"].items():
            if not edits:
                continue
            if uri not in self.texts:
                self.tally["edit of a closed document"] += 1
                self.test.assertTrue(uri.startswith("file://"), uri)
                with open(uri[len("file://"):], encoding="utf-8", newline="") as f:
                    self.open(uri, f.read())
            # The protocol's rule, strictly: a list that breaks it fails the session.
            expected = apply_text_edits(self.texts[uri], edits)
            for text_edit in edits:
                for end in ("start", "end"):
                    self.test.assertFalse(inside_a_pair(self.texts[uri], text_edit["range"][end]),
                                          f"an edit of {uri} inside a character: {text_edit!r}\n{self.texts[uri]!r}")
            self.change(uri, changes_of_edits(self.texts[uri], edits))
            self.test.assertEqual(self.texts[uri], expected, f"the edit of {uri} sent as changes")

    def release_held(self):
        while self.held:
            message = self.held.pop(0)
            self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def ask(self, method, params):
        id_ = self.server.request(method, params)
        return self.until(lambda m: "method" not in m and m.get("id") == id_)

    def settle_all(self, probe_uri):
        """Reads and answers until the server has settled: a document request (which waits for
        the analysis and comes after its publications) is answered, and the server asked nothing
        on the way. A command whose token is left unanswered still ends afterwards: it sends its
        edit, or with nothing to change the count of the fixes."""
        while True:
            self.release_held()
            while self.awaited:
                self.until(lambda m: m.get("method") == "workspace/applyEdit" or (
                    m.get("method") in ("window/showMessage", "window/showMessageRequest")
                    and m["params"]["message"].startswith("Magic auto-fixes applied")))
            asked = self.asked
            answer = self.ask("textDocument/documentSymbol", {"textDocument": {"uri": probe_uri}})
            if "error" in answer:
                # An edit applied while the request waited for the reparse: asked again.
                self.test.assertEqual(answer["error"], lsp_cases.CONTENT_MODIFIED, answer)
                continue
            if self.asked == asked and not self.held and not self.awaited:
                return

    def published(self):
        """The diagnostics last published for each URI."""
        last = {}
        for message in self.log:
            if message.get("method") == "textDocument/publishDiagnostics":
                last[message["params"]["uri"]] = message["params"]["diagnostics"]
        return last

    def view(self):
        """What the server holds of each open document: the diagnostics last published (none
        published is none shown) and the answers of the document requests."""
        published = self.published()
        view = {}
        for uri in sorted(self.texts):
            view[uri] = {"diagnostics": published.get(uri, [])}
            for method in DOCUMENT_REQUESTS:
                answer = self.ask(method, {"textDocument": {"uri": uri}})
                self.test.assertIn("result", answer, f"{method} of {uri}")
                view[uri][method] = answer["result"]
        return view


class WorkspaceSessions(ProjectSession):

    def server_for(self, folder, settings, capabilities):
        """A server initialized for a Visual Studio Code that declares the settings requests and
        `capabilities`; the editor answers the settings question with `settings`."""
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        params = initialize_params(client_name="Visual Studio Code",
                                   capabilities=with_capabilities(SETTINGS_CAPABILITIES, capabilities),
                                   rootUri=uri_of(folder))
        self.assertIn("result", server.response(server.request("initialize", params)))
        server.notify("initialized")
        return server, ScriptedEditor(self, server, settings)

    def fresh_server(self, texts, settings):
        """A new server with the same settings on whose first analysis the editor's texts are
        open (the first reparse's token is held until they are), once that analysis has ended."""
        server, editor = self.server_for(self.folder, settings, PROGRESS)
        editor.reparse_tokens = "hold"
        editor.until(lambda m: m.get("method") == "window/workDoneProgress/create")
        for uri, text in sorted(texts.items()):
            editor.open(uri, text)
        editor.reparse_tokens = "accept"
        editor.settle_all(self.uris["main.k"])
        return server, editor

    def fresh_view(self, texts, settings):
        server, editor = self.fresh_server(texts, settings)
        view = editor.view()
        self.finish(server)
        return view

    def fresh_edit(self, params, texts, settings):
        """The workspace edit that a new server on the same texts and settings makes for the
        command."""
        server, editor = self.fresh_server(texts, settings)
        start = len(editor.log)
        self.assertIs(editor.ask("workspace/executeCommand", params).get("result"), True)
        # The edit comes before the command's answer.
        edit = [m for m in editor.log[start:] if m.get("method") == "workspace/applyEdit"][0]["params"]["edit"]
        self.finish(server)
        return edit

    # ---- the steps ----

    def type_blanks(self, generator, editor):
        """Blanks typed inside a line of an open document, which the server applies in place when
        they go into blank space: now and then where a published report or its note points (the
        note then moves, and the document that holds the report is published again), mostly before
        a name, else anywhere."""
        published = editor.published()
        pointed = sorted({(uri, where["start"]["line"], where["start"]["character"])
                          for reported in published if reported in editor.texts
                          for diagnostic in published[reported]
                          for uri, where in [(reported, diagnostic["range"])]
                          + [(note["location"]["uri"], note["location"]["range"])
                             for note in diagnostic.get("relatedInformation", [])]
                          if uri in editor.texts})
        if pointed and generator.random() < 0.5:
            uri, line, at = generator.choice(pointed)
        else:
            uri = generator.choice(sorted(editor.texts))
            lines = editor.texts[uri].split("\n")
            line = generator.randrange(len(lines))
            names = [match.start() for match in re.finditer(r"\b\w", lines[line])]
            index = generator.choice(names) if names and generator.random() < 0.7 else \
                generator.randrange(len(lines[line]) + 1)
            at = len(lines[line][:index].encode("utf-16-le")) // 2
        editor.change(uri, [{"range": {"start": position(line, at), "end": position(line, at)},
                             "text": generator.choice((" ", "   ", "\t"))}])
        editor.tally["blanks inside a line"] += 1
        return f"blanks at {line}:{at} of {self.name_of(uri)}"

    def random_change(self, generator, editor, uri):
        """One "didChange" of the document: one or two ranged changes of random snippets."""
        changes = []
        text = editor.texts[uri]
        for _ in range(generator.randrange(1, 3)):
            lines = apply_content_changes(text, changes).split("\n")

            def content(line):
                return lines[line] if line < len(lines) else ""

            def somewhere(first_line=0):
                # A character's start on a line, or below the last line.
                line = generator.randrange(first_line, len(lines) + 1)
                return line, generator.randrange(len(content(line)) + 1)

            # Mostly a few characters of one line replaced, now and then a line break or more.
            start = somewhere()
            reach = generator.random()
            if reach < 0.4:
                end = start
            elif reach < 0.8:
                end = (start[0], min(len(content(start[0])), start[1] + generator.randrange(1, 6)))
            elif reach < 0.9:
                end = (start[0] + 1, min(len(content(start[0] + 1)), generator.randrange(4)))
            else:
                end = max(start, somewhere(start[0]))

            past = generator.randrange(1, 4) if generator.random() < 0.2 else 0

            def where(line, index):
                # In UTF-16 units, never inside a surrogate pair; now and then past the line's end.
                units = len(content(line)[:index].encode("utf-16-le")) // 2
                return position(line, units + (past if index == len(content(line)) else 0))

            inserted = "".join(snippet(generator) for _ in range(generator.randrange(1, 3)))
            changes.append({"range": {"start": where(*start), "end": where(*end)}, "text": inserted})
        editor.change(uri, changes)
        return f"changes of {self.name_of(uri)}: {changes!r}"

    def step_edit(self, generator, editor):
        if not editor.texts:
            return self.step_open_close(generator, editor)
        if generator.random() < 0.3:
            return self.type_blanks(generator, editor)
        return self.random_change(generator, editor, generator.choice(sorted(editor.texts)))

    def step_open_close(self, generator, editor):
        name = generator.choice(NAMES)
        uri = self.uris[name]
        disk = FILES[name]
        if uri not in editor.texts:
            text = disk if generator.random() < 0.6 else snippet(generator) + disk
            editor.open(uri, text)
            editor.tally["open" + ("" if text == disk else " changed")] += 1
            return f"open {name}" + ("" if text == disk else " changed")
        how = generator.choice(("close", "reopen same", "reopen from disk", "reopen changed"))
        editor.tally[how] += 1
        text = editor.texts[uri]
        editor.close(uri)
        if how == "reopen from disk":
            editor.open(uri, disk)
        elif how == "reopen same":
            editor.open(uri, text)
        elif how == "reopen changed":
            editor.open(uri, snippet(generator) + text)
        return f"{how} {name}"

    def step_command(self, generator, editor):
        name = generator.choice(("applyAllCodeActions", "autoformatAll"))
        arguments = generator.choice((None, [], [{"openOnly": True}], [{"openOnly": False}], [{"openOnly": False}]))
        params = {"command": name} if arguments is None else {"command": name, "arguments": arguments}
        editor.command = params
        id_ = self.server.request("workspace/executeCommand", params)
        held = len(editor.held)
        # The command's answer follows its edit, which follows its token: a token kept for a late
        # answer holds the answer back, and the editor types meanwhile, then answers the token.
        answer = editor.until(lambda m: ("method" not in m and m.get("id") == id_) or len(editor.held) > held)
        late = ""
        if "method" in answer or answer.get("id") != id_:
            if editor.texts:
                editor.tally["typed before a command token's answer"] += 1
                late = "; typed before the token's answer: " + self.step_edit(generator, editor)
            editor.release_held()
            answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIs(answer.get("result"), True, answer)
        # The answer follows the run's work: a run whose token went unanswered has ended with it
        # (with nothing to change it sends no edit).
        if name == "autoformatAll":
            editor.awaited = max(0, editor.awaited - 1)
        editor.release_held()
        return f"{name} {arguments!r}{late}"

    def step_settings(self, generator, editor):
        change = {}
        what = generator.choice(("root", "platform", "compiler", "all", "nothing known"))
        if what in ("root", "all"):
            path = os.path.join(self.folder, generator.choice(("main.k", "main.k", "lib.k", "other.k")))
            form = generator.choice(("name", "path", "uri"))
            change["root"] = {"name": os.path.basename(path), "path": path, "uri": uri_of(path)}[form]
            editor.tally["root by " + form] += 1
        if what in ("platform", "all"):
            change.setdefault("simulate", {})["platform"] = generator.choice(PLATFORMS)
        if what in ("compiler", "all"):
            change.setdefault("simulate", {})["compiler"] = generator.choice(COMPILERS)
        if what == "nothing known":
            change["trace"] = "verbose"
        for key, value in change.items():
            if key == "simulate":
                editor.settings.setdefault("simulate", {}).update(value)
            elif key == "root":
                editor.settings[key] = value
        self.server.notify("workspace/didChangeConfiguration", {"settings": {"kestro": change}})
        return f"settings {change!r}"

    def step_folders(self, generator, editor):
        extra = self.project({"extra.k": "int32 extra = 1\n"})
        folders = [{"uri": uri_of(extra), "name": "extra"}]
        event = generator.choice(({"added": folders, "removed": []},
                                  {"added": [], "removed": [{"uri": uri_of(self.folder), "name": "project"}]},
                                  {"added": folders, "removed": [{"uri": uri_of(self.folder), "name": "project"}]}))
        self.server.notify("workspace/didChangeWorkspaceFolders", {"event": event})
        editor.tally["workspace folders"] += 1
        return f"workspace folders {event!r}"

    def step_cancel(self, generator, editor):
        """A request cancelled right after it was sent, now and then behind a change that makes it
        wait for the reparse: answered, or refused as cancelled."""
        typed = ""
        if editor.texts and generator.random() < 0.5:
            typed = self.step_edit(generator, editor) + "; "
        uri = self.uris[generator.choice(NAMES)]
        method = generator.choice(DOCUMENT_REQUESTS + ("textDocument/hover", "workspace/executeCommand"))
        if method == "textDocument/hover":
            params = {"textDocument": {"uri": uri}, "position": position(generator.randrange(20), 8)}
        elif method == "workspace/executeCommand":
            params = {"command": generator.choice(("applyAllCodeActions", "autoformatAll"))}
            editor.command = params
        else:
            params = {"textDocument": {"uri": uri}}
        id_ = self.server.request(method, params)
        self.server.notify("$/cancelRequest", {"id": id_})
        answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        if "error" in answer:
            self.assertEqual(answer["error"]["code"], CANCELLED, answer)
        editor.tally["cancelled request " + ("refused" if "error" in answer else "answered")] += 1
        return f"{typed}{method} {params!r} cancelled: {'refused' if 'error' in answer else 'answered'}"

    def name_of(self, uri):
        return os.path.basename(uri)

    # ---- the sessions ----

    def session(self, seed, steps):
        generator = random.Random(seed)
        self.folder = self.project(FILES)
        self.uris = {name: uri_of(os.path.join(self.folder, name)) for name in NAMES}
        # Now and then an editor that shows no work-done progress: the commands run right after
        # their answer, and the reparses ask for no token.
        progress = generator.random() >= 0.2
        settings = {"root": self.uris["main.k"]}
        self.server, editor = self.server_for(self.folder, settings, PROGRESS if progress else EDITS)
        editor.made = []
        editor.tally["with work-done progress" if progress else "without work-done progress"] += 1
        editor.open(self.uris["main.k"], FILES["main.k"])
        if generator.random() < 0.5:
            editor.open(self.uris["lib.k"], FILES["lib.k"])
        editor.settle_all(self.uris["main.k"])
        kinds = ((self.step_edit, 4), (self.step_open_close, 2), (self.step_command, 3), (self.step_settings, 1),
                 (self.step_folders, 0.4), (self.step_cancel, 1))
        history = []
        for step in range(steps):
            editor.answers = random.Random(seed * 1000 + step)
            editor.reparse_tokens = editor.answers.choice(("accept", "accept", "deny", "error"))
            editor.runs = 0
            kind = generator.choices([k for k, _ in kinds], weights=[w for _, w in kinds])[0]
            history.append(f"{step}: {kind(generator, editor)}")
            editor.settle_all(self.uris["main.k"])
            # Each edit of a command is the one a fresh server makes from the same texts.
            for params, texts, settings, edit in editor.made:
                fresh = self.fresh_edit(params, texts, settings)
                if edit != fresh:
                    self.fail(f"seed {seed}, step {step}: the edit of {params!r} differs from a fresh server's\n"
                              f"long-lived: {edit!r}\nfresh:      {fresh!r}\nsteps:\n" + "\n".join(history)
                              + f"\nsettings: {settings!r}\nopen texts when the edit was made: {texts!r}")
            editor.made.clear()
            if not editor.texts:
                continue
            view = editor.view()
            fresh = self.fresh_view(dict(editor.texts), copy.deepcopy(editor.settings))
            if view != fresh:
                self.fail(f"seed {seed}, step {step}: the long-lived server differs from a fresh one\n"
                          + differences(view, fresh) + "\nsteps:\n" + "\n".join(history)
                          + f"\nsettings: {editor.settings!r}\nopen texts: {editor.texts!r}")
        self.finish(self.server)
        return editor.tally

    def check_seed(self, seed):
        taken = self.session(seed, int(os.environ.get("KESTRO_SESSION_STEPS", STEPS)))
        self.assertEqual([path for path in SEED_PATHS[seed] if not taken[path]], [],
                         f"paths seed {seed} no longer takes: choose seeds that take every path")

    def test_the_seeds_take_every_path(self):
        self.assertEqual(sorted(SEED_PATHS), sorted(SEEDS))
        named = {path for paths in SEED_PATHS.values() for path in paths}
        self.assertEqual([path for path in PATHS if path not in named and path not in TIMED_PATHS], [])
        self.assertEqual(sorted(named - set(PATHS)), [])

    def test_random_workspace_sessions_of_chosen_seeds(self):
        # KESTRO_SESSION_SEEDS (seeds separated by commas) and KESTRO_SESSION_STEPS explore others.
        chosen = os.environ.get("KESTRO_SESSION_SEEDS")
        if not chosen:
            self.skipTest("KESTRO_SESSION_SEEDS names no seeds; the fixed ones are cases of their own")
        steps = int(os.environ.get("KESTRO_SESSION_STEPS", STEPS))
        for seed in [int(seed) for seed in chosen.split(",")]:
            with self.subTest(seed=seed):
                self.session(seed, steps)


# The fixed seeds' sessions hold what a fresh server holds, one case each.
for _seed in SEEDS:
    setattr(WorkspaceSessions, f"test_random_workspace_session_of_seed_{_seed}_holds_what_a_fresh_server_holds",
            lambda self, seed=_seed: self.check_seed(seed))


if __name__ == "__main__":
    lsp_cases.main(WorkspaceSessions)

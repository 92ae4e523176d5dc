"""The workspace commands as an editor sees them: "applyAllCodeActions" and "autoformatAll" run
through "workspace/executeCommand" over stdio with an editor that answers the server's requests
by script: progress tokens accepted, refused or answered with an error, workspace edits applied,
refused or answered with an error, and both choices of the message that counts the fixes. The
editor applies the edits to its own copy of each document, strictly by the protocol's rule
(lsp_edits.py), and sends the result back as a change, as editors do; every message is checked
against the protocol's meta model."""

import json
import os
import re
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_text_edits  # noqa: E402
from lsp_client import SLOWDOWN  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# The editor applies workspace edits, the commands' one way to hand over what they make; PROGRESS
# also shows work-done progress.
EDITS = {"workspace": {"applyEdit": True}}
PROGRESS = {"workspace": {"applyEdit": True}, "window": {"workDoneProgress": True}}

# A redundant cast inside a procedure-style call: the two fixes overlap, the cast (which starts
# later) is applied and the call skipped; once the cast is gone the call is fixed too.
OVERLAPPING = project_files("workspace_commands_overlapping")
# In main.k `else /* c */ if` loses "if " up to where `pi` starts, and `pi` gets "::" there: the two
# fixes touch, both are applied. In lib.k the cast and the constant reached through it start at the
# same place: the one reported first is applied, the other one dropped and not counted. closed.k
# stays closed: only the packer's deprecations are reported for it.
TOUCHING = project_files("workspace_commands_touching")
# main.k is open and has a deprecation; the closed actors.k has a redundant cast and a bare
# constant inside a method body, which only the resolution of its bodies reports.
CLOSED_BODIES = project_files("workspace_commands_closed_bodies")
# About 2 MiB of methods whose every line needs an edit (indentation, blanks around operators):
# formatting it holds the main thread for seconds.
HUGE_UNFORMATTED = "".join(f"method m{n}(int32 v) returns int32\nint32 w=v*{n % 7}+1\n    if w>v\nw=w-1\n  end\n"
                           f"return w+v\nend\n" for n in range(24000))
# How long a shutdown may wait for the work it stops.
SHUTDOWN_ANSWER_SECONDS = 1.0 * SLOWDOWN


def encoded_uri(path):
    """The URI of a path as Visual Studio Code writes it: blanks and the like percent-encoded."""
    return "file://" + urllib.parse.quote(path)


class Editor(lsp_cases.AnsweringEditor):
    """The editor's side of a session: its copies of the open documents and its scripted answers
    to the server's requests. `progress` answers token requests ("accept", "deny" with a null
    result is not possible in the protocol, so "deny" and "error" both answer an error, "deny"
    with the code -32800; "drop" leaves the request unanswered and keeps it in `dropped`);
    `edits` answers the edit requests in turn ("true", "false", "error"; "hold" leaves the request
    unanswered and keeps it in `dropped`);
    `choices` answers the questions in turn (a title, or None to leave a question unanswered)."""

    def __init__(self, test, server):
        self.test = test
        self.server = server
        self.texts = {}
        self.versions = {}
        self.progress = {}
        self.dropped = []
        self.edits = []
        self.choices = []
        self.log = []  # every message of the server, in order

    def open(self, uri, text):
        self.texts[uri] = text
        self.versions[uri] = 1
        self.server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "kestro", "version": 1, "text": text}})

    def _answer(self, message):
        method = message["method"]
        server = self.server
        if method == "window/workDoneProgress/create":
            token = message["params"]["token"]
            how = next((v for k, v in self.progress.items() if token.startswith(k)), "accept")
            if how == "accept":
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})
            elif how == "drop":
                self.dropped.append(message)
            else:
                code = -32800 if how == "deny" else -32603
                server.send({"jsonrpc": "2.0", "id": message["id"], "error": {"code": code, "message": how}})
        elif method == "workspace/applyEdit":
            how = self.edits.pop(0)
            if how == "hold":
                self.dropped.append(message)
            elif how == "true":
                for uri, edits in message["params"]["edit"]["changes"].items():
                    self.test.assertIn(uri, self.texts, "an edit for a document the editor did not open")
                    self.texts[uri] = apply_text_edits(self.texts[uri], edits)
                    self.versions[uri] += 1
                    server.notify("textDocument/didChange", {
                        "textDocument": {"uri": uri, "version": self.versions[uri]},
                        "contentChanges": [{"text": self.texts[uri]}]})
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": {"applied": True}})
            elif how == "false":
                server.send({"jsonrpc": "2.0", "id": message["id"],
                             "result": {"applied": False, "failureReason": "read-only"}})
            else:
                server.send({"jsonrpc": "2.0", "id": message["id"], "error": {"code": -32603, "message": "failed"}})
        elif method == "window/showMessageRequest":
            choice = self.choices.pop(0)
            if choice is not None:
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": {"title": choice}})
        else:
            server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def diagnosed(self, counts):
        """Reads until each URI has been published with its count of diagnostics (None: any
        number but none): the analysis with the editor's texts has ended."""
        waiting = dict(counts)

        def done(message):
            if message.get("method") == "textDocument/publishDiagnostics":
                uri, diagnostics = message["params"]["uri"], message["params"]["diagnostics"]
                if uri in waiting and (len(diagnostics) == waiting[uri] if waiting[uri] else diagnostics):
                    del waiting[uri]
            return not waiting

        if waiting:
            self.until(done)

    def command(self, name, arguments=None):
        """Sends the command and reads until its answer, which must be `true` or null."""
        params = {"command": name}
        if arguments is not None:
            params["arguments"] = arguments
        id_ = self.server.request("workspace/executeCommand", params)
        return self.until(lambda m: "method" not in m and m.get("id") == id_)

    def since(self, start):
        return self.log[start:]

    def edit_since(self, start):
        """The last edit request since `start`: it comes before the command's answer."""
        edits = [m for m in self.log[start:] if m.get("method") == "workspace/applyEdit"]
        self.test.assertTrue(edits, "no edit request")
        return edits[-1]

    def settle(self):
        """Everything that the messages sent so far cause has been written: an unknown command
        sent now is answered after it (null), since the server handles messages in order."""
        self.test.assertIsNone(self.command("settled")["result"])


def progress_of(messages, token):
    return [m["params"]["value"] for m in messages
            if m.get("method") == "$/progress" and m["params"]["token"] == token]


def created(messages, prefix):
    """The tokens of the progress the server asked for whose text starts with `prefix` (the
    reparses that the commands' changes cause ask for tokens of their own)."""
    return [m["params"]["token"] for m in messages if m.get("method") == "window/workDoneProgress/create"
            and m["params"]["token"].startswith(prefix)]


def methods(messages):
    return [m.get("method", "answer") for m in messages if m.get("method") != "window/logMessage"]


def told(message):
    """Whether the message is one the server shows the user of its own: a message or a question,
    not a log record it forwards (those begin with their time)."""
    return message.get("method") in ("window/showMessage", "window/showMessageRequest") \
        and not re.match(r"\d+\.\d+\t", message["params"]["message"])


class WorkspaceCommands(ProjectSession):
    """Sessions on small projects in temporary folders."""

    def session(self, files, start, capabilities=EDITS, opened=()):
        folder = self.project(files)
        server = self.open_session(folder, start, capabilities=capabilities)
        editor = Editor(self, server)
        for name in opened:
            editor.open(uri_of(os.path.join(folder, name)), files[name])
        editor.diagnosed({uri_of(os.path.join(folder, name)): None for name in opened})
        return folder, server, editor

    @staticmethod
    def essentials(messages):
        """What a command sends: progress, questions, edits and answers (the publications and
        progress of reparses that its changes cause left out)."""
        return [m.get("method", "answer") for m in messages
                if told(m) or m.get("method") == "workspace/applyEdit" or "method" not in m]

    def question(self, editor, start):
        asked = [m for m in editor.since(start) if m.get("method") == "window/showMessageRequest"]
        self.assertEqual(len(asked), 1, methods(editor.since(start)))
        return asked[0]["params"]

    def shown(self, editor, start):
        """The one message the server showed of its own since `start`: one that asks nothing
        comes as a message, never as a question that holds the editor's keys."""
        run = editor.since(start)
        self.assertNotIn("window/showMessageRequest", methods(run))
        said = [m for m in run if told(m)]
        self.assertEqual(len(said), 1, methods(run))
        return said[0]["params"]

    def test_overlapping_fixes_continue_with_a_new_token(self):
        folder, server, editor = self.session(OVERLAPPING, "main.k", PROGRESS, ["main.k"])
        main = uri_of(os.path.join(folder, "main.k"))
        start = len(editor.log)
        editor.edits = ["true", "true"]
        editor.choices = ["Continue"]
        answer = editor.command("applyAllCodeActions")
        self.assertIs(answer["result"], True)
        editor.until(lambda m: m.get("method") == "window/showMessageRequest"
                     and m["params"]["message"].startswith("Magic auto-fixes applied: 1\n"))
        first = editor.since(start)
        self.assertEqual(created(first, "applyAll"), ["applyAllCodeActions_1"])
        # The work follows the token; the edit goes out before the answer `true`, which comes once
        # the editor has answered the edit.
        self.assertLess(methods(first).index("window/workDoneProgress/create"), methods(first).index("workspace/applyEdit"))
        self.assertLess(methods(first).index("workspace/applyEdit"), methods(first).index("answer"))
        self.assertEqual(progress_of(first, "applyAllCodeActions_1"), [
            {"kind": "begin", "title": "Applying all code actions", "cancellable": False, "percentage": 0},
            {"kind": "report", "cancellable": False, "message": "main.k", "percentage": 25},
            {"kind": "report", "cancellable": False, "message": "main.k", "percentage": 50},
            {"kind": "report", "cancellable": False, "message": "main.k", "percentage": 100},
            {"kind": "end"}])
        edit = [m for m in first if m.get("method") == "workspace/applyEdit"]
        self.assertEqual(len(edit), 1)
        self.assertEqual(list(edit[0]["params"]), ["edit"])
        self.assertEqual(self.question(editor, start), {
            "type": 3, "message": "Magic auto-fixes applied: 1\nskipped: 1",
            "actions": [{"title": "Enough"}, {"title": "Continue"}]})
        # The cast went; "Continue" runs again with a new token, and the call is fixed.
        self.assertEqual(editor.texts[main], OVERLAPPING["main.k"].replace("length(string(s))", "length(s)"))
        start = len(editor.log)
        editor.until(told)
        second = editor.since(start)
        self.assertEqual(created(second, "applyAll"), ["applyAllCodeActions_2"])
        self.assertEqual([v["kind"] for v in progress_of(second, "applyAllCodeActions_2")],
                         ["begin", "report", "report", "end"])
        self.assertEqual(self.shown(editor, start), {"type": 3, "message": "Magic auto-fixes applied: 1"})
        self.assertEqual(editor.texts[main], OVERLAPPING["main.k"].replace("length(string(s))", "s.length()"))
        editor.settle()

    def test_touching_and_same_start_fixes_in_a_folder_with_a_blank(self):
        # Two open documents with two reports each, and a closed file: its report is neither
        # fixed nor counted while only the open documents are asked for.
        files = TOUCHING
        folder = self.project({})
        folder = os.path.join(folder, "kestro project")
        os.mkdir(folder)
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        editor = Editor(self, server)
        main, lib = (encoded_uri(os.path.join(folder, name)) for name in ("main.k", "lib.k"))
        editor.open(main, files["main.k"])
        editor.open(lib, files["lib.k"])
        # Published under the URIs the editor opened them with.
        editor.diagnosed({main: 2, lib: 2})
        start = len(editor.log)
        editor.edits = ["true"]
        self.assertIs(editor.command("applyAllCodeActions", [{"openOnly": True}])["result"], True)
        editor.until(told)
        run = editor.since(start)
        self.assertEqual(created(run, "applyAll"), ["applyAllCodeActions_1"])
        values = progress_of(run, "applyAllCodeActions_1")
        # Four reports and two files with fixes.
        self.assertEqual([v.get("percentage") for v in values], [0, 12, 25, 37, 50, 75, 100, None])
        self.assertEqual(sorted(v["message"] for v in values[1:5]), ["lib.k", "lib.k", "main.k", "main.k"])
        edit = [m for m in run if m.get("method") == "workspace/applyEdit"][0]
        # The documents are named as the editor opened them.
        self.assertEqual(sorted(edit["params"]["edit"]["changes"]), sorted([main, lib]))
        self.assertEqual(self.shown(editor, start), {"type": 3, "message": "Magic auto-fixes applied: 3"})
        self.assertEqual(editor.texts[main],
                         files["main.k"].replace("else /* c */ if pi", "elseif /* c */ ::pi"))
        self.assertEqual(editor.texts[lib], files["lib.k"].replace("string(s)", "s"))

        # Every file with reports: the closed file's deprecation is fixed too, the file named in
        # the encoded form as well.
        start = len(editor.log)
        editor.edits = ["false"]
        self.assertIs(editor.command("applyAllCodeActions", [{"openOnly": False}])["result"], True)
        edit = editor.edit_since(start)
        self.assertIn(encoded_uri(os.path.join(folder, "closed.k")), edit["params"]["edit"]["changes"])
        editor.settle()
        self.assertEqual([m for m in editor.since(start) if told(m)], [])

    def test_every_file_form_fixes_the_bodies_of_closed_files_whatever_was_asked_before(self):
        # A fresh server with only the start file open; the edits are not applied, so every run
        # sees the same texts. The every-file form fixes the closed file's bodies at once, and
        # neither form answers differently once a references request, or a document opened and
        # closed again, has had more bodies resolved.
        folder, server, editor = self.session(CLOSED_BODIES, "main.k", EDITS, ["main.k"])
        main, actors = (uri_of(os.path.join(folder, name)) for name in ("main.k", "actors.k"))

        def edit_of(open_only):
            editor.edits = ["false"]
            start = len(editor.log)
            self.assertIs(editor.command("applyAllCodeActions", [{"openOnly": open_only}])["result"], True)
            edit = editor.edit_since(start)["params"]["edit"]["changes"]
            editor.settle()
            return edit

        first = {open_only: edit_of(open_only) for open_only in (False, True)}
        self.assertEqual(sorted(first[False]), [actors, main])
        self.assertEqual(apply_text_edits(CLOSED_BODIES["actors.k"], first[False][actors]),
                         CLOSED_BODIES["actors.k"].replace("real32(at)", "at").replace("= pi", "= ::pi"))
        self.assertEqual(apply_text_edits(CLOSED_BODIES["main.k"], first[False][main]),
                         CLOSED_BODIES["main.k"].replace("else if", "elseif"))
        self.assertEqual(first[True], {main: first[False][main]})

        # References resolve every file; then actors.k is opened and closed unchanged (no reparse).
        id_ = server.request("textDocument/references", {
            "textDocument": {"uri": main}, "position": {"line": 4, "character": 11},
            "context": {"includeDeclaration": True}})
        self.assertTrue(editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"])
        for open_only in (False, True):
            self.assertEqual(edit_of(open_only), first[open_only], f"after references, openOnly {open_only}")
        editor.open(actors, CLOSED_BODIES["actors.k"])
        editor.settle()
        server.notify("textDocument/didClose", {"textDocument": {"uri": actors}})
        del editor.texts[actors]
        for open_only in (False, True):
            self.assertEqual(edit_of(open_only), first[open_only], f"after open and close, openOnly {open_only}")

    def test_refused_tokens_and_edits_tell_nothing(self):
        folder, server, editor = self.session(OVERLAPPING, "main.k", PROGRESS, ["main.k"])
        # A token answered with an error counts as refused: the command runs without progress.
        for how, edit in (("error", "false"), ("deny", "error")):
            start = len(editor.log)
            editor.progress = {"applyAllCodeActions": how}
            editor.edits = [edit]
            self.assertIs(editor.command("applyAllCodeActions")["result"], True)
            editor.edit_since(start)
            editor.settle()
            run = editor.since(start)
            self.assertEqual([m for m in run if m.get("method") == "$/progress"
                              and not m["params"]["token"].startswith("parsing")], [], how)
            # Edits not applied, or an error answer: no message.
            self.assertEqual([m for m in run if told(m)], [], how)
        # "Enough" ends it: no new token is asked for.
        start = len(editor.log)
        editor.progress = {}
        editor.edits = ["true"]
        editor.choices = ["Enough"]
        editor.command("applyAllCodeActions")
        editor.until(lambda m: m.get("method") == "window/showMessageRequest")
        editor.settle()
        self.assertEqual(created(editor.since(start), "applyAll"), ["applyAllCodeActions_3"])

    def test_commands_without_work_done_progress(self):
        files = {"main.k": "method main()\nx=1\nend\n",
                 "bad.k": "x = 1\ny = 2 // autoformat: indent_size=yes\n",
                 ".kestro_format.json": '{"behaviour": "override", "indents": "use_spaces", "indent_size": 2}'}
        folder = self.project(files)
        server = self.open_session(folder, "main.k", capabilities=EDITS)
        editor = Editor(self, server)
        main = uri_of(os.path.join(folder, "main.k"))
        editor.open(main, files["main.k"])
        editor.open(uri_of(os.path.join(folder, "bad.k")), files["bad.k"])
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == main)
        self.assertIsNone(editor.command("formatEverything")["result"])

        start = len(editor.log)
        editor.edits = ["true"]
        self.assertIs(editor.command("autoformatAll")["result"], True)
        # The work runs at once, and no progress is sent: the edit goes out before the answer.
        run = editor.since(start)
        self.assertEqual(self.essentials(run), ["window/showMessage", "workspace/applyEdit", "answer"])
        self.assertNotIn("$/progress", methods(run))
        self.assertEqual(self.shown(editor, start), {
            "type": 2,
            "message": "Cannot autoformat bad.k:\nInvalid value at [\"indent_size\"] at " + os.path.join(folder, "bad.k")
                       + ":2:7, expected type `unsigned integer`, encountered `bool` true"})
        self.assertEqual(editor.texts[main], "method main()\n  x = 1\nend\n")

        # Nothing to fix: no edit request, but the answer and the count as after an edit.
        start = len(editor.log)
        self.assertIs(editor.command("applyAllCodeActions")["result"], True)
        editor.until(told)
        self.assertEqual(self.essentials(editor.since(start)), ["answer", "window/showMessage"])
        self.assertEqual(self.shown(editor, start)["message"], "Magic auto-fixes applied: 0")

    def test_an_edit_larger_than_the_pipe_to_an_editor_that_does_not_read(self):
        # Fifty files whose every method changes: the edit request holds more than twice what the
        # pipe to the editor holds, so the server's writing waits until the editor reads again.
        body = "".join(f"method m{i}()\nint32 a{i}=1\n      a{i}  =  a{i}+1\nend\n" for i in range(60))
        files = {f"f{n:02}.k": body.replace("method m", f"method m{n}_") for n in range(1, 50)}
        files["main.k"] = "".join(f'#include "{name}"\n' for name in sorted(files)) + body
        folder = self.project(files)
        # The command's answer waits for the editor's answer to the edit (or for its wait, which
        # then answers it first): ten times the real one, so that no machine's load outlasts it
        # while the editor holds its reading.
        self.wait_percent = 1000
        server = self.open_session(folder, "main.k", capabilities=EDITS)
        editor = Editor(self, server)
        main = uri_of(os.path.join(folder, "main.k"))
        editor.open(main, files["main.k"])
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == main)

        start = len(editor.log)
        server.hold_reading()
        command = server.request("workspace/executeCommand",
                                 {"command": "autoformatAll", "arguments": [{"openOnly": False}]})
        # The server's writing of the edit waits for the editor; a hover sent now is read meanwhile.
        server.wait_blocked_writing()
        hover = server.request("textDocument/hover", {"textDocument": {"uri": main},
                                                      "position": {"line": 50, "character": 8}})
        server.wait_blocked_writing()
        server.resume_reading()
        editor.edits = ["false"]
        editor.until(lambda m: "method" not in m and m.get("id") == command)
        # The edit first; the hover read meanwhile is answered while the editor has not answered
        # the edit, and the command's answer `true` follows the editor's answer.
        run = [m for m in editor.since(start) if "id" in m]
        self.assertEqual([m.get("method", m["id"]) for m in run], ["workspace/applyEdit", hover, command])
        self.assertIs(run[2]["result"], True)
        edit = run[0]["params"]["edit"]["changes"]
        self.assertEqual(len(edit), 50)
        self.assertGreater(len(json.dumps(edit)), 2 * 65536)
        editor.settle()

    def test_autoformat_progress_per_document(self):
        files = {"a.k": "x=1\n", "b.k": "y=2\n", "c.k": "z=3\n",
                 ".kestro_format.json": '{"behaviour": "override"}'}
        folder, server, editor = self.session(files, "a.k", PROGRESS)
        for name in ("a.k", "b.k", "c.k"):
            editor.open(uri_of(os.path.join(folder, name)), files[name])
        editor.settle()
        start = len(editor.log)
        editor.edits = ["true", "true"]
        # The progress ends before the answer, which waits for the editor's answer to the edit.
        self.assertIs(editor.command("autoformatAll")["result"], True)
        run = editor.since(start)
        self.assertIn("workspace/applyEdit", methods(run))
        values = progress_of(run, "autoformattingAll_1")
        self.assertEqual(values[0], {"kind": "begin", "title": "Autoformatting all", "cancellable": False,
                                     "percentage": 0})
        self.assertEqual([v.get("percentage") for v in values[1:]], [33, 66, 100, None])
        self.assertEqual(sorted(v["message"] for v in values[1:4]), ["a.k", "b.k", "c.k"])
        for name, line in (("a.k", "x = 1\n"), ("b.k", "y = 2\n"), ("c.k", "z = 3\n")):
            self.assertEqual(editor.texts[uri_of(os.path.join(folder, name))], line)
        # The second run takes the next token; refused, it reports nothing. Every file is formatted
        # by now: no edit request goes out, and the command is answered all the same.
        start = len(editor.log)
        editor.progress = {"autoformattingAll": "deny"}
        self.assertIs(editor.command("autoformatAll")["result"], True)
        run = editor.since(start)
        self.assertNotIn("workspace/applyEdit", methods(run))
        self.assertEqual(created(run, "autoformatting"), ["autoformattingAll_2"])
        self.assertEqual([m for m in run if m.get("method") == "$/progress"
                          and m["params"]["token"].startswith("autoformatting")], [])

    def test_a_token_never_answered_does_not_hold_the_command_back(self):
        folder, server, editor = self.session(OVERLAPPING, "main.k", PROGRESS, ["main.k"])
        main = uri_of(os.path.join(folder, "main.k"))
        start = len(editor.log)
        editor.progress = {"applyAllCodeActions": "drop"}
        editor.edits = ["true"]
        editor.choices = ["Enough"]
        self.assertIs(editor.command("applyAllCodeActions")["result"], True)
        # The server waits a few seconds for the answer, then runs the command without progress.
        editor.until(lambda m: m.get("method") == "window/showMessageRequest")
        run = editor.since(start)
        self.assertEqual([m["params"]["token"] for m in editor.dropped], ["applyAllCodeActions_1"])
        self.assertEqual(progress_of(run, "applyAllCodeActions_1"), [])
        self.assertEqual(self.essentials(run), ["workspace/applyEdit", "answer", "window/showMessageRequest"])
        self.assertEqual(editor.texts[main], OVERLAPPING["main.k"].replace("length(string(s))", "length(s)"))
        # The answer comes at last and runs nothing: no second edit, no progress, no question.
        start = len(editor.log)
        server.send({"jsonrpc": "2.0", "id": editor.dropped[0]["id"], "result": None})
        editor.settle()
        run = editor.since(start)
        self.assertEqual(self.essentials(run), ["answer"])
        self.assertEqual(progress_of(run, "applyAllCodeActions_1"), [])
        self.assertNotIn("window/showMessage", methods(run))

    def test_a_change_typed_while_the_token_is_awaited_is_in_the_command_s_edit(self):
        # The user types a line while the editor has not yet answered the command's token: the
        # edit is made from the typed text, as when the line was typed before the command.
        typed = "int32 a = 1\n"
        # The command, the start of its tokens and the text before the line is typed.
        cases = (("autoformatAll", "autoformattingAll", "method main()\nx=1\nend\n"),
                 ("applyAllCodeActions", "applyAllCodeActions", "method main()\n    int32 i = 0\n    ++i\nend\n"))
        for command, tokens, text in cases:
            with self.subTest(command):
                results = {}
                for typed_while_awaited in (False, True):
                    folder, server, editor = self.session({"main.k": text}, "main.k", PROGRESS, ["main.k"])
                    main = uri_of(os.path.join(folder, "main.k"))

                    def type_line():
                        editor.versions[main] += 1
                        editor.texts[main] = typed + editor.texts[main]
                        server.notify("textDocument/didChange", {
                            "textDocument": {"uri": main, "version": editor.versions[main]},
                            "contentChanges": [{"range": {"start": {"line": 0, "character": 0},
                                                          "end": {"line": 0, "character": 0}}, "text": typed}]})
                    editor.edits = ["true"]
                    editor.choices = [None] * 3
                    if typed_while_awaited:
                        editor.progress = {tokens: "drop"}
                    else:
                        type_line()
                    id_ = server.request("workspace/executeCommand", {"command": command})
                    if typed_while_awaited:
                        editor.until(lambda m: m.get("method") == "window/workDoneProgress/create"
                                     and m["params"]["token"].startswith(tokens))
                        self.assertEqual(len(editor.dropped), 1)
                        type_line()
                        server.send({"jsonrpc": "2.0", "id": editor.dropped[0]["id"], "result": None})
                    self.assertIs(editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"], True)
                    editor.settle()
                    results[typed_while_awaited] = editor.texts[main]
                    self.finish(server)
                self.assertTrue(results[False].startswith(typed) and results[False] != typed + text, results)
                self.assertEqual(results[True], results[False])

    def test_a_command_whose_token_is_awaited_at_the_shutdown_makes_no_edits(self):
        # The editor answers the command's token only after the shutdown's answer: the command
        # is answered with an error, and nothing else comes but answers (no progress, no edit).
        for command, tokens in (("applyAllCodeActions", "applyAllCodeActions"), ("autoformatAll", "autoformattingAll")):
            with self.subTest(command):
                folder, server, editor = self.session(OVERLAPPING, "main.k", PROGRESS, ["main.k"])
                editor.progress = {tokens: "drop"}
                editor.edits = ["true"]
                id_ = server.request("workspace/executeCommand", {"command": command})
                editor.until(lambda m: m.get("method") == "window/workDoneProgress/create"
                             and m["params"]["token"].startswith(tokens))
                shutdown = server.request("shutdown")
                self.assertIsNone(editor.until(lambda m: "method" not in m and m.get("id") == shutdown)["result"])
                after = len(editor.log)
                server.send({"jsonrpc": "2.0", "id": editor.dropped[0]["id"], "result": None})
                answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
                self.assertEqual(answer.get("error", {}).get("code"), -32803, answer)
                server.notify("exit")
                self.assertEqual(server.wait_exit(), 0)
                run = editor.since(after) + server.remaining_messages()
                self.assertEqual([m for m in run if "method" in m], [], methods(run))
                self.assertEqual(editor.texts[uri_of(os.path.join(folder, "main.k"))], OVERLAPPING["main.k"])

    def test_a_shutdown_while_a_huge_document_is_formatted_stops_the_command(self):
        # The shutdown comes once the command's work has begun (its progress begins just before the
        # first file is formatted): it is answered within a second, the command with an error, and
        # nothing the command would have sent follows it (no edit, no message).
        folder, server, editor = self.session({"main.k": HUGE_UNFORMATTED}, "main.k", PROGRESS)
        main = uri_of(os.path.join(folder, "main.k"))
        editor.open(main, HUGE_UNFORMATTED)
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == main)
        editor.edits = ["true"]
        id_ = server.request("workspace/executeCommand", {"command": "autoformatAll"})
        editor.until(lambda m: m.get("method") == "$/progress" and m["params"]["token"] == "autoformattingAll_1"
                     and m["params"]["value"]["kind"] == "begin")
        after = len(editor.log)
        sent = time.monotonic()
        shutdown = server.request("shutdown")
        self.assertIsNone(editor.until(lambda m: "method" not in m and m.get("id") == shutdown)["result"])
        answered = time.monotonic() - sent
        self.assertLess(answered, SHUTDOWN_ANSWER_SECONDS)
        answers = [m for m in editor.since(after) if "method" not in m and m.get("id") == id_]
        self.assertEqual([m.get("error", {}).get("code") for m in answers], [-32803], methods(editor.since(after)))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)
        run = editor.since(after) + server.remaining_messages()
        self.assertEqual([m["method"] for m in run if m.get("method") == "workspace/applyEdit" or told(m)], [],
                         methods(run))
        self.assertEqual(editor.texts[main], HUGE_UNFORMATTED)

    def test_an_edit_answered_after_the_shutdown_is_followed_by_nothing(self):
        # The editor answers a command's edit only after the shutdown's answer, as applied (the
        # overlapping fixes would then be counted in a question, and the skipped one made again)
        # or refused (the files would be named as left unchanged): the server sends no request
        # and no notification after the shutdown's answer, only the answers it owes.
        for answer in ({"applied": True}, {"applied": False, "failureReason": "read-only"}):
            with self.subTest(applied=answer["applied"]):
                folder, server, editor = self.session(OVERLAPPING, "main.k", EDITS, ["main.k"])
                editor.edits = ["hold"]
                editor.choices = ["Continue"]
                id_ = server.request("workspace/executeCommand", {"command": "applyAllCodeActions"})
                editor.until(lambda m: m.get("method") == "workspace/applyEdit")
                shutdown = server.request("shutdown")
                self.assertIsNone(editor.until(lambda m: "method" not in m and m.get("id") == shutdown)["result"])
                after = len(editor.log)
                server.send({"jsonrpc": "2.0", "id": editor.dropped[0]["id"], "result": answer})
                answered = lambda m: "method" not in m and m.get("id") == id_  # noqa: E731
                if not any(answered(m) for m in editor.log):
                    editor.until(answered)
                server.notify("exit")
                self.assertEqual(server.wait_exit(), 0)
                run = editor.since(after) + server.remaining_messages()
                self.assertEqual([m for m in run if "method" in m], [], methods(run))

    def test_settings_that_name_the_same_start_file_keep_the_project(self):
        # The start file the project has, named again in each spelling an editor may send (as
        # editors send the whole section again whenever any setting changes): "autoformatAll"
        # over the project's files still formats every one of them, as it did before. The start
        # file in the workspace folder, named by its URI, and in a folder below it, named by a
        # value relative to the workspace folder (as every relative value is read).
        files = {"main.k": '#include "lib.k"\nx=1\n', "lib.k": "y=2\n"}
        for below in ("", "src"):
            with self.subTest(folder=below or "the workspace folder"):
                workspace = self.project({})
                folder = os.path.join(workspace, below)
                os.makedirs(folder, exist_ok=True)
                for name, text in files.items():
                    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                        f.write(text)
                start_file = os.path.join(folder, "main.k")
                first = os.path.join(below, "main.k") if below else uri_of(start_file)
                server = self.open_session(workspace, start_file, capabilities=EDITS, root=first)
                editor = Editor(self, server)

                def format_all():
                    editor.edits = ["false"]
                    start = len(editor.log)
                    self.assertIs(editor.command("autoformatAll", [{"openOnly": False}])["result"], True)
                    edit = editor.edit_since(start)
                    editor.settle()
                    return edit["params"]["edit"]["changes"]

                every_file = format_all()
                self.assertEqual(sorted(every_file), sorted(uri_of(os.path.join(folder, name)) for name in files))
                spellings = {"the same value": first, "another URI": "file://localhost" + start_file,
                             "a path": start_file, "a relative path": os.path.join(".", below, "main.k"),
                             "the same value again": first}
                for spelling, root in spellings.items():
                    server.notify("workspace/didChangeConfiguration", {"settings": {"kestro": {"root": root}}})
                    self.assertEqual(format_all(), every_file, spelling)
                self.finish(server)

    def test_the_library_text_that_a_definition_opened_is_not_formatted(self):
        # The editor opens the standard library text where a definition of a library type leads;
        # formatting all open documents formats the project's and leaves that one alone.
        files = {"main.k": "method main()\nint32 n=1\nend\n"}
        folder, server, editor = self.session(files, "main.k", EDITS)
        main = uri_of(os.path.join(folder, "main.k"))
        editor.open(main, files["main.k"])
        id_ = server.request("textDocument/definition", {"textDocument": {"uri": main},
                                                          "position": {"line": 1, "character": 1}})
        [link] = editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"]
        library = link["targetUri"]
        self.assertEqual(os.path.basename(library), "stdlib.k")
        with open(urllib.parse.unquote(urllib.parse.urlparse(library).path), encoding="utf-8") as f:
            editor.open(library, f.read())
        editor.settle()
        start = len(editor.log)
        editor.edits = ["true"]
        self.assertIs(editor.command("autoformatAll")["result"], True)
        edit = editor.edit_since(start)
        self.assertEqual(list(edit["params"]["edit"]["changes"]), [main])
        self.assertEqual(editor.texts[main], "method main()\n\tint32 n = 1\nend\n")
        self.assertEqual(self.essentials(editor.since(start)), ["workspace/applyEdit", "answer"])
        editor.settle()

    def test_a_client_that_applies_no_edits_is_told_so(self):
        folder, server, editor = self.session(OVERLAPPING, "main.k", {"window": {"workDoneProgress": True}},
                                              ["main.k"])
        for command in ("applyAllCodeActions", "autoformatAll"):
            start = len(editor.log)
            id_ = server.request("workspace/executeCommand", {"command": command})
            answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
            self.assertEqual(answer["error"], {"code": -32803, "message": "The client does not apply workspace edits"})
            editor.settle()
            # No token, no edit, no question, and nothing changed that would need a reparse.
            run = editor.since(start)
            self.assertEqual(created(run, ""), [], command)
            self.assertEqual(self.essentials(run), ["answer", "answer"], command)


if __name__ == "__main__":
    lsp_cases.main(WorkspaceCommands)

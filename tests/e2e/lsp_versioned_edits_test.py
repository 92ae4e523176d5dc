"""The workspace commands while the user types: "autoformatAll" and "applyAllCodeActions" send
their edits as the editor is changing the documents they were made from. Each of three scripted
editors checks the versions an edit names as the editor it models does (read from their code):

- VS Code's client (vscode-languageclient 11): every document edit whose version is not null is
  compared with the open document's version; one that differs refuses the whole edit
  ("applied": false). Changes are sent at once, before the answer.
- Neovim 0.7: only the first document edit of a request is checked, and only when its version is
  above 0 (a document is 0 until its first change, then numbered by its change count, which is
  above 1): a buffer that is newer is left alone and the answer is "applied": true all the same.
  It declares no "documentChanges", only operations on files. It applies an edit list one edit
  after the other, from the last; the change of the first goes out at once, the others after a
  debounce, so after the answer.
- eglot 1.9: document edits are applied in order until one names another version than the
  buffer's, which ends the request with an error (the ones before it stay applied). Changes are
  sent when the user pauses, so after the answer.

The user types into a document after the command and before the editor handles the edit (or
before the command, with the change not sent yet). Whatever the editor does, no edit may be
applied to a text it was not made from, the editor must end with the text a fresh server makes
of what the user typed (the server makes the edit again and sends it again), and the server must
then answer as a fresh server on the editor's texts does. The edit requests go out before the
command's answer, except to eglot, whose request of the command gives up after ten seconds and
ends the question an edit asks meanwhile: it gets the answer first and the edits after it. VS
Code's client and eglot get one request for all documents, Neovim (and a
client the server does not know) one per open document; an edit with nothing in it is not sent.

With `timed` the editors send their changes as the real ones do on the clock: VS Code's at once,
Neovim's at most every 150 ms (a change after a longer pause at once, the others together when
150 ms have passed since the last it sent), eglot's half a second after the last key; the user
then types a key every 50 ms while the command runs. These clocks, like the server's waits for
the editor, run at the share WAIT_PERCENT of lsp_client (the times here are the real ones) (and the server must wait for the typing to
pause, not chase every key), or right after Neovim applied the edit, which then reaches the
server in one change with the keys. "Format all files" run first thing in a project indented
with spaces whose files open with comment headers keeps every line's indentation."""

import re
import time

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import WAIT_PERCENT, scaled  # noqa: E402
from lsp_edits import apply_text_edits  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

VSCODE, NEOVIM, EGLOT = "vscode", "neovim", "eglot"
# Two more that check versions as VS Code's client does: eglot from 1.10 on, which names itself,
# and a client the server does not know.
NAMED_EGLOT, OTHER = "named eglot", "other"
# What each editor says of itself at "initialize": its name (eglot 1.9 sends none) and what it
# declares of workspace edits.
CLIENTS = {
    VSCODE: ("Visual Studio Code", {"documentChanges": True, "resourceOperations": ["create", "rename", "delete"]}),
    NEOVIM: ("Neovim", {"resourceOperations": ["rename", "create", "delete"]}),
    EGLOT: (None, {"documentChanges": True}),
    NAMED_EGLOT: ("Eglot", {"documentChanges": True}),
    OTHER: ("Some Editor", {"documentChanges": True}),
}
# How each checks the versions of an edit (the other two as VS Code's client).
CHECKS = {VSCODE: VSCODE, NEOVIM: NEOVIM, EGLOT: EGLOT, NAMED_EGLOT: EGLOT, OTHER: VSCODE}
# The editors that get a command's answer before its edits.
ANSWERED_FIRST = (EGLOT, NAMED_EGLOT)
# Neovim's buffer counts its changes from a few after it was read.
NEOVIM_FIRST_CHANGE = 4

# Two open documents that need formatting and fixing, and a file that is not open, with fixes
# inside its body (reported only once its bodies are resolved) and outside.
FILES = {
    "main.k": '#include "lib.k"\n#include "closed.k"\nmethod main()\n    int32 i=0\n    ++i\nend\n',
    "lib.k": "method helper(string s)\n    int32 n = length(string(s))\nend\n",
    "closed.k": "method other()\n    int32 k=1\n    ++k\n    real64 p = pi\nend\n",
}
OPENED = ("main.k", "lib.k")
# What the user types at the start of a document: code that itself needs formatting and fixing.
TYPED = "int32 typed=1\n++typed\n"
# How the editors send their changes on the clock (seconds, at the share of the server's waits):
# Neovim at most every DEBOUNCE, eglot once the user paused for PAUSE.
DEBOUNCE, PAUSE = scaled(0.15), scaled(0.5)
# The user's typing while a command runs: a key every KEY_EVERY seconds, in each of the
# documents, on new lines above each file's last `end`.
KEY_EVERY = scaled(0.05)
KEYS = "\nk=k+1\nk=k*2\nk=k-3\nk=k+4\nk=k*5\nk=k-6\nk=k+7"
# A project indented with four spaces whose files open with comment headers (their " * " lines
# begin with one blank), with lines inside a string that begin with one blank too; bare.k shows
# no indentation of its own and takes the project's.
SPACES = {
    "main.k": '/*\n * The start file of a project indented with four spaces.\n */\n#include "hull.k"\n'
              '#include "deck.k"\n#include "bare.k"\nmethod main()\n    int32 speed=1\n    if speed > 0\n'
              '        speed=speed+1\n    end\nend\n',
    "hull.k": "/*\n * A method under a header\n * of several lines.\n */\nmethod hull(int32 plates)\n"
              "    int32 welded = plates*2\n    if welded > 0\n        welded=welded-1\n    end\nend\n",
    "deck.k": '/**\n * A string whose lines begin with one blank.\n */\nmethod deck()\n    string notes = "first\n'
              ' second\n third"\n    if length(notes) > 0\n        notes=notes+"!"\n    end\nend\n',
    "bare.k": "/*\n * No indented code line of its own.\n */\nmethod bare()\nint32 b=1\nend\n",
}


class Editor(lsp_cases.AnsweringEditor):
    """One scripted editor of the kind `kind`: its documents (text, version, the text of every
    version), the changes it has not sent yet, and its handling of the server's requests.
    `before_edit` runs when an edit request arrives, before the editor looks at it (the user
    typing while the edit is on its way); it gets the request and the count of edit requests."""

    def __init__(self, test, server, kind, folder, timed=False):
        self.test = test
        self.folder = folder
        self.server = server
        self.name = kind
        self.kind = CHECKS[kind]
        self.timed = timed
        self.texts, self.versions, self.history = {}, {}, {}
        self.unsent = []
        self.send_at = {}  # with `timed`: uri: when its unsent change goes out
        self.last_sent = {}  # with `timed`: uri: when its last change went out
        self.log = []
        self.edit_requests = 0
        self.requests_for = {}  # uri: how many edit requests named it
        self.before_edit = None
        self.choices = []
        self.questions = []
        self.applied = []  # (uri, the version the edit named, the text it was applied to)
        self.refused = []  # the documents whose edit was refused as stale
        # An edit with a null version is made from the file on disk: an editor that has the
        # document open with another text applies it in the wrong places (VS Code's client and
        # Neovim do). A careful editor refuses it as one whose version is stale.
        self.careful = False

    def open(self, uri, text):
        version = 1 if self.kind == VSCODE else 0
        self.texts[uri], self.versions[uri], self.history[uri] = text, version, {version: text}
        self.server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "kestro", "version": version, "text": text}})

    def change(self, uri, text, send=None):
        """The document becomes `text`, as typing or an applied edit makes it; the change goes to
        the server at once (VS Code), or waits for flush() (the others), unless `send` says."""
        if self.kind == NEOVIM and self.versions[uri] == 0:
            self.versions[uri] = NEOVIM_FIRST_CHANGE
        else:
            self.versions[uri] += 1
        self.texts[uri] = text
        self.history[uri][self.versions[uri]] = text
        if uri not in self.unsent:
            self.unsent.append(uri)
        if self.timed:
            now = time.monotonic()
            if self.kind == VSCODE:
                self.send_at[uri] = now
            elif self.kind == NEOVIM:
                self.send_at[uri] = max(now, self.last_sent.get(uri, 0) + DEBOUNCE)
            else:
                self.send_at[uri] = now + PAUSE
            self.flush_due()
        elif send if send is not None else self.kind == VSCODE:
            self.flush()

    def flush(self, uris=None):
        for uri in list(self.unsent):
            if uris is not None and uri not in uris:
                continue
            self.server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": self.versions[uri]},
                "contentChanges": [{"text": self.texts[uri]}]})
            self.unsent.remove(uri)
            self.send_at.pop(uri, None)
            self.last_sent[uri] = time.monotonic()

    def flush_due(self):
        now = time.monotonic()
        self.flush([uri for uri, at in self.send_at.items() if at <= now])

    def next_message(self, until=None):
        """The server's next message; with `timed` the changes fall due on the way. With `until`
        (a time), NOTHING once it has come without a message."""
        while True:
            self.flush_due()
            due = [at for at in self.send_at.values()] + ([until] if until is not None else [])
            if not due:
                return self.server.next_message()
            message = self.server.message_within(min(due) - time.monotonic())
            if message is not self.server.NOTHING:
                return message
            if until is not None and time.monotonic() >= until:
                return message

    def pump(self, seconds):
        """Reads and answers the server's messages for `seconds`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            message = self.next_message(until=end)
            if message is None:
                raise AssertionError("the server's output ended; log:\n" + "".join(self.server.stderr_lines))
            if message is self.server.NOTHING:
                continue
            self.log.append(message)
            if "method" in message and "id" in message:
                self._answer(message)

    def type_keys(self, uris, keys=KEYS, every=KEY_EVERY):
        """Types `keys` one by one into each document of `uris`, a key every `every` seconds, at
        the end of the line above its last `end` (where its cursor stays, whatever edits above)."""
        for key in keys:
            for uri in uris:
                lines = self.texts[uri].split("\n")
                last = max(i for i, line in enumerate(lines) if line == "end") - 1
                lines[last] += key
                self.change(uri, "\n".join(lines))
            self.pump(every)

    def uri(self, name):
        return uri_of(os.path.join(self.folder, name))

    def type_at_start(self, uri, text=TYPED, send=None):
        self.change(uri, text + self.texts[uri], send)

    def _document_edits(self, edit):
        """The edit's documents as (uri, version or None, edits), in order."""
        if "documentChanges" in edit:
            return [(c["textDocument"]["uri"], c["textDocument"]["version"], c["edits"]) for c in edit["documentChanges"]]
        return [(uri, None, edits) for uri, edits in edit.get("changes", {}).items()]

    def _apply(self, uri, version, edits):
        if uri not in self.texts:  # a file that is not open is opened to take the edit
            self.open(uri, self.test.disk_text(uri))
        self.applied.append((uri, version, self.texts[uri]))
        if version is not None:
            named = self.history[uri].get(version)
            if self.kind == NEOVIM and version == 1 and self.versions[uri] == 0:
                named = self.history[uri][0]
            self.test.assertEqual(named, self.texts[uri], f"an edit made on another text than {uri}'s")
        if edits and self.kind == NEOVIM:
            # One edit after the other, from the last start, the last listed first at one start;
            # the change of the first goes out at once (its debounce has long passed), those of
            # the others after the debounce.
            order = sorted(range(len(edits)), key=lambda i: (edits[i]["range"]["start"]["line"],
                                                             edits[i]["range"]["start"]["character"], i), reverse=True)
            for count, index in enumerate(order):
                self.change(uri, apply_text_edits(self.texts[uri], [edits[index]]),
                            send=None if self.timed else count == 0)
        elif edits:
            self.change(uri, apply_text_edits(self.texts[uri], edits), send=self.kind == VSCODE)

    def _made_from_another_text(self, uri, version):
        """Whether a careful editor finds an edit named with a null version made from another
        text than the open document's."""
        return self.careful and version is None and uri in self.texts and self.texts[uri] != self.test.disk_text(uri)

    def _apply_edit(self, message):
        documents = self._document_edits(message["params"]["edit"])
        for uri, version, _ in documents:
            if self._made_from_another_text(uri, version):
                self.refused.append(uri)
                return ({"error": {"code": -32603, "message": f"Edits on {uri} are not made on its text"}}
                        if self.kind == EGLOT else {"result": {"applied": False}})
        if self.kind == VSCODE:
            for uri, version, _ in documents:
                if version is not None and uri in self.texts and version != self.versions[uri]:
                    self.refused.append(uri)
                    return {"result": {"applied": False}}
            for uri, version, edits in documents:
                self._apply(uri, version, edits)
            return {"result": {"applied": True}}
        if self.kind == NEOVIM:
            for index, (uri, version, edits) in enumerate(documents):
                if index == 0 and version is not None and version > 0 and uri in self.texts \
                        and self.versions[uri] > version:
                    self.refused.append(uri)
                    continue  # "Buffer ... newer than edits."
                self._apply(uri, version, edits)
            return {"result": {"applied": True}}
        for uri, version, edits in documents:
            if version is not None and version != self.versions.get(uri):
                self.refused.append(uri)
                return {"error": {"code": -32603, "message": f"Edits on {uri} require version {version}, "
                                                            f"you have {self.versions.get(uri)}"}}
            self._apply(uri, version, edits)
        return {"result": {"applied": True}}

    def _answer(self, message):
        method = message["method"]
        if method == "workspace/applyEdit":
            self.edit_requests += 1
            for uri, _, _ in self._document_edits(message["params"]["edit"]):
                self.requests_for[uri] = self.requests_for.get(uri, 0) + 1
            if self.before_edit:
                self.before_edit(message, self.edit_requests)
            answer = self._apply_edit(message)
            if answer is None:  # never answered
                return
            self.server.send({"jsonrpc": "2.0", "id": message["id"], **answer})
            # Neovim's debounce and eglot's pause send what changed after the answer.
            if not self.timed:
                self.flush()
        elif method == "window/showMessageRequest":
            self.questions.append(message["params"])
            choice = self.choices.pop(0) if self.choices else message["params"]["actions"][0]["title"]
            self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": {"title": choice}})
        else:
            self.server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def counts(self):
        """The counts of fixes the server showed, in order: messages that ask nothing."""
        return [m["params"]["message"] for m in self.log if m.get("method") == "window/showMessage"
                and m["params"]["message"].startswith("Magic auto-fixes applied")]

    def warnings(self):
        """The messages at warning level or above the server showed or asked of its own (not the
        log records it forwards, which begin with their time)."""
        return [m["params"] for m in self.log if m.get("method") in ("window/showMessage", "window/showMessageRequest")
                and m["params"]["type"] <= 2 and not re.match(r"\d+\.\d+\t", m["params"]["message"])]

    def request(self, method, params):
        self.flush()  # editors send their changes before a request
        id_ = self.server.request(method, params)
        return self.until(lambda m: "method" not in m and m.get("id") == id_)

    def settle(self):
        """Every effect of what was sent so far is written (the server handles messages in
        order; a document request waits for the analysis), and nothing is left unsent."""
        self.flush()
        uri = next(iter(self.texts))
        for _ in range(2):
            self.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})


class VersionedEdits(ProjectSession):
    """Each command and form, with each editor, the user typing in the window."""

    def disk_text(self, uri):
        with open(uri[len("file://"):], encoding="utf-8") as f:
            return f.read()

    def session(self, kind, files=FILES, opened=OPENED, start="main.k", timed=False, progress=False):
        name, workspace_edit = CLIENTS[kind]
        folder = self.project(files)
        capabilities = {"workspace": {"applyEdit": True, "workspaceEdit": workspace_edit}}
        if progress:
            capabilities["window"] = {"workDoneProgress": True}
        server = self.open_session(folder, start, client_name=name, capabilities=capabilities)
        editor = Editor(self, server, kind, folder, timed)
        for file in opened:
            editor.open(editor.uri(file), files[file])
        editor.settle()
        return server, editor

    def run_command(self, editor, command, open_only, edits=True):
        """Runs the command and lets everything it causes settle; returns the messages. With
        `edits`, an edit must come before the command's answer (after it, for eglot)."""
        start = len(editor.log)
        answer = editor.request("workspace/executeCommand",
                                {"command": command, "arguments": [{"openOnly": open_only}]})
        self.assertIs(answer["result"], True)
        run = editor.log[start:]
        requests = [m for m in run if m.get("method") == "workspace/applyEdit"]
        if editor.name in ANSWERED_FIRST:
            self.assertEqual(requests, [], "an edit before the command's answer")
            if edits:
                editor.until(lambda m: m.get("method") == "workspace/applyEdit")
        elif edits:
            self.assertTrue(requests, "no edit before the command's answer")
        self.delivered(editor, start)
        return editor.log[start:]

    def fresh_texts(self, kind, command, open_only, texts):
        """The texts a fresh server's command makes of `texts` (file name to text) with the same
        editor, nobody typing."""
        server, editor = self.session(kind, files={**FILES, **texts}, opened=OPENED)
        self.run_command(editor, command, open_only)
        # Nobody typed: no edit went out that the editor found stale (Neovim shows the user each).
        self.assertEqual(editor.refused, [], f"{kind} {command}")
        result = {name: editor.texts.get(editor.uri(name)) for name in FILES}
        answers = {name: self.answers(editor, name) for name in OPENED}
        answers["counts"] = editor.counts()
        self.finish(server)
        return result, answers

    def answers(self, editor, name):
        params = {"textDocument": {"uri": editor.uri(name)}}
        return {method: editor.request(method, params)["result"]
                for method in ("textDocument/documentSymbol", "textDocument/foldingRange",
                               "textDocument/semanticTokens/full")}

    def check_session(self, kind, command, open_only, typing):
        """One session: `typing(editor, message, count)` types while the edits are on their way."""
        server, editor = self.session(kind)
        typed = {}

        def before_edit(message, count):
            typing(editor, message, count)
            if count == 1:  # nothing of the command's is applied yet
                typed.update({name: editor.texts[editor.uri(name)] for name in OPENED})

        editor.before_edit = before_edit
        run = self.run_command(editor, command, open_only)
        ordered = [m.get("method", "answer") for m in run if m.get("method") in ("workspace/applyEdit", None)
                   or ("method" not in m and "id" in m)]
        self.assertEqual(ordered[0], "answer" if kind in ANSWERED_FIRST else "workspace/applyEdit", ordered)
        self.assertTrue(typed, "no edit request came")
        # What the user typed (and the closed file as it is on disk) made by a fresh server.
        expected, fresh_answers = self.fresh_texts(kind, command, open_only, {n: t for n, t in typed.items()})
        for name in OPENED:
            self.assertEqual(editor.texts[editor.uri(name)], expected[name], f"{kind} {command} {name}")
        if not open_only:
            self.assertEqual(editor.texts.get(editor.uri("closed.k")), expected["closed.k"])
        for name in OPENED:
            self.assertEqual(self.answers(editor, name), fresh_answers[name], f"{kind} {command} {name}")
        # The edits made again carry every fix the first ones did: the count is a fresh server's.
        self.assertEqual(editor.counts(), fresh_answers["counts"], f"{kind} {command}")
        self.assertEqual(editor.warnings(), [], "a file was reported unchanged")
        return server, editor, run

    def test_typing_after_the_command_before_the_edit_is_handled(self):
        typed_into = []

        def typing(editor, message, count):
            # The user types into the first open document the first edit request is for.
            if count == 1:
                typed_into[:] = [next(uri for uri in self.edited_uris(message) if uri in editor.texts)]
                editor.type_at_start(typed_into[0])

        for kind in (VSCODE, NEOVIM, EGLOT):
            for command in ("autoformatAll", "applyAllCodeActions"):
                for open_only in (True, False):
                    with self.subTest(kind=kind, command=command, open_only=open_only):
                        server, editor, run = self.check_session(kind, command, open_only, typing)
                        # The document typed into got its edits a second time, made on its new text.
                        self.assertGreaterEqual(editor.requests_for[typed_into[0]], 2)
                        self.finish(server)

    def test_typing_before_the_command_not_yet_sent(self):
        # Neovim sends another buffer's change after its debounce, eglot after the user's pause:
        # the server makes the edit on the text before the typing, which the editor already has.
        def typing(editor, message, count):
            pass

        for kind in (NEOVIM, EGLOT):
            for command in ("autoformatAll", "applyAllCodeActions"):
                with self.subTest(kind=kind, command=command):
                    server, editor = self.session(kind)
                    editor.type_at_start(editor.uri("lib.k"), send=False)
                    typed = {name: editor.texts[editor.uri(name)] for name in OPENED}
                    self.run_command(editor, command, True)
                    expected, _ = self.fresh_texts(kind, command, True, typed)
                    for name in OPENED:
                        self.assertEqual(editor.texts[editor.uri(name)], expected[name], f"{kind} {command} {name}")
                    self.finish(server)

    def test_a_file_the_editor_keeps_refusing_is_named_to_the_user(self):
        # The editor refuses every edit of lib.k without any change of it (read-only, say): after
        # a wait for a change that would explain it, the user learns which file was left as it
        # was, in a message that asks for nothing; main.k is formatted all the same. eglot answers
        # a refusal with an error, once it has applied the documents before the one it refuses:
        # those after it go again. VS Code's client refuses the whole request, which does not
        # tell which file it could not take: each goes again on its own.
        for kind in (VSCODE, EGLOT):
            with self.subTest(kind=kind):
                server, editor = self.session(kind, files={**FILES, "lib.k": "method helper()\nint32 n=1\nend\n"})
                lib = editor.uri("lib.k")
                refuse = editor._apply_edit

                def read_only(message):
                    if lib in self.edited_uris(message):
                        return ({"result": {"applied": False}} if kind == VSCODE
                                else {"error": {"code": -32603, "message": "read-only"}})
                    return refuse(message)

                editor._apply_edit = read_only
                self.run_command(editor, "autoformatAll", True)
                self.assertEqual(editor.warnings(), [{
                    "type": 2,
                    "message": "Autoformatting all left these files unchanged, since they changed while their "
                               "edits were on the way or the editor refused them; run it again to change them:\nlib.k"}])
                self.assertEqual(editor.questions, [])
                self.assertEqual(editor.texts[lib], "method helper()\nint32 n=1\nend\n")
                self.assertEqual(editor.requests_for[lib], 2 if kind == VSCODE else 1)
                self.assertIn("int32 i = 0", editor.texts[editor.uri("main.k")])
                self.finish(server)

    def test_format_all_files_keeps_the_indentation_of_each_file_or_the_editor_s(self):
        # A project indented with spaces stays indented with spaces, one with tabs with tabs;
        # once the editor has sent formatting options, they format every file.
        files = {"main.k": '#include "spaces.k"\n#include "tabs.k"\nmethod main()\n    int32 a=1\n'
                           '    if a > 0\n        a=2\n    end\nend\n',
                 "spaces.k": "method s()\n  int32 b=1\n  if b > 0\n      b=2\n  end\nend\n",
                 "tabs.k": "method t()\n\tint32 c=1\n\tif c > 0\n\t\t\tc=2\n\tend\nend\n"}
        server, editor = self.session(VSCODE, files=files, opened=("main.k",))
        self.run_command(editor, "autoformatAll", False)
        self.assertEqual(editor.texts[editor.uri("main.k")],
                         '#include "spaces.k"\n#include "tabs.k"\nmethod main()\n    int32 a = 1\n'
                         '    if a > 0\n        a = 2\n    end\nend\n')
        self.assertEqual(editor.texts[editor.uri("spaces.k")], "method s()\n  int32 b = 1\n  if b > 0\n    b = 2\n  end\nend\n")
        self.assertEqual(editor.texts[editor.uri("tabs.k")], "method t()\n\tint32 c = 1\n\tif c > 0\n\t\tc = 2\n\tend\nend\n")
        # The editor formats one document with tabs of 8: those options format all files now.
        main = editor.uri("main.k")
        editor.request("textDocument/formatting", {"textDocument": {"uri": main},
                                                   "options": {"tabSize": 8, "insertSpaces": False}})
        self.run_command(editor, "autoformatAll", False)
        for name in ("main.k", "spaces.k", "tabs.k"):
            lines = editor.texts[editor.uri(name)].split("\n")
            self.assertFalse([line for line in lines if line.startswith(" ")], name)
            self.assertTrue([line for line in lines if line.startswith("\t")], name)
        self.finish(server)

    def test_an_edit_never_answered_answers_the_command_all_the_same(self):
        # The editor never answers the edit request: after a few seconds the command is answered,
        # and the server goes on answering.
        server, editor = self.session(VSCODE)
        editor._apply_edit = lambda message: None
        id_ = server.request("workspace/executeCommand", {"command": "autoformatAll"})
        answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIs(answer["result"], True)
        methods = [m.get("method", "answer") for m in editor.log if m.get("method") != "window/logMessage"]
        self.assertLess(methods.index("workspace/applyEdit"), methods.index("answer", methods.index("workspace/applyEdit")))
        self.assertTrue(editor.request("textDocument/documentSymbol", {"textDocument": {"uri": editor.uri("main.k")}})["result"])
        self.finish(server)

    # The moments at which the user opens closed.k and types at its start while a command over
    # every file runs (the name of each one's case): before the command; in the same breath as
    # the command (the server reads the opening while it makes the edits, or before it sends
    # them); at the command's first progress report, while the server makes them; when the edit
    # request has come, before the editor handles it (the server sent it before it read the
    # opening); once the editor has applied it.
    OPENED_AT = {"before": "before_the_command", "with the command": "with_the_command",
                 "at the first report": "while_the_edits_are_made", "before the edit is handled": "when_the_edit_has_come",
                 "after the edit is applied": "after_the_edit_is_applied"}

    def check_opened_while_the_command_runs(self, moment):
        closed = "closed.k"
        for kind in (VSCODE, NEOVIM, EGLOT):
            for command in ("autoformatAll", "applyAllCodeActions"):
                with self.subTest(kind=kind, command=command, moment=moment):
                    # Only the moment of the report asks for progress: without it the command runs
                    # as it comes, and the opening sent with it is read while the edits are made.
                    server, editor = self.session(kind, progress=moment == "at the first report")
                    editor.careful = True
                    uri = editor.uri(closed)

                    def open_and_type():
                        editor.open(uri, FILES[closed])
                        editor.type_at_start(uri, send=True)

                    if moment == "before":
                        open_and_type()
                        editor.settle()
                    if moment == "before the edit is handled":
                        editor.before_edit = lambda message, count: open_and_type() if count == 1 else None
                    if moment == "after the edit is applied":
                        applied = editor._apply_edit

                        def then_type(message):
                            answer = applied(message)
                            if uri in self.edited_uris(message) and not typed_after:
                                typed_after.append(uri)
                                editor.type_at_start(uri, send=True)
                            return answer

                        typed_after = []

                        editor._apply_edit = then_type
                    start = len(editor.log)
                    id_ = server.request("workspace/executeCommand",
                                         {"command": command, "arguments": [{"openOnly": False}]})
                    if moment == "with the command":
                        open_and_type()
                    if moment == "at the first report":
                        editor.until(lambda m: m.get("method") == "$/progress"
                                     and m["params"]["value"]["kind"] == "report")
                        open_and_type()
                    self.assertIs(editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"], True)
                    self.delivered(editor, start)
                    final = {name: editor.texts.get(editor.uri(name)) for name in FILES}
                    self.assertEqual(editor.warnings(), [], f"{kind} {command}")
                    if moment == "after the edit is applied":
                        # The edit was applied to the disk's text, then the user typed above it.
                        fresh, _ = self.fresh_texts(kind, command, False, {})
                        expected = {**fresh, closed: TYPED + fresh[closed]}
                    else:
                        # Every file as a fresh server's command makes it of what the user typed:
                        # no edit landed on a text it was not made from, and none was lost.
                        expected, _ = self.fresh_texts(kind, command, False, {closed: TYPED + FILES[closed]})
                    self.assertEqual(final, expected, f"{kind} {command}")
                    self.finish(server)

    def delivered(self, editor, start=None):
        """Reads and answers until the server has seen the edits of the command sent at `start`
        (the log's length then; by default the last command) through (it logs how that ended),
        then lets everything settle."""
        def ended(message):
            return message.get("method") == "window/logMessage" and "Edits delivered:" in message["params"]["message"]

        if start is None or not any(ended(m) for m in editor.log[start:]):
            editor.until(ended)
        editor.settle()

    def formatted(self, kind, texts, opened):
        """What a fresh server's "format all files" makes of `texts`, nobody typing."""
        server, editor = self.session(kind, files=texts, opened=opened)
        self.run_command(editor, "autoformatAll", False, edits=False)
        result = {name: editor.texts.get(editor.uri(name), texts[name]) for name in texts}
        self.finish(server)
        return result

    def test_format_all_files_first_keeps_a_spaces_project_s_indentation(self):
        # No formatting request before: each file keeps its own indentation as its code lines
        # show it (the headers' " * " lines and the lines inside the string tell nothing), line for
        # line; bare.k, which shows none, takes the project's. The rest is formatted.
        def indentation(text):
            return [line[:len(line) - len(line.lstrip(" \t"))] for line in text.split("\n")]

        for kind in (VSCODE, NEOVIM, EGLOT):
            with self.subTest(kind=kind):
                server, editor = self.session(kind, files=SPACES, opened=("main.k", "hull.k"))
                self.run_command(editor, "autoformatAll", False)
                texts = {name: editor.texts.get(editor.uri(name)) for name in SPACES}
                for name in ("main.k", "hull.k", "deck.k"):
                    self.assertEqual(indentation(texts[name]), indentation(SPACES[name]), f"{kind} {name}")
                self.assertIn("        speed = speed + 1\n", texts["main.k"])
                self.assertIn("    int32 welded = plates * 2\n", texts["hull.k"])
                self.assertIn('        notes = notes + "!"\n', texts["deck.k"])
                self.assertEqual(texts["bare.k"], "/*\n * No indented code line of its own.\n */\nmethod bare()\n"
                                                  "    int32 b = 1\nend\n")
                self.assertEqual(editor.warnings(), [])
                self.finish(server)

    # The files of the typing tests: each declares the `k` that KEYS types, and needs formatting.
    TYPED_FILES = {**FILES, "main.k": FILES["main.k"].replace("int32 i=0\n    ++i", "int32 k=0\n    ++k"),
                   "lib.k": FILES["lib.k"].replace("int32 n = ", "int32 k=")}

    def test_typing_on_while_the_command_runs(self):
        # A key every 50 ms for two seconds in each of three documents, from the command on, the
        # changes sent as each editor sends them: the server makes each file's edits again once
        # its document is quiet, so every file ends formatted, nothing the user typed is lost and
        # no file is named as left unchanged.
        files = self.TYPED_FILES
        for kind in (VSCODE, NEOVIM, EGLOT):
            with self.subTest(kind=kind):
                server, editor = self.session(kind, files=files, opened=tuple(files), timed=True)
                uris = [editor.uri(name) for name in files]
                server.request("workspace/executeCommand", {"command": "autoformatAll"})
                editor.type_keys(uris)
                typed = {name: editor.texts[editor.uri(name)] for name in files}
                self.delivered(editor)
                final = {name: editor.texts[editor.uri(name)] for name in files}
                self.assertEqual(editor.warnings(), [], kind)
                # Formatted: a fresh server's command changes nothing more, and what was typed is
                # all there, blanks aside.
                self.assertEqual(self.formatted(kind, final, tuple(files)), final, kind)
                for name in files:
                    self.assertEqual("".join(final[name].split()), "".join(typed[name].split()), f"{kind} {name}")
                self.finish(server)

    def test_neovim_s_change_of_the_edit_and_the_keys_after_it_is_the_edit_applied(self):
        # Neovim applies the edit, the user types on at once, and its next change holds both (it
        # sends at most every 150 ms): the edit is taken, what was typed is formatted once the
        # user pauses, and the file is not named as left unchanged.
        server, editor = self.session(NEOVIM, files=self.TYPED_FILES, timed=True)
        main = editor.uri("main.k")
        server.request("workspace/executeCommand", {"command": "autoformatAll"})
        editor.until(lambda m: m.get("method") == "workspace/applyEdit" and main in self.edited_uris(m))
        self.assertIn(main, [uri for uri, _, _ in editor.applied], "the edit was not applied")
        editor.type_keys([main])
        self.delivered(editor)
        self.assertEqual(editor.warnings(), [])
        self.assertEqual(editor.refused, [])
        final = {name: editor.texts[editor.uri(name)] for name in OPENED}
        formatted = self.formatted(NEOVIM, {**self.TYPED_FILES, **final}, OPENED)
        self.assertEqual({name: formatted[name] for name in OPENED}, final)
        self.finish(server)

    def test_requests_per_client(self):
        # Clients that check the version of every document of an edit get one request for all
        # files; Neovim, which checks the first alone, and a client the server does not know get
        # one per open document and one for the files that are not open.
        files = {**FILES, "lib.k": FILES["lib.k"].replace("int32 n = ", "int32 n=")}
        for kind, requests in ((VSCODE, [3]), (EGLOT, [3]), (NAMED_EGLOT, [3]), (NEOVIM, [1, 1, 1]), (OTHER, [1, 1, 1])):
            with self.subTest(kind=kind):
                server, editor = self.session(kind, files=files)
                run = self.run_command(editor, "autoformatAll", False)
                edits = [m for m in run if m.get("method") == "workspace/applyEdit"]
                self.assertEqual(sorted(len(self.edited_uris(m)) for m in edits), requests, kind)
                self.assertEqual(editor.warnings(), [])
                self.finish(server)

    def test_no_request_for_an_empty_edit(self):
        # Once everything is formatted and fixed, the commands send no edit (eglot would ask the
        # user to confirm an empty one); they are answered, and the fixes' count comes as ever.
        for kind in (VSCODE, NEOVIM, EGLOT):
            with self.subTest(kind=kind):
                server, editor = self.session(kind)
                # The fixes of lib.k come one after the other (the cast, then the call's form).
                for command in ("applyAllCodeActions", "applyAllCodeActions", "autoformatAll"):
                    self.run_command(editor, command, False)
                start, asked = len(editor.log), len(editor.questions)
                for command in ("applyAllCodeActions", "autoformatAll"):
                    answer = editor.request("workspace/executeCommand",
                                            {"command": command, "arguments": [{"openOnly": False}]})
                    self.assertIs(answer["result"], True)
                editor.settle()
                run = editor.log[start:]
                self.assertEqual([m for m in run if m.get("method") == "workspace/applyEdit"], [], kind)
                self.assertEqual(editor.counts()[-1:], ["Magic auto-fixes applied: 0"])
                self.assertEqual(editor.questions[asked:], [])
                self.finish(server)

    # How long the user takes to answer the editor's question before it applies an edit (a list of
    # files read for a minute): far beyond the few seconds a request waited for its answer before.
    LATE_ANSWER = scaled(45)

    def test_an_edit_answered_late_never_or_after_a_change(self):
        # The server waits for the editor's answer to an edit as long as the editor is there.
        # Answered late, the edits are taken and nothing is reported; never answered, nothing is
        # reported either, the server answers on and shuts down; a document changed while the
        # answer is awaited has its edits made again on the new text and sent again (the late
        # answer to the first edit is a refusal, as its version is stale), and ends formatted. eglot,
        # whose reader may leave an edit that came with the command's answer unread, hears once
        # more from the server while its edit waits.
        def ended(message):
            return message.get("method") == "window/logMessage" and "Edits delivered:" in message["params"]["message"]

        def edit_request(message):
            return message.get("method") == "workspace/applyEdit"

        runs = []
        for kind in (VSCODE, EGLOT):
            for case in ("late", "never", "changed"):
                server, editor = self.session(kind)
                held = []
                editor._apply_edit = lambda message, held=held: held.append(message)
                editor.server.request("workspace/executeCommand", {"command": "autoformatAll"})
                editor.until(edit_request)
                self.assertEqual(len(held), 1, f"{kind} {case}")
                runs.append((kind, case, server, editor, held))
        # The user's time at the question, on the editors' clock.
        deadline = time.monotonic() + self.LATE_ANSWER
        while time.monotonic() < deadline:
            for kind, case, server, editor, held in runs:
                editor.pump(scaled(0.25))
        for kind, case, server, editor, held in runs:
            with self.subTest(kind=kind, case=case):
                main = editor.uri("main.k")
                self.assertEqual([m for m in editor.log if ended(m)], [], "the delivery ended unanswered")
                if kind in ANSWERED_FIRST:
                    after = editor.log[[m.get("method") for m in editor.log].index("workspace/applyEdit"):]
                    self.assertIn("Edits sent; waiting for the editor's answer",
                                  [m["params"]["message"] for m in after if m.get("method") == "window/logMessage"])
                editor._apply_edit = lambda message, editor=editor: Editor._apply_edit(editor, message)
                if case == "changed":
                    editor.type_at_start(main, send=True)
                    again = editor.until(lambda m: edit_request(m) or ended(m))
                    self.assertTrue(edit_request(again), "the edits were not made again after the change")
                if case != "never":
                    (message,) = held
                    editor.server.send({"jsonrpc": "2.0", "id": message["id"], **editor._apply_edit(message)})
                    editor.flush()
                    self.delivered(editor)
                    self.assertIn("int32 i = 0", editor.texts[main])
                    if case == "changed":
                        self.assertEqual(editor.refused, [main])
                        self.assertTrue(editor.texts[main].startswith("int32 typed = 1\n"), editor.texts[main])
                else:
                    editor.settle()
                    self.assertEqual([m for m in editor.log if ended(m)], [], "the delivery ended unanswered")
                    self.assertNotIn("int32 i = 0", editor.texts[main])
                self.assertEqual(editor.warnings(), [])
                if case == "never":
                    # The edit still waits for its answer: the shutdown is answered all the same.
                    shutdown = editor.request("shutdown", None)
                    self.assertIsNone(shutdown["result"])
                    server.notify("exit")
                    self.assertEqual(server.wait_exit(), 0)
                self.finish(server)

    @staticmethod
    def edited_uris(message):
        edit = message["params"]["edit"]
        if "documentChanges" in edit:
            return [c["textDocument"]["uri"] for c in edit["documentChanges"]]
        return list(edit.get("changes", {}))


# One case for each moment at which the user opens the closed file.
for _moment, _name in VersionedEdits.OPENED_AT.items():
    setattr(VersionedEdits, "test_a_closed_file_opened_and_typed_in_" + _name,
            lambda self, moment=_moment: self.check_opened_while_the_command_runs(moment))


if __name__ == "__main__":
    lsp_cases.main(VersionedEdits)

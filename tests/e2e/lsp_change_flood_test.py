"""Whole texts that pile up: an editor that sends the whole text of a large document (two
megabytes of generated methods that all need indenting) with every change, a few hundred of them written as
fast as the pipe takes them, while "Format all files" waits for the document to be quiet. The
server reads on while it is busy (a reparse, the command's edits), and a whole text it has read
replaces the changes of the same document that wait before it, so that what it holds follows the
documents, not the number of changes: its peak resident memory (VmHWM, read all along) stays
below one and a half times what it held with the document analysed (a reparse builds its analysis
while the one before it is freed) and room for a few dozen of its texts. The command is answered; once the
editor stops, the edits are made again on the last text and applied, and the server's
diagnostics and text are those of that text. A shutdown written while the changes pile up is
answered within a second of its write."""

import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import SLOWDOWN, frame  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

# The editor applies workspace edits that name the versions of open documents.
CAPABILITIES = {"workspace": {"applyEdit": True, "workspaceEdit": {"documentChanges": True}}}
CLIENT = "Some Editor"
# The document: a head whose call names the change (its one diagnostic), then about two megabytes
# of methods without indentation.
METHODS = 32000
BODY = "".join(f"method m{n}(int32 v) returns int32\nint32 w = v * {n % 7} + 1\nreturn w + v\nend\n"
               for n in range(METHODS))
# How many changes the editor sends at most, and after the command's answer (when it comes before
# the last) how many more before the shutdown.
CHANGES = 300
AFTER_ANSWER = 20
# The shutdown's answer, from its write.
ANSWER_SECONDS = 1.0 * SLOWDOWN
# The bound of the server's peak: what it held with the document analysed, half of that again (a
# reparse builds its analysis while the one before it is freed), and room for the texts that it
# holds beside its analyses (the store's, the change analysis', the edits' and those read and not
# handled yet). The changes that the editor sends come to far more.
ANALYSES = 1.5
TEXTS_ROOM = 64


def head(change):
    return f"method main()\nundefined_{change}()\nend\n"


def document(change):
    return head(change) + BODY


def apply_edits(text, edits):
    """The text with the edits applied (ASCII text: a character is a byte), each edit placed on the
    unchanged text, in order at one start."""
    starts = [0]
    for index, character in enumerate(text):
        if character == "\n":
            starts.append(index + 1)

    def offset(position):
        if position["line"] >= len(starts):
            return len(text)
        start = starts[position["line"]]
        end = text.find("\n", start)
        end = len(text) if end < 0 else end
        return min(start + position["character"], end)

    placed = sorted(((offset(e["range"]["start"]), offset(e["range"]["end"]), i, e["newText"])
                     for i, e in enumerate(edits)), key=lambda p: (p[0], p[2]))
    parts, at = [], 0
    for begin, end, _, new_text in placed:
        parts.append(text[at:begin])
        parts.append(new_text)
        at = max(at, end)
    parts.append(text[at:])
    return "".join(parts)


class Editor:
    """The editor's one document and its changes, written by the typing thread and read by the
    test's thread; every write to the server goes under one lock (a frame is never split)."""

    def __init__(self, server, uri):
        self.server = server
        self.uri = uri
        self.lock = threading.Lock()
        self.change = 0
        self.version = 1
        self.typing = False
        # The frame of a change without its head: the body's JSON text is made once.
        body = json.dumps(BODY)[1:-1].encode()
        self.frame_parts = (b'{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":'
                            + json.dumps(uri).encode() + b',"version":', b'},"contentChanges":[{"text":"',
                            body + b'"}]}}')

    def write(self, data):
        with self.lock:
            self.server.send_raw(data)

    def send(self, message):
        self.write(frame(json.dumps(message, separators=(",", ":")).encode()))

    def type_change(self):
        """The next whole text of the document (its head names the change)."""
        with self.lock:
            self.change += 1
            self.version += 1
            start, middle, end = self.frame_parts
            self.server.send_raw(frame(start + str(self.version).encode() + middle
                                       + json.dumps(head(self.change))[1:-1].encode() + end))

    def text(self):
        return document(self.change)


class ChangeFlood(ProjectSession):

    def setUp(self):
        self.folder = self.project({"main.k": document(0)})
        self.path = os.path.join(self.folder, "main.k")
        self.uri = uri_of(self.path)
        self.server = self.open_session(self.folder, "main.k", capabilities=CAPABILITIES, client_name=CLIENT)
        self.editor = Editor(self.server, self.uri)
        # Sent whole as the editor's document, as an editor opens it.
        self.editor.send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": self.uri, "languageId": "kestro", "version": 1, "text": document(0)}}})
        self.pump(lambda m: self.published(m, 0))
        if self.server.instrumented():
            self.skipTest("a sanitizer's allocator says nothing of the server's memory")
        analysed = self.server.peak_resident_kib()
        self.bound = int(ANALYSES * analysed) + TEXTS_ROOM * len(document(0)) // 1024
        self.edits_applied = []

    def published(self, message, change):
        """Whether the message publishes the document's diagnostics of the change's text: the one
        error of its head's call."""
        if message.get("method") != "textDocument/publishDiagnostics" or message["params"]["uri"] != self.uri:
            return False
        return [d["message"] for d in message["params"]["diagnostics"]] == [f"Cannot find method 'undefined_{change}'"]

    def check_memory(self):
        peak = self.server.peak_resident_kib()
        self.assertLessEqual(peak, self.bound, f"peak resident memory {peak} KiB beyond {self.bound} KiB")

    def answer_edit(self, request):
        """Applies an edit that names the document's version while the editor does not type;
        refuses it as stale otherwise."""
        changes = request["params"]["edit"].get("documentChanges", [])
        with self.editor.lock:
            current = not self.editor.typing and all(
                c["textDocument"]["uri"] == self.uri and c["textDocument"]["version"] == self.editor.version
                for c in changes)
        if not current or not changes:
            self.editor.send({"jsonrpc": "2.0", "id": request["id"], "result": {"applied": False}})
            return
        text = self.editor.text()
        for change in changes:
            text = apply_edits(text, change["edits"])
        self.editor.send({"jsonrpc": "2.0", "id": request["id"], "result": {"applied": True}})
        self.editor.version += 1
        self.edits_applied.append(text)
        self.editor.send({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": self.uri, "version": self.editor.version}, "contentChanges": [{"text": text}]}})

    def pump(self, predicate):
        """Reads messages until one fulfils the predicate, answering the server's requests and
        checking the server's peak memory on the way."""
        while True:
            if hasattr(self, "bound"):
                self.check_memory()
            message = self.server.message_within(0.05)
            if message is self.server.NOTHING:
                continue
            if message is None:
                raise AssertionError("the server's output ended; log:\n" + "".join(self.server.stderr_lines))
            if message.get("method") == "workspace/applyEdit":
                self.answer_edit(message)
            elif "method" in message and "id" in message:
                self.editor.send({"jsonrpc": "2.0", "id": message["id"], "result": None})
            if predicate(message):
                return message

    def flood(self, answered, shutdown=None):
        """Types up to CHANGES whole texts, as fast as the pipe takes them; with `shutdown`, writes a
        shutdown AFTER_ANSWER changes after the command's answer (`answered`) and stops, giving
        the time its write ended."""
        def typing():
            with self.editor.lock:
                self.editor.typing = True
            after = None
            for _ in range(CHANGES):
                self.editor.type_change()
                if shutdown is not None and answered.is_set():
                    after = (after or 0) + 1
                    if after == AFTER_ANSWER:
                        break
            if shutdown is not None:
                answered.wait()
                with self.editor.lock:
                    self.server.sent_requests[json.dumps("flood-shutdown")] = "shutdown"
                    self.server.send_raw(frame(json.dumps({"jsonrpc": "2.0", "id": "flood-shutdown",
                                                           "method": "shutdown"}).encode()))
                    shutdown.append(time.monotonic())
            with self.editor.lock:
                self.editor.typing = False
        thread = threading.Thread(target=typing, daemon=True)
        thread.start()
        return thread

    def command(self):
        command = "command-1"
        self.server.sent_requests[json.dumps(command)] = "workspace/executeCommand"
        self.editor.send({"jsonrpc": "2.0", "id": command, "method": "workspace/executeCommand",
                          "params": {"command": "autoformatAll", "arguments": [{"openOnly": True}]}})
        return command

    def test_command_answered_and_last_text_kept_while_whole_texts_pile_up(self):
        answered = threading.Event()
        command = self.command()
        typing = self.flood(answered)
        response = self.pump(lambda m: "method" not in m and m.get("id") == command)
        answered.set()
        self.assertIs(response.get("result"), True, response)
        typing.join()
        last = self.editor.change
        # Quiet now: the edits are made again on the last text, applied, and the server has that
        # text with its diagnostics.
        self.pump(lambda m: bool(self.edits_applied))
        seen = []

        def formatting_answer(message, request):
            seen.append(message)
            return "method" not in message and message.get("id") == request

        while True:
            request = self.server.request("textDocument/formatting", {
                "textDocument": {"uri": self.uri}, "options": {"tabSize": 4, "insertSpaces": False}})
            formatting = self.pump(lambda m: formatting_answer(m, request))
            if "result" in formatting:
                break
            # A reparse that came after the request's: it asks again.
            self.assertEqual(formatting["error"]["code"], -32801, formatting)
        self.assertEqual(formatting["result"], [], "the server's text is not the formatted last text")
        diagnostics = [m for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                       and m["params"]["uri"] == self.uri]
        self.assertTrue(diagnostics and self.published(diagnostics[-1], last), diagnostics[-1:])
        self.check_memory()

    def test_shutdown_answered_at_once_while_whole_texts_pile_up(self):
        answered = threading.Event()
        shutdown = []
        command = self.command()
        typing = self.flood(answered, shutdown)
        response = self.pump(lambda m: "method" not in m and m.get("id") == command)
        self.assertIs(response.get("result"), True, response)
        answered.set()
        response = self.pump(lambda m: "method" not in m and m.get("id") == "flood-shutdown")
        answer = time.monotonic()
        # The typing ends with the write's time (the answer may come before the writer takes it).
        typing.join()
        took = answer - shutdown[0]
        self.assertIn("result", response)
        self.assertLess(took, ANSWER_SECONDS, f"shutdown answered {took:.2f} s after its write")
        self.check_memory()
        self.editor.send({"jsonrpc": "2.0", "method": "exit"})
        self.assertEqual(self.server.wait_exit(), 0)


if __name__ == "__main__":
    lsp_cases.main(ChangeFlood)

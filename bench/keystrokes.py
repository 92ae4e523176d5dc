#!/usr/bin/env python3
"""What a keystroke that the server takes in place costs, through the real binary: in one large
document open in the editor, a didChange followed at once by a hover request, timed from sending
the change to reading the hover's answer. Four keystrokes a round, each taken in place without a
reparse: a blank typed behind the indentation of the document's second line and deleted again,
and an empty line put in before that line and taken away again. The hover asks for a type name
in the middle of the document, below the change, so that it names a place the edit moved; the
same hover without a change before it is the request's own cost. Figures are medians over the
rounds (the first rounds, which fill what the server fills once, are not counted).

The documents are four-line methods (valid code, so that their diagnostics stay short) of so many
lines (10k, 50k, 200k) and of so many bytes (245 KB, 1 MiB, 4 MiB, the largest a server analyses).
Given several executables (the build before a change and after it), each size runs on each of them
in turn, in the order given, so that one run compares them side by side.

Usage: bench/keystrokes.py [--rounds N] [--sizes 10k,50k,200k,245KB,1MiB,4MiB] [--cpus 2-5]
                           <path of kestrols> [<path of another kestrols> ...]"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from startup import frame, read_body

GUARD_SECONDS = 300
WARM_UP_ROUNDS = 2


def uri(path):
    return "file://" + path


def method_text(number):
    # Short lines, so that 200,000 of them stay within the 4 MiB that a server analyses.
    return f"method m{number}(int32 a) returns int32\n    int32 t = a * 2\n    return t\nend\n"


def document(size):
    """Methods up to `size`: a number of lines ("200k") or of bytes ("245KB", "4MiB")."""
    units = {"k": ("lines", 1000), "KB": ("bytes", 1000), "MiB": ("bytes", 1 << 20)}
    for suffix, (kind, factor) in units.items():
        if size.endswith(suffix):
            limit = int(float(size[:-len(suffix)]) * factor)
            break
    else:
        raise SystemExit(f"unknown size {size!r}")
    parts, lines, length, number = [], 0, 0, 0
    while True:
        method = method_text(number)
        if (lines + 4 if kind == "lines" else length + len(method)) > limit:
            return "".join(parts)
        parts.append(method)
        lines += 4
        length += len(method)
        number += 1


class Client:
    """One kestrols over pipes, read on this thread: a response is recognised by the start of its
    body, so that the big notifications on the way cost no parse."""

    def __init__(self, executable, cpus):
        launcher = ["taskset", "-c", cpus] if cpus else []
        self.process = subprocess.Popen([*launcher, executable, "--reparsing-cooldown", "0"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 0

    def send(self, message):
        self.process.stdin.write(frame(message))
        self.process.stdin.flush()

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        return self.next_id

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def read_body(self):
        body = read_body(self.process.stdout)
        if body is None:
            raise RuntimeError("the server ended")
        return body

    def answer_of(self, id_):
        """The body of the response to request `id_` (the server writes its members in the order
        of their names: an answer starts with its id, an error ends with it); the server's own
        requests on the way are answered (null, or the settings that name the start file)."""
        answer = b'{"id":' + str(id_).encode() + b","
        error = b',"id":' + str(id_).encode() + b',"jsonrpc":"2.0"}'
        while True:
            body = self.read_body()
            if body.startswith(answer) or (body.startswith(b'{"error":') and body.endswith(error)):
                return body
            if body.startswith(b'{"id":') and b'"method":' in body:
                self.answer_server_request(json.loads(body))

    def wait_for(self, predicate):
        while True:
            message = json.loads(self.read_body())
            if "method" in message and "id" in message:
                self.answer_server_request(message)
            if predicate(message):
                return message

    def answer_server_request(self, message):
        result = [self.settings] if message["method"] == "workspace/configuration" else None
        self.send({"jsonrpc": "2.0", "id": message["id"], "result": result})

    def stop(self):
        try:
            self.answer_of(self.request("shutdown", None))
            self.notify("exit", None)
            self.process.stdin.close()
            self.process.wait(timeout=GUARD_SECONDS)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()


def ranged(line, character, end_line, end_character, text):
    return {"range": {"start": {"line": line, "character": character},
                      "end": {"line": end_line, "character": end_character}}, "text": text}


# The keystrokes of a round: the change, and how many lines it moves the lines below it.
KEYSTROKES = (
    ("blank typed", ranged(1, 4, 1, 4, " "), 0),
    ("blank deleted", ranged(1, 4, 1, 5, ""), 0),
    ("empty line put in", ranged(1, 0, 1, 0, "\n"), 1),
    ("empty line taken away", ranged(1, 0, 2, 0, ""), -1),
)


def measure(executable, text, rounds, cpus):
    """Milliseconds: the hover alone and each keystroke with its hover, medians over the rounds."""
    folder = tempfile.mkdtemp(prefix="kestro_keystrokes_")
    try:
        main = os.path.join(folder, "main.k")
        with open(main, "w", encoding="utf-8") as f:
            f.write("")
        client = Client(executable, cpus)
        client.settings = {"root": main}
        try:
            capabilities = {"workspace": {"configuration": True}, "textDocument": {
                "hover": {"contentFormat": ["markdown", "plaintext"]}}}
            client.answer_of(client.request("initialize", {"processId": os.getpid(), "rootUri": uri(folder),
                                                           "capabilities": capabilities}))
            client.notify("initialized", {})
            document_id = {"uri": uri(main)}
            client.notify("textDocument/didOpen", {"textDocument": {**document_id, "languageId": "kestro",
                                                                    "version": 1, "text": text}})
            # A document request waits for the analysis of the opened text (one sent before the
            # settings came is dropped by the reparse that they start).
            while True:
                symbols = json.loads(client.answer_of(client.request("textDocument/documentSymbol",
                                                                     {"textDocument": document_id})))
                if symbols.get("error", {}).get("code") not in (-32801, -32802):
                    break
            if not symbols.get("result"):
                raise RuntimeError(f"the document was not analysed: {str(symbols)[:300]}")
            # "int32" of the second line of a method in the middle.
            target = (text.count("\n") // 8) * 4 + 1
            version = 1

            def hover():
                answer = json.loads(client.answer_of(client.request(
                    "textDocument/hover", {"textDocument": document_id,
                                           "position": {"line": target, "character": 6}})))
                if not answer.get("result"):
                    raise RuntimeError(f"no hover: {str(answer)[:300]}")

            alone, typed = [], {name: [] for name, _, _ in KEYSTROKES}
            for round_ in range(WARM_UP_ROUNDS + rounds):
                for name, change, moved in KEYSTROKES:
                    version += 1
                    start = time.perf_counter()
                    client.notify("textDocument/didChange", {"textDocument": {**document_id, "version": version},
                                                             "contentChanges": [change]})
                    target += moved
                    hover()
                    elapsed = (time.perf_counter() - start) * 1000
                    start = time.perf_counter()
                    hover()
                    again = (time.perf_counter() - start) * 1000
                    if round_ >= WARM_UP_ROUNDS:
                        typed[name].append(elapsed)
                        alone.append(again)
        finally:
            client.stop()
        return statistics.median(alone), {name: statistics.median(samples) for name, samples in typed.items()}
    finally:
        shutil.rmtree(folder, True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executables", nargs="+")
    parser.add_argument("--rounds", type=int, default=25)
    parser.add_argument("--sizes", default="10k,50k,200k,245KB,1MiB,4MiB")
    parser.add_argument("--cpus", default="", help="the processors the servers run on (taskset -c)")
    args = parser.parse_args()
    names = [name for name, _, _ in KEYSTROKES]
    print(f"{'document':>22} {'server':>10} {'hover alone':>12} " + " ".join(f"{name:>22}" for name in names))
    for size in args.sizes.split(","):
        text = document(size)
        label = f"{size} ({len(text) / 1000:.0f} KB, {text.count(chr(10)) // 1000}k lines)"
        for index, executable in enumerate(args.executables):
            alone, typed = measure(executable, text, args.rounds, args.cpus)
            print(f"{label:>22} {'#' + str(index + 1):>10} {alone:9.2f} ms "
                  + " ".join(f"{typed[name]:8.2f} ms (+{typed[name] - alone:5.2f})" for name in names), flush=True)
    print("Each keystroke: the time to the hover's answer after it, and in brackets what it adds to the hover "
          "alone (medians).")
    return 0


if __name__ == "__main__":
    sys.exit(main())

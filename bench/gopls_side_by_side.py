#!/usr/bin/env python3
"""kestrols and gopls side by side in one run, on projects of the same size and shape, driven the
same way: each server is started over stdio as an editor starts it, on the same processors
(taskset), and timed on the same edits of one file of its project.

The Kestro project is the one that bench/common/generated_project.h makes for BM_LspProject (the
same files and texts: this script carries a port of that generator, which must stay in step with
it; the test GeneratedProjectPort.WritesTheSameFilesAsTheGenerator in
tests/compiler/type_library/generated_project_test.cpp compares the two through
--write-kestro-project). Each file of 15 classes
is about a thousand lines, so "100k" is 100 files as BM_LspProject/100/15, "200k" 200 as /200/15.

The Go project has the same shape: by default its class files are all in the one package `main`
beside main.go (every Kestro file is included into the one start file, so every declaration of the
project sees every other; one Go package is that same namespace, and gopls checks a package whole
as kestrols analyses its project whole). --go-packages N spreads them in order over N packages
p0, p1, ... (at most one a file) that main.go imports as the start file includes the files, where
a class names its base of another package by that package: gopls then checks the edited package
and what imports it, as Go projects of this size are usually laid out. Each file holds the same
classes as struct types: class k embeds class (k-1)/3 (the same tree; class 0 embeds
`engine.Stobj`), with its constant, its two properties and its counter as fields, its instance as
a field of a struct type with the `weight` field, and its four methods with the same statements
(the locals, an if, a loop, `strings.Contains` standing in for `system.io.file_exists`; Go refuses
unused locals, so `where` is an argument of that call and `known` joins the if's condition); each
file ends with the helper function and the package-level variable that it initialises. The
package `engine` holds the stand-ins of the engine's library (`Stobj` with `Path()`, `Window`,
`Program`, `System`), main.go the variable `done` and main() with the three handlers, go.mod the
module. Both line counts are printed.

The servers analyse their projects one after the other and then stay up; each round of each edit
runs on kestrols and then on gopls, so that a change of the shared machine's load meets both alike.
What is timed, for each server, median over the rounds; each round is an edit and its undo, each
timed, and only the edit counts: every round's edit makes a text the server has not seen (round r
puts in r + 2, 12 + r, `size5r<r>`), while the undo goes back to the text of the first analysis,
which gopls takes from what it kept of it (at 100k lines in one package such an undo took it 0.7 s
where a new text took 1.9 s); the undos' figures are shown with the rounds' on stderr.
  body_line      a statement line put in the first method's body of the edited file and taken out
                 again (Kestro `        total = total + 2`, Go `\\ttotal = total + 2`);
  body_number    a number changed within a line of that body (`if total > 10` to 12 and back);
  declaration    a property of a class of the edited file that the classes of other files derive
                 from renamed and back: class 5 of file 0 (its derived classes 16 to 18 are in file 1,
                 theirs further on), its `size5` to `size5r0` (Go: the field of the struct that
                 Class16..18 embed).
Each edit is a didChange of the open document, timed from sending it to the publishDiagnostics of
that document that ends the server's work on it: for kestrols the diagnostics that its reparse
publishes before the end of the reparse's progress (the reparsing cooldown set to 0, as
BM_LspProject does; a rename taken in place first is confirmed by that reparse); for gopls the
first publishDiagnostics of the document for the change's version (Debian's gopls 1:0.5.0, built
from golang.org/x/tools 0.5.0, publishes after every change, the same empty list too, with the
document's version). gopls's settings set "diagnosticsDelay" to 0s, as kestrols's cooldown is 0:
by default gopls publishes a correct file's diagnostics after a change only once that delay (250
ms) has passed. Every publication is checked: both projects are correct at every step, so any
diagnostic stops the run.
  *_cpu          the processor time the server used for that edit: utime and stime of all its
                 threads, with cutime and cstime of the children it waited for (gopls runs `go
                 list`), from /proc/PID/stat, from just before the change until the server has
                 settled: 5 s after the change (as BM_LspProject's edit_cpu_ms: kestrols frees the
                 old analysis and releases the freed memory 3 s after a reparse; gopls diagnoses
                 the rest of the workspace) and then until no tick of processor time for 300 ms
                 (10 s at most).
  first_analysis from `initialized` (the edited document opened right after it) to the end of the
                 first analysis of the whole project: for kestrols the end of the progress of the
                 first reparse that began after its settings (which name the start file) went out,
                 the document's diagnostics sent (they come just before that end, or earlier); for
                 gopls the first publishDiagnostics of the document after the end of its initial
                 workspace load progress ("Setting up workspace"), which it sends once the
                 document's package is type-checked.
  analysis_to_idle from `initialized` to the last tick of processor time before the server
                 used none for 300 ms after the first analysis (polled every 50 ms): the whole
                 project's or workspace's first work, whatever the document's diagnostics waited for
                 (gopls, with several packages, publishes the document's once its own package is
                 checked and goes on with the others).
  rss_analysed   VmRSS of the server after the first analysis (once it used no processor time for
                 300 ms); rss_5s the same after the edits, 5 s after the last diagnostics of both.

Install the Go tools (Debian packages, not needed by the build or CI): apt-get install -y golang-go gopls

Usage: bench/gopls_side_by_side.py [--lines-per-project 100k,200k] [--rounds 5] [--cpus 0-2]
                                   [--kestrols build/kestrols] [--gopls gopls] [--go-packages 1]
       bench/gopls_side_by_side.py --write-kestro-project FOLDER FILES CLASSES"""

import argparse
import json
import os
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLASSES_PER_FILE = 15
GUARD_SECONDS = 600
# An edit's processor time runs until the server has settled: SETTLE_SECONDS after the change (as
# BM_LspProject's edit_cpu_ms, which counts kestrols's release of the freed memory 3 s after a
# reparse) and then until no tick for IDLE_WINDOW_SECONDS, IDLE_LIMIT_SECONDS at most.
SETTLE_SECONDS = 5
IDLE_WINDOW_SECONDS = 0.3
IDLE_LIMIT_SECONDS = 10
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# gopls's settings: no wait after a change before its diagnostics (by default it waits 250 ms), as
# kestrols runs with its reparsing cooldown at 0: each figure is the server's own work. (Older
# gopls called it "experimentalDiagnosticsDelay"; this one warns of that name.)
GOPLS_SETTINGS = {"diagnosticsDelay": "0s"}


# The Kestro project: a port of bench/common/generated_project.h's generateProject, which must stay
# in step with it (the test named in the docstring compares them).
def kestro_project(file_count, classes_per_file):
    """[(path, text)] of the generated project, its start file gen/main.k last."""
    files, start, number = [], [], 0
    for file in range(file_count):
        path = f"gen/file{file}.k"
        text = []
        for _ in range(classes_per_file):
            base = "stobj" if number == 0 else f"Class{(number - 1) // 3}"
            text.append(f"define {base} Class{number}\n")
            text.append(f"    constant int32 LIMIT{number} = {number} * 2\n")
            text.append(f"    property int32 size{number} = 1\n")
            text.append(f"    property string label{number} = \"x\"\n")
            text.append("    int32 counter = 0\n")
            text.append(f"    instance baseobj part{number}\n")
            text.append("        property int32 weight = 2\n")
            text.append("    end\n")
            for m in range(4):
                text.append(f"    method step{m}_{number}(int32 amount, string note) returns int32\n")
                text.append(f"        int32 total = amount + {m}\n")
                text.append("        string where = .path()\n")
                text.append("        bool known = system.io.file_exists(note + window.title)\n")
                text.append("        if total > 10\n")
                text.append("            total = total - 1\n")
                text.append("        end\n")
                text.append("        int32 turn = 0\n")
                text.append("        loop turn < 3\n")
                text.append("            total = total + 1\n")
                text.append("            turn++\n")
                text.append("        end\n")
                text.append("        return total\n")
                text.append("    end\n")
            text.append("end\n")
            number += 1
        text.append(f"method helper{file}(int32 value) returns int32\n")
        text.append("    if program.exe == \"\"\n")
        text.append("        return value\n")
        text.append("    end\n")
        text.append("    return value * 2\n")
        text.append("end\n")
        text.append(f"int32 result{file} = helper{file}(3)\n")
        start.append(f"#include \"{path}\"\n")
        files.append((path, "".join(text)))
    start.append("int32 done = 1\n"
                 "method on_init() override\n"
                 "    system.show_events = false\n"
                 "end\n"
                 "method on_tick() override\n"
                 "    window.title = program.product_name\n"
                 "end\n"
                 "method on_key_down(int32 key, int32 mod) override\n"
                 "    if key == key::escape\n"
                 "        system.quit()\n"
                 "    end\n"
                 "end\n")
    files.append(("gen/main.k", "".join(start)))
    return files


GO_MODULE = "example.com/generated"

# The engine's objects that the classes' bodies reach, a package of their own as the Kestro
# library is the server's own, not the project's.
GO_ENGINE = """package engine

// Stobj is the scene object that the first class derives from.
type Stobj struct {
	Name string
}

func (o *Stobj) Path() string {
	return o.Name
}

type WindowObject struct {
	Title string
}

type ProgramObject struct {
	Exe         string
	ProductName string
}

type SystemObject struct {
	ShowEvents bool
}

func (s *SystemObject) Quit() {}

const KeyEscape int32 = 27

var Window WindowObject
var Program ProgramObject
var System SystemObject
"""

GO_MAIN_END = """var done int32 = 1

func onInit() {
	engine.System.ShowEvents = false
}

func onTick() {
	engine.Window.Title = engine.Program.ProductName
}

func onKeyDown(key int32, mod int32) {
	if key == engine.KeyEscape {
		engine.System.Quit()
	}
}

func main() {
	onInit()
	onTick()
	onKeyDown(engine.KeyEscape, 0)
}
"""


def go_package_of(file, file_count, packages):
    """The package of class file `file`: "" for the main package (one package), else "pK"."""
    return "" if packages == 1 else f"p{file * packages // file_count}"


def go_project(file_count, classes_per_file, packages=1):
    """[(path, text)] of the Go project of the same shape as kestro_project's: the class files in
    the main package beside main.go, or spread in order over `packages` packages p0, p1, ... that
    main.go imports (as the Kestro start file includes every file); the engine's stand-ins in the
    package engine."""
    files, number = [], 0
    for file in range(file_count):
        package = go_package_of(file, file_count, packages)
        body = []
        imports = {"strings", GO_MODULE + "/engine"}
        for _ in range(classes_per_file):
            if number == 0:
                base = "engine.Stobj"
            else:
                base_number = (number - 1) // 3
                base_package = go_package_of(base_number // classes_per_file, file_count, packages)
                base = f"Class{base_number}" if base_package == package else f"{base_package}.Class{base_number}"
                if base_package != package:
                    imports.add(f"{GO_MODULE}/{base_package}")
            body.append(f"const LIMIT{number} int32 = {number} * 2\n")
            body.append(f"type Class{number} struct {{\n")
            body.append(f"\t{base}\n")
            body.append(f"\tsize{number} int32\n")
            body.append(f"\tlabel{number} string\n")
            body.append("\tcounter int32\n")
            body.append(f"\tpart{number} struct {{\n")
            body.append("\t\tweight int32\n")
            body.append("\t}\n")
            body.append("}\n")
            for m in range(4):
                body.append(f"func (c *Class{number}) step{m}_{number}(amount int32, note string) int32 {{\n")
                body.append(f"\ttotal := amount + {m}\n")
                body.append("\twhere := c.Path()\n")
                body.append("\tknown := strings.Contains(note+engine.Window.Title, where)\n")
                body.append("\tif total > 10 || known {\n")
                body.append("\t\ttotal = total - 1\n")
                body.append("\t}\n")
                body.append("\tturn := int32(0)\n")
                body.append("\tfor turn < 3 {\n")
                body.append("\t\ttotal = total + 1\n")
                body.append("\t\tturn++\n")
                body.append("\t}\n")
                body.append("\treturn total\n")
                body.append("}\n")
            number += 1
        body.append(f"func helper{file}(value int32) int32 {{\n")
        body.append("\tif engine.Program.Exe == \"\" {\n")
        body.append("\t\treturn value\n")
        body.append("\t}\n")
        body.append("\treturn value * 2\n")
        body.append("}\n")
        body.append(f"var result{file} int32 = helper{file}(3)\n")
        head = f"package {package or 'main'}\n\n" + "".join(f"import \"{name}\"\n" for name in sorted(imports)) + "\n"
        files.append((f"{package + '/' if package else ''}file{file}.go", head + "".join(body)))
    main_imports = [GO_MODULE + "/engine"] + sorted({f"{GO_MODULE}/{go_package_of(file, file_count, packages)}"
                                                     for file in range(file_count)} if packages > 1 else [])
    files.append(("main.go", "package main\n\nimport \"" + main_imports[0] + "\"\n" +
                  "".join(f"import _ \"{name}\"\n" for name in main_imports[1:]) + "\n" + GO_MAIN_END))
    files.append(("engine/engine.go", GO_ENGINE))
    files.append(("go.mod", f"module {GO_MODULE}\n\ngo 1.19\n"))
    return files


def line_count(files):
    return sum(text.count("\n") for _, text in files)


def place_of(text, marker, within=0):
    """(line, column) where `marker` first starts (plus `within` characters), in a text of ASCII."""
    at = text.index(marker) + within
    line = text.count("\n", 0, at)
    return line, at - (text.rfind("\n", 0, at) + 1)


def change(line, column, end_line, end_column, new_text):
    return {"range": {"start": {"line": line, "character": column}, "end": {"line": end_line, "character": end_column}},
            "text": new_text}


def edits_of(text, language, round_):
    """{edit name: (changes, the changes that undo them)} on the edited file's text, for round
    `round_`: each round's edit makes a text that the server has not seen yet."""
    kestro = language == "kestro"
    line, _ = place_of(text, "        int32 total = amount + 0\n" if kestro else "\ttotal := amount + 0\n")
    new_line = f"        total = total + {2 + round_}\n" if kestro else f"\ttotal = total + {2 + round_}\n"
    body_line = ([change(line + 1, 0, line + 1, 0, new_line)], [change(line + 1, 0, line + 2, 0, "")])
    number_line, number_column = place_of(text, "if total > 10", len("if total > "))
    number = str(12 + round_)
    body_number = ([change(number_line, number_column, number_line, number_column + 2, number)],
                   [change(number_line, number_column, number_line, number_column + len(number), "10")])
    # Class 5's derived classes (16 to 18) are the first ones of file 1, and theirs further on.
    size_line, size_column = place_of(text, "    property int32 size5 " if kestro else "\tsize5 int32",
                                      len("    property int32 ") if kestro else 1)
    name = f"size5r{round_}"
    declaration = ([change(size_line, size_column, size_line, size_column + len("size5"), name)],
                   [change(size_line, size_column, size_line, size_column + len(name), "size5")])
    return {"body_line": body_line, "body_number": body_number, "declaration": declaration}


def write_project(folder, files, language):
    for path, text in files:
        # The Kestro start file sits in the folder itself, so that its includes ("gen/fileN.k")
        # resolve against the project's root, as BM_LspProject writes it.
        target = os.path.join(folder, "main.k" if language == "kestro" and path == "gen/main.k" else path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="ascii") as stream:
            stream.write(text)


def frame(message):
    body = json.dumps(message, separators=(",", ":")).encode()
    return b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body


class Server:
    """One server over pipes. A thread reads its messages as they come (each stamped with the time it
    was read), answers its requests and queues the rest for the measuring thread."""

    def __init__(self, command, cpus, log_path, settings, environment=None):
        launcher = ["taskset", "-c", cpus] if cpus else []
        self.log = open(log_path, "wb")
        # taskset replaces itself with the server: the process's id is the server's.
        self.process = subprocess.Popen([*launcher, *command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.log, env=environment)
        self.settings = settings
        self.messages = queue.Queue()
        self.write_lock = threading.Lock()
        self.next_id = 0
        # When settle() last saw the server's processor time grow, and when the first settings
        # went out (the reading thread sets it).
        self.busy_until = None
        self.settings_answered = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def send(self, message):
        with self.write_lock:
            try:
                self.process.stdin.write(frame(message))
                self.process.stdin.flush()
            except BrokenPipeError:
                raise RuntimeError(f"the server ended (exit status {self.process.poll()})") from None

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        return self.next_id

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def _read(self):
        stream = self.process.stdout
        try:
            while True:
                length = None
                while True:
                    line = stream.readline()
                    if not line:
                        self.messages.put((time.perf_counter(), None))
                        return
                    line = line.rstrip(b"\r\n")
                    if not line:
                        break
                    name, _, value = line.partition(b":")
                    if name.strip().lower() == b"content-length":
                        length = int(value)
                if length is None:
                    raise RuntimeError("a message without Content-Length")
                body = stream.read(length)
                arrived = time.perf_counter()
                message = json.loads(body)
                check_message(message, body)
                if "method" in message and "id" in message:
                    self.send({"jsonrpc": "2.0", "id": message["id"], "result": self._answer(message)})
                self.messages.put((arrived, message))
        except Exception as error:  # the measuring thread reports it
            self.messages.put((time.perf_counter(), error))

    def _answer(self, message):
        # As an editor answers: the settings asked for, nothing for the rest (progress tokens,
        # registrations, refreshes).
        if message["method"] == "workspace/configuration":
            if self.settings_answered is None:
                self.settings_answered = time.perf_counter()
            return [self.settings for _ in message["params"]["items"]]
        return None

    def next_message(self, deadline):
        """(time read, message), or raises when the server ended or the guard passed."""
        try:
            arrived, message = self.messages.get(timeout=max(0.0, deadline - time.perf_counter()))
        except queue.Empty:
            raise RuntimeError("the server did not answer in time") from None
        if message is None:
            raise RuntimeError(f"the server ended (exit status {self.process.poll()})")
        if isinstance(message, Exception):
            raise message
        return arrived, message

    def cpu_seconds(self):
        """utime + stime of all threads and cutime + cstime of the waited-for children."""
        with open(f"/proc/{self.process.pid}/stat") as stream:
            fields = stream.read().rpartition(")")[2].split()
        # Fields 14 to 17 of the file, counted from 1 with the name in parentheses as field 2.
        return sum(int(value) for value in fields[11:15]) / CLOCK_TICKS

    def rss_mib(self):
        with open(f"/proc/{self.process.pid}/status") as stream:
            for line in stream:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def settle(self, since=None):
        """Waits until SETTLE_SECONDS after `since` (a time of perf_counter) and then until the
        server has used no processor time for IDLE_WINDOW_SECONDS; returns the processor time then."""
        if since is not None:
            time.sleep(max(0.0, since + SETTLE_SECONDS - time.perf_counter()))
        limit = time.perf_counter() + IDLE_LIMIT_SECONDS
        last = self.cpu_seconds()
        quiet_since = time.perf_counter()
        while time.perf_counter() < limit:
            time.sleep(0.05)
            now = self.cpu_seconds()
            if now != last:
                last, quiet_since = now, time.perf_counter()
            elif time.perf_counter() - quiet_since >= IDLE_WINDOW_SECONDS:
                self.busy_until = quiet_since
                return last
        print(f"  (still busy after {IDLE_LIMIT_SECONDS} s: its processor time is taken then)", file=sys.stderr)
        self.busy_until = time.perf_counter()
        return last

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.log.close()


PROGRESS_KINDS = ("begin", "report", "end")


def check_message(message, body):
    """Every message the servers send must be a JSON-RPC 2.0 request, notification or response,
    their progress and diagnostics well formed."""
    if not isinstance(message, dict) or message.get("jsonrpc") != "2.0" or not (
            isinstance(message.get("method"), str) or "id" in message and ("result" in message or "error" in message)):
        raise RuntimeError(f"not a JSON-RPC 2.0 message: {body[:300]!r}")
    method = message.get("method")
    params = message.get("params")
    if method == "$/progress" and not (isinstance(params, dict) and isinstance(params.get("value"), dict) and
                                       params["value"].get("kind") in PROGRESS_KINDS):
        raise RuntimeError(f"a malformed progress: {body[:300]!r}")
    if method == "textDocument/publishDiagnostics":
        if not (isinstance(params, dict) and isinstance(params.get("uri"), str) and
                isinstance(params.get("diagnostics"), list)):
            raise RuntimeError(f"a malformed publishDiagnostics: {body[:300]!r}")
        # Both projects are correct at every step: any report stops the run.
        for diagnostic in params["diagnostics"]:
            text = diagnostic.get("message") if isinstance(diagnostic, dict) else diagnostic
            raise RuntimeError(f"an unexpected diagnostic in {params['uri']}: {text}")


class Session:
    """One server on one project: the editor's opening, the first analysis and the timed edits."""

    def __init__(self, language, server, folder, edited_path, edited_text):
        self.language = language
        self.server = server
        self.folder = folder
        self.uri = "file://" + edited_path
        self.text = edited_text
        self.version = 1
        self.last_published = None
        self.initialized = None

    def is_progress(self, message, kind):
        return message.get("method") == "$/progress" and message["params"]["value"]["kind"] == kind

    def is_diagnostics_of_document(self, message, version=None):
        """Whether `message` publishes the edited document's diagnostics (of `version` when the server
        names the version)."""
        if message.get("method") != "textDocument/publishDiagnostics":
            return False
        params = message["params"]
        return params["uri"] == self.uri and (version is None or params.get("version") in (None, version))

    def open(self):
        """initialize, initialized and the edited document's didOpen; returns the seconds from
        `initialized` to the first analysis's diagnostics of the document."""
        root = "file://" + self.folder
        deadline = time.perf_counter() + GUARD_SECONDS
        answer = self.server.request("initialize", {
            "processId": os.getpid(), "rootUri": root, "rootPath": self.folder,
            "workspaceFolders": [{"uri": root, "name": os.path.basename(self.folder)}],
            "capabilities": {
                "window": {"workDoneProgress": True},
                "workspace": {"configuration": True, "workspaceFolders": True,
                              "didChangeConfiguration": {"dynamicRegistration": True},
                              "didChangeWatchedFiles": {"dynamicRegistration": True}},
                "textDocument": {"synchronization": {"didSave": True, "dynamicRegistration": True},
                                 "publishDiagnostics": {"relatedInformation": True}},
            },
            "clientInfo": {"name": "gopls_side_by_side", "version": "1"},
        })
        while True:
            _, message = self.server.next_message(deadline)
            if message.get("id") == answer and "method" not in message:
                if "result" not in message or not isinstance(message["result"], dict) or "capabilities" not in \
                        message["result"]:
                    raise RuntimeError(f"initialize failed: {json.dumps(message)[:300]}")
                break
        start = self.initialized = time.perf_counter()
        self.server.notify("initialized", {})
        self.server.notify("textDocument/didOpen", {"textDocument": {
            "uri": self.uri, "languageId": "kestro" if self.language == "kestro" else "go", "version": self.version,
            "text": self.text}})
        analysed = False
        published = None
        # kestrols may reparse the document alone before its settings name the start file: its
        # analysis is the reparse that begins after the settings went out.
        whole_project = self.language != "kestro"
        while True:
            arrived, message = self.server.next_message(deadline)
            if self.is_progress(message, "begin"):
                answered = self.server.settings_answered
                whole_project = whole_project or (answered is not None and arrived > answered)
            elif self.is_progress(message, "end") and whole_project:
                analysed = True
                # kestrols publishes the open document's diagnostics just before its reparse ends
                # (or before, when it had them already): the analysis is over at that end.
                if self.language == "kestro" and published is not None:
                    return arrived - start
            elif self.is_diagnostics_of_document(message):
                if self.language == "kestro":
                    published = arrived
                elif analysed:
                    return arrived - start

    def edit(self, changes):
        """Sends `changes`; returns (seconds to the document's diagnostics, processor seconds)."""
        deadline = time.perf_counter() + GUARD_SECONDS
        self.version += 1
        cpu_before = self.server.cpu_seconds()
        start = time.perf_counter()
        self.server.notify("textDocument/didChange", {"textDocument": {"uri": self.uri, "version": self.version},
                                                      "contentChanges": changes})
        published = None
        while True:
            arrived, message = self.server.next_message(deadline)
            if self.is_diagnostics_of_document(message, self.version):
                published = arrived
                if self.language == "go":
                    break
            elif self.is_progress(message, "end") and self.language == "kestro" and published is not None:
                break
        self.last_published = published
        cpu = self.settle_reading(start) - cpu_before
        return published - start, cpu

    def settle_reading(self, since=None):
        """The server's processor time once it is idle; what it sent meanwhile (read and checked by
        the reading thread) is taken off the queue, a failure or the server's end raised."""
        cpu = self.server.settle(since)
        while True:
            try:
                _, message = self.server.messages.get_nowait()
            except queue.Empty:
                return cpu
            if message is None:
                raise RuntimeError(f"the server ended (exit status {self.server.process.poll()})")
            if isinstance(message, Exception):
                raise message


def median_ms(samples):
    return statistics.median(samples) * 1000


class Side:
    """One server on its project, from its start to its stop."""

    def __init__(self, language, command, cpus, file_count, work_folder, environment=None, go_packages=1):
        self.language = language
        self.log_path = os.path.join(work_folder, language + ".log")
        folder = os.path.join(work_folder, language)
        os.makedirs(folder)
        files = kestro_project(file_count, CLASSES_PER_FILE) if language == "kestro" else go_project(
            file_count, CLASSES_PER_FILE, go_packages)
        write_project(folder, files, language)
        # The first class file: gen/file0.k, or file0.go of the package that holds it.
        edited_path, self.edited_text = os.path.join(folder, files[0][0]), files[0][1]
        settings = {"root": os.path.join(folder, "main.k")} if language == "kestro" else GOPLS_SETTINGS
        self.figures = {"lines": line_count(files)}
        self.samples = {}
        self.server = Server(command, cpus, self.log_path, settings, environment)
        self.session = Session(language, self.server, folder, edited_path, self.edited_text)

    def analyse(self):
        """The first analysis, then the server left to settle."""
        self.figures["first_analysis_ms"] = self.session.open() * 1000
        self.session.settle_reading()
        self.figures["analysis_to_idle_ms"] = (self.server.busy_until - self.session.initialized) * 1000
        self.figures["rss_analysed_mib"] = self.server.rss_mib()

    def edit_round(self, name, round_):
        """Round `round_` of the edit `name`: the edit and its undo, each timed (the undo's figures
        are shown, not counted: its text is the one the server analysed first, which gopls takes
        from what it kept of that analysis)."""
        forward, backward = edits_of(self.edited_text, self.language, round_)[name]
        for kind, change_list in ((name, forward), (name + " undo", backward)):
            seconds, used = self.session.edit(change_list)
            times, cpu = self.samples.setdefault(kind, ([], []))
            times.append(seconds)
            cpu.append(used)

    def finish(self):
        for name, (times, cpu) in self.samples.items():
            if not name.endswith(" undo"):
                self.figures[f"{name}_ms"] = median_ms(times)
                self.figures[f"{name}_cpu_ms"] = median_ms(cpu)
            print(f"  {self.language} {name}: " + " ".join(f"{value * 1000:.0f}" for value in times) + " ms; cpu " +
                  " ".join(f"{value * 1000:.0f}" for value in cpu) + " ms", file=sys.stderr, flush=True)

    def show_log(self):
        with open(self.log_path, "rb") as log:
            tail = log.read()[-2000:].decode(errors="replace")
        print(f"{self.language} server's last log lines:\n{tail}", file=sys.stderr)


def measure(kestrols, gopls, cpus, file_count, rounds, work_folder, go_environment, go_packages):
    """({counter: value} of kestrols, the same of gopls) on their projects of `file_count` files.
    The two servers analyse their projects one after the other; then each round of each edit runs on
    one and then on the other, so that a change of the machine's load meets both alike."""
    sides = []
    try:
        for language, command, environment in (("kestro", [kestrols, "--reparsing-cooldown", "0"], None),
                                               ("go", [gopls], go_environment)):
            sides.append(Side(language, command, cpus, file_count, work_folder, environment, go_packages))
            sides[-1].analyse()
        for name in edits_of(sides[0].edited_text, "kestro", 0):
            for round_ in range(rounds):
                for side in sides:
                    side.edit_round(name, round_)
        # The resident set 5 s after the last edit of both (kestrols's release of freed memory, 3 s
        # after a reparse, is behind it).
        time.sleep(max(0.0, max(side.session.last_published for side in sides) + 5 - time.perf_counter()))
        for side in sides:
            side.figures["rss_5s_mib"] = side.server.rss_mib()
            side.finish()
        return sides[0].figures, sides[1].figures
    except Exception:
        for side in sides:
            side.show_log()
        raise
    finally:
        for side in sides:
            side.server.stop()


def files_for(size):
    """The file count of a project size: "100k" (or 100000) is 100 files of 15 classes, as
    BM_LspProject/100/15."""
    size = size.strip().lower()
    if size.endswith("k"):
        return int(float(size[:-1]))
    return max(1, round(int(size) / 1000))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lines-per-project", default="100k,200k",
                        help="project sizes: Nk is N files of 15 classes, about N thousand lines")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of each edit (an edit and its undo)")
    parser.add_argument("--cpus", default="0-2", help="the processors both servers run on (taskset); '' for any")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--kestrols", default=os.path.join(here, "..", "build", "kestrols"))
    parser.add_argument("--gopls", default="gopls", help="the gopls program, looked up on the path")
    parser.add_argument("--go-packages", type=int, default=1,
                        help="the packages the Go project's class files are spread over (1: all in package main)")
    parser.add_argument("--write-kestro-project", nargs=3, metavar=("FOLDER", "FILES", "CLASSES"),
                        help="only write the Kestro project of FILES files of CLASSES classes into FOLDER")
    args = parser.parse_args()
    # A termination ends the run as an error does: the servers stopped, the folders removed.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if args.write_kestro_project:
        folder, file_count, classes = args.write_kestro_project
        for path, text in kestro_project(int(file_count), int(classes)):
            target = os.path.join(folder, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="ascii") as stream:
                stream.write(text)
        return 0
    gopls = shutil.which(args.gopls)
    missing = [name for name, found in (("gopls", gopls), ("go", shutil.which("go"))) if not found]
    if missing:
        print(f"{' and '.join(missing)} not found. The Go tools are Debian packages: "
              "apt-get install -y golang-go gopls", file=sys.stderr)
        return 2
    kestrols = os.path.abspath(args.kestrols)
    if not os.access(kestrols, os.X_OK):
        print(f"{kestrols} is not a program: build kestrols or name it with --kestrols", file=sys.stderr)
        return 2
    if args.cpus and not shutil.which("taskset"):
        print("taskset not found (util-linux); give --cpus ''", file=sys.stderr)
        return 2
    # gopls finds the go command on the path and keeps its module work out of the network.
    go_environment = dict(os.environ, GOPROXY="off", GOFLAGS="-mod=mod", GO111MODULE="on")
    results = []
    for size in args.lines_per_project.split(","):
        file_count = files_for(size)
        work_folder = tempfile.mkdtemp(prefix="kestro_gopls_bench_")
        try:
            print(f"{size}: {file_count} files of {CLASSES_PER_FILE} classes", file=sys.stderr, flush=True)
            packages = min(max(args.go_packages, 1), file_count)
            kestro, go = measure(kestrols, gopls, args.cpus, file_count, args.rounds, work_folder, go_environment,
                                 packages)
            results.append((size, kestro, go, packages))
        finally:
            shutil.rmtree(work_folder, ignore_errors=True)
    print(f"Medians over {args.rounds} rounds (the edits, not their undos), processors {args.cpus or 'any'}; "
          f"kestrols {kestrols}, gopls {gopls}; the Go classes in " +
          ", ".join(("package main" if packages == 1 else f"{packages} packages") + f" at {size}"
                    for size, _, _, packages in results) + ".")
    print(f"{'counter':<32} {'kestrols':>10} {'gopls':>10} {'ratio':>7}")
    for size, kestro, go, _ in results:
        for counter in kestro:
            ratio = kestro[counter] / go[counter] if go[counter] else float("nan")
            print(f"{size + ' ' + counter:<32} {kestro[counter]:>10.1f} {go[counter]:>10.1f} {ratio:>7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""A small LSP client for the end-to-end tests: starts kestrols, frames messages, collects what
the server writes and checks every message against the protocol's meta model."""

import fcntl
import json
import os
import queue
import re
import socket
import struct
import subprocess
import termios
import threading
import time
from pathlib import Path

DATA_DIR = Path(__file__).resolve().parent.parent / "data" / "lsp"

# How long a test waits for something that must happen: only a guard against a hung server, never
# part of what a test checks, so it is generous enough for a slow, loaded machine. Beside busy
# processes the server's pool threads, which run at background priority, get a tenth of a core or
# less: a large document's analysis that takes seconds alone then takes minutes.
GUARD_SECONDS = 600

# The share (percent) of its default waits that the server's edit delivery keeps in these tests
# (compiler::provider::EditDelivery::Waits: the command's wait and a refusal's, the wait for the
# change after "applied", the quiet wait, eglot's pause behind the command's answer and its wait
# before the server writes once more), given to every server
# started here through its option --edit-wait-percent (from 20 to 1000). The scripted editors and
# users keep the same share of their own clocks (scaled), so that every wait stays in its place
# among the others; KESTROLS_TEST_WAIT_PERCENT=100 in the tests' environment runs them on the real
# clocks.
WAIT_PERCENT_VARIABLE = "KESTROLS_TEST_WAIT_PERCENT"
WAIT_PERCENT = int(os.environ.get(WAIT_PERCENT_VARIABLE, "20"))


def scaled(seconds):
    """A duration of the editors' or the user's clock, at the share that the server's waits keep."""
    return seconds * WAIT_PERCENT / 100


# How many times slower than the plain build the server under test runs where that is known: the
# ThreadSanitizer build sets it (tests/CMakeLists.txt). The few bounds on how soon something
# happens (a shutdown's answer while work stops) are taken that many times, as the server's own
# work is; the thread check fails on the sanitizer's reports, not on its pace.
SLOWDOWN = float(os.environ.get("KESTRO_TEST_SLOWDOWN", "1"))

# How often a wait on the server's state (its threads, its input) looks again.
POLL_SECONDS = 0.01

# Lines with which the sanitizers of an instrumented build announce a finding on stderr.
SANITIZER_MARKERS = ("WARNING: ThreadSanitizer", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                     "runtime error:")
# The entry points of the sanitizers' run-time libraries, whose names an instrumented program holds.
SANITIZER_ENTRY_POINTS = (b"__asan_init", b"__tsan_init")


def frame(body: bytes) -> bytes:
    return b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body


def encode(message) -> bytes:
    return json.dumps(message, separators=(",", ":")).encode("utf-8")


class Received(dict):
    """A message the server wrote (an object), with `body`, the bytes it came in: what a value
    cannot show, such as an id written 1e400 or holding a lone surrogate escape."""
    body = b""


# The id of a response in the text that the server writes: compact, with the members in the order
# of their keys ("error" or "result" around "id" and "jsonrpc"). Outside strings a quote stands bare,
# so these places cannot lie inside the error's message.
_ID_TOKEN = rb'("(?:[^"\\]|\\.)*"|[-+.0-9A-Za-z]+)'
_ID_BEFORE_RESULT = re.compile(rb'^\{"id":' + _ID_TOKEN + rb',"jsonrpc":"2\.0","result":', re.DOTALL)
_ID_AFTER_ERROR = re.compile(rb'\},"id":' + _ID_TOKEN + rb',"jsonrpc":"2\.0"\}$', re.DOTALL)


def written_id(body: bytes):
    """The JSON text of the id of the response `body` as the server wrote it; None when it is no
    response of that form."""
    found = _ID_BEFORE_RESULT.match(body) or (body.endswith(b',"jsonrpc":"2.0"}') and _ID_AFTER_ERROR.search(body))
    return found.group(1).decode("utf-8") if found else None


# Clients other than Visual Studio Code get the range of a hover and the origin of a definition in
# the offset form, whose lines are 4294967295: more than a uinteger holds. The check accepts that
# one value as a line of those two ranges, and nowhere else.
OFFSET_FORM_LINE = 4294967295
OFFSET_FORM_MEMBERS = {("Hover", "range"), ("LocationLink", "originSelectionRange")}

# Names that the model's documentation requires to hold more than blanks (the type says only
# "string"): a client rejects a whole answer with one such symbol.
NAMED_MEMBERS = {("DocumentSymbol", "name"), ("SymbolInformation", "name"), ("WorkspaceSymbol", "name")}


class MetaModel:
    """Checks JSON values against the types of the LSP meta model. Members that a structure does
    not declare are allowed (servers may send their own additions); everything declared is
    checked, required members must be present."""

    def __init__(self, path=DATA_DIR / "metaModel.json"):
        with open(path, encoding="utf-8") as f:
            model = json.load(f)
        self.requests = {r["method"]: r for r in model["requests"]}
        self.notifications = {n["method"]: n for n in model["notifications"]}
        self.structures = {s["name"]: s for s in model["structures"]}
        self.enumerations = {e["name"]: e for e in model["enumerations"]}
        self.aliases = {a["name"]: a for a in model["typeAliases"]}

    def problems(self, value, type_, path="$", offset_form=False):
        """The list of problems of value against type_ (empty when it conforms). offset_form: the
        value is (part of) a range that may be in the offset form."""
        kind = type_["kind"]
        if kind == "base":
            return self._base(value, type_["name"], path, offset_form)
        if kind == "reference":
            return self._reference(value, type_["name"], path, offset_form)
        if kind == "array":
            if not isinstance(value, list):
                return [f"{path}: expected array, got {value!r}"]
            out = []
            for i, element in enumerate(value):
                out += self.problems(element, type_["element"], f"{path}[{i}]")
            return out
        if kind == "map":
            if not isinstance(value, dict):
                return [f"{path}: expected object, got {value!r}"]
            out = []
            for key, element in value.items():
                out += self.problems(element, type_["value"], f"{path}.{key}")
            return out
        if kind == "or":
            alternatives = [self.problems(value, t, path) for t in type_["items"]]
            if any(not p for p in alternatives):
                return []
            return [f"{path}: matches no alternative: " + " | ".join("; ".join(p) for p in alternatives)]
        if kind == "and":
            out = []
            for t in type_["items"]:
                out += self.problems(value, t, path)
            return out
        if kind == "tuple":
            if not isinstance(value, list) or len(value) != len(type_["items"]):
                return [f"{path}: expected tuple of {len(type_['items'])}, got {value!r}"]
            out = []
            for i, (element, t) in enumerate(zip(value, type_["items"])):
                out += self.problems(element, t, f"{path}[{i}]")
            return out
        if kind == "literal":
            return self._properties(value, type_["value"]["properties"], path)
        if kind in ("stringLiteral", "integerLiteral", "booleanLiteral"):
            return [] if value == type_["value"] else [f"{path}: expected {type_['value']!r}, got {value!r}"]
        return [f"{path}: unknown type kind {kind}"]

    @staticmethod
    def _base(value, name, path, offset_form=False):
        if offset_form and name == "uinteger" and value == OFFSET_FORM_LINE and not isinstance(value, bool):
            return []
        ok = {
            "string": lambda v: isinstance(v, str),
            "URI": lambda v: isinstance(v, str),
            "DocumentUri": lambda v: isinstance(v, str),
            "RegExp": lambda v: isinstance(v, str),
            "boolean": lambda v: isinstance(v, bool),
            "null": lambda v: v is None,
            "integer": lambda v: isinstance(v, int) and not isinstance(v, bool) and -2**31 <= v < 2**31,
            "uinteger": lambda v: isinstance(v, int) and not isinstance(v, bool) and 0 <= v < 2**31,
            "decimal": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
        }[name](value)
        return [] if ok else [f"{path}: expected {name}, got {value!r}"]

    @staticmethod
    def _numbers(value, path):
        """Problems of the numbers in a value that the model leaves open (LSPAny, the server's own
        messages): every whole number fits the protocol's integer or uinteger."""
        if isinstance(value, list):
            return [p for i, element in enumerate(value) for p in MetaModel._numbers(element, f"{path}[{i}]")]
        if isinstance(value, dict):
            return [p for key, element in value.items() for p in MetaModel._numbers(element, f"{path}.{key}")]
        if isinstance(value, int) and not isinstance(value, bool) and not -2**31 <= value < 2**31:
            return [f"{path}: {value} fits neither integer nor uinteger"]
        return []

    def _reference(self, value, name, path, offset_form=False):
        if name == "LSPAny":
            return self._numbers(value, path)
        if name == "LSPObject":
            return self._numbers(value, path) if isinstance(value, dict) else [f"{path}: expected object, got {value!r}"]
        if name == "LSPArray":
            return self._numbers(value, path) if isinstance(value, list) else [f"{path}: expected array, got {value!r}"]
        if name in self.aliases:
            return self.problems(value, self.aliases[name]["type"], path)
        if name in self.enumerations:
            enum = self.enumerations[name]
            problems = self._base(value, enum["type"]["name"], path)
            if problems or enum.get("supportsCustomValues"):
                return problems
            values = [v["value"] for v in enum["values"]]
            return [] if value in values else [f"{path}: {value!r} is not a {name}"]
        return self._properties(value, self._all_properties(name), path, name, offset_form)

    def _all_properties(self, name):
        structure = self.structures[name]
        properties = []
        for base in structure.get("extends", []) + structure.get("mixins", []):
            properties += self._all_properties(base["name"])
        return properties + structure["properties"]

    def _properties(self, value, properties, path, structure=None, offset_form=False):
        if not isinstance(value, dict):
            return [f"{path}: expected object, got {value!r}"]
        out = []
        for prop in properties:
            key = prop["name"]
            if key in value:
                # The offset form reaches the lines of the range's positions, and nothing else.
                offset = (structure, key) in OFFSET_FORM_MEMBERS or (
                    offset_form and (structure == "Range" or (structure == "Position" and key == "line")))
                out += self.problems(value[key], prop["type"], f"{path}.{key}", offset)
                if (structure, key) in NAMED_MEMBERS and isinstance(value[key], str) and not value[key].strip():
                    out.append(f"{path}.{key}: a {structure}'s name must not be empty or blank, got {value[key]!r}")
            elif not prop.get("optional"):
                out.append(f"{path}: required member {key!r} is missing")
        return out

    def message_problems(self, message, sent_requests, written_ids=(), body=None):
        """Problems of one message written by the server. sent_requests maps the ids of the
        client's requests to their methods, so that results can be checked. written_ids: the ids
        that the client wrote outside the protocol's id type (JSON texts), which its answers carry
        as written; body: the bytes of the message."""
        if message.get("jsonrpc") != "2.0":
            return [f"bad jsonrpc in {message!r}"]
        if "method" not in message and body is not None and written_ids and written_id(body) in written_ids:
            pass  # the client's own id, as it wrote it
        elif "method" not in message and "id" in message and not (
                message["id"] is None or isinstance(message["id"], str) or not self._base(message["id"], "integer", "id")):
            return [f"response id neither integer, string nor null: {message!r}"]
        elif self._numbers(message.get("id"), "id"):
            return [f"request id out of the protocol's integer: {message!r}"]
        if "method" in message:
            method = message["method"]
            table = self.requests if "id" in message else self.notifications
            entry = table.get(method)
            if entry is None:
                # The server's own additions to the protocol.
                return self._numbers(message.get("params"), f"{method}.params")
            if entry["messageDirection"] == "clientToServer":
                return [f"{method} sent in the wrong direction"]
            if "params" in entry:
                if "params" not in message:
                    return [f"{method} without params"]
                return self.problems(message["params"], entry["params"], f"{method}.params")
            return [] if "params" not in message else [f"{method} must not carry params"]
        if "id" not in message:
            return [f"message of no kind: {message!r}"]
        if "error" in message:
            error = message["error"]
            problems = self._base(error.get("code"), "integer", "error.code")
            problems += self._base(error.get("message"), "string", "error.message")
            problems += self._numbers(error.get("data"), "error.data")
            return problems + ([] if "result" not in message else ["response with result and error"])
        if "result" not in message:
            return [f"response without result or error: {message!r}"]
        method = sent_requests.get(json.dumps(message["id"]))
        entry = self.requests.get(method)
        if entry is None or "result" not in entry:
            return []
        return self.problems(message["result"], entry["result"], f"{method}.result")


class Server:
    """One running kestrols with a client connection on stdio or on a TCP socket that the test
    listens on (the server connects to it with --lsp-redirect). `launcher` goes before the
    server's command line, such as a command that runs it as another user; `environment` adds to
    the variables it gets."""

    def __init__(self, executable, model, tcp=False, extra_args=(), launcher=(), wait_percent=None,
                 environment=None):
        self.model = model
        self.executable = executable
        self.messages = queue.Queue()
        self.sent_requests = {}
        # The ids that the client wrote as JSON texts outside the protocol's id type.
        self.written_ids = set()
        self.stderr_lines = []
        # Notified at each line of stderr and at its end (see wait_log).
        self._stderr_changed = threading.Condition()
        self._stderr_ended = False
        self._next_id = 0
        # Set to send each message's header and body in two writes, as editors' client libraries do.
        self.header_apart = False
        # Cleared while the test keeps the client from reading (hold_reading).
        self._reading = threading.Event()
        self._reading.set()
        args = [*launcher, executable, "--log-output", "stderr", "--log-output", "lsp",
                "--edit-wait-percent", str(wait_percent or WAIT_PERCENT), *extra_args]
        listener = None
        if tcp:
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.bind(("127.0.0.1", 0))
            listener.listen(1)
            listener.settimeout(GUARD_SECONDS)
            args += ["--lsp-redirect", f"127.0.0.1:{listener.getsockname()[1]}"]
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env={**os.environ, **(environment or {})})
        self._stderr_thread = threading.Thread(target=self._drain_stderr, daemon=True)
        self._stderr_thread.start()
        if tcp:
            try:
                self.socket, _ = listener.accept()
            finally:
                listener.close()
            self._input = self.socket.makefile("rb")
            self._write = self.socket.sendall
            self._close_output = lambda: self.socket.shutdown(socket.SHUT_WR)
        else:
            self.socket = None
            self._input = self.process.stdout
            self._write = self._write_stdin
            self._close_output = self.process.stdin.close
        threading.Thread(target=self._read, daemon=True).start()

    def _write_stdin(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def _drain_stderr(self):
        for line in self.process.stderr:
            with self._stderr_changed:
                self.stderr_lines.append(line.decode("utf-8", "replace"))
                self._stderr_changed.notify_all()
        with self._stderr_changed:
            self._stderr_ended = True
            self._stderr_changed.notify_all()

    def log_mark(self):
        """Where the log on stderr stands now, for wait_log."""
        with self._stderr_changed:
            return len(self.stderr_lines)

    def wait_log(self, text, after=0):
        """Waits for a log line on stderr holding `text`, the first after the mark `after`; returns
        the mark after it."""
        deadline = time.monotonic() + GUARD_SECONDS
        with self._stderr_changed:
            while True:
                for index in range(after, len(self.stderr_lines)):
                    if text in self.stderr_lines[index]:
                        return index + 1
                after = len(self.stderr_lines)
                left = deadline - time.monotonic()
                if self._stderr_ended or left <= 0:
                    raise AssertionError(f"no log line with {text!r}; log:\n" + "".join(self.stderr_lines))
                self._stderr_changed.wait(left)

    def _read(self):
        """Reads framed messages until the stream ends; None marks the end."""
        try:
            while True:
                self._reading.wait()
                length = None
                while True:
                    line = self._input.readline()
                    if not line:
                        self.messages.put(None)
                        return
                    line = line.rstrip(b"\r\n")
                    if not line:
                        break
                    name, _, value = line.partition(b": ")
                    if name != b"Content-Length":
                        self.messages.put(("frame-error", f"unexpected header {line!r}"))
                        continue
                    length = int(value)
                body = self._input.read(length)
                if len(body) != length:
                    self.messages.put(("frame-error", "short body"))
                    self.messages.put(None)
                    return
                message = json.loads(body.decode("utf-8"))
                if isinstance(message, dict):
                    message = Received(message)
                    message.body = body
                self.messages.put(message)
        except (OSError, ValueError) as failure:
            self.messages.put(("frame-error", repr(failure)))
            self.messages.put(None)

    # Sending.

    def send_raw(self, data: bytes):
        self._write(data)

    def send(self, message):
        data = frame(encode(message))
        if self.header_apart:
            end = data.index(b"\r\n\r\n") + 4
            self.send_raw(data[:end])
            data = data[end:]
        self.send_raw(data)

    def request(self, method, params=None, id_=None):
        if id_ is None:
            self._next_id += 1
            id_ = self._next_id
        message = {"jsonrpc": "2.0", "id": id_, "method": method}
        if params is not None:
            message["params"] = params
        self.sent_requests[json.dumps(id_)] = method
        self.send(message)
        return id_

    def request_written(self, id_text, method, params=None):
        """Sends a request whose id is the JSON text `id_text`, written as it stands (an id that
        no value writes so, or outside the protocol's id type); returns `id_text`."""
        body = '{"jsonrpc":"2.0","id":' + id_text + ',"method":' + json.dumps(method)
        if params is not None:
            body += ',"params":' + json.dumps(params, separators=(",", ":"))
        self.written_ids.add(id_text)
        self.send_raw(frame((body + "}").encode("utf-8")))
        return id_text

    def written_response(self, id_text, seen=None):
        """The response whose id the server wrote as the JSON text `id_text`."""
        return self.wait_for(lambda m: "method" not in m and written_id(m.body) == id_text, seen)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def close_input(self):
        self._close_output()

    def hold_reading(self):
        """Stops reading the server's output after the message being read now, as an editor that
        is busy elsewhere: once the pipe is full, the server's writes wait."""
        self._reading.clear()

    def resume_reading(self):
        self._reading.set()

    # Receiving.

    def next_message(self):
        """The next message the server wrote, checked against the meta model; None at the end
        of the stream."""
        try:
            message = self.messages.get(timeout=GUARD_SECONDS)
        except queue.Empty:
            raise AssertionError("no message from the server in time; log:\n" + "".join(self.stderr_lines))
        return self._checked(message)

    def _checked(self, message):
        if isinstance(message, tuple):
            raise AssertionError(f"broken frame from the server: {message[1]}")
        if message is not None:
            problems = self.model.message_problems(message, self.sent_requests, self.written_ids,
                                                   getattr(message, "body", None))
            if problems:
                raise AssertionError(f"message does not conform to the protocol: {message!r}\n" + "\n".join(problems))
        return message

    # What message_within gives when nothing came in time.
    NOTHING = ("nothing",)

    def message_within(self, seconds):
        """The next message the server wrote within `seconds`, checked as next_message checks it;
        None at the end of the stream, NOTHING when none came in time."""
        try:
            message = self.messages.get(timeout=max(seconds, 0))
        except queue.Empty:
            return self.NOTHING
        return self._checked(message)

    def wait_for(self, predicate, seen=None):
        """Reads messages until one fulfils the predicate; the others go to `seen`."""
        while True:
            message = self.next_message()
            if message is None:
                raise AssertionError("the server's output ended while waiting; log:\n" + "".join(self.stderr_lines))
            if predicate(message):
                return message
            if seen is not None:
                seen.append(message)

    def response(self, id_, seen=None):
        """The response to the request id_; server requests and notifications before it go to seen."""
        return self.wait_for(lambda m: "method" not in m and m.get("id") == id_, seen)

    def wait_exit(self, timeout=GUARD_SECONDS):
        """The exit code once the server has ended (within `timeout` seconds); by then the whole of
        its stderr is in stderr_lines."""
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the server did not end in time; log:\n" + "".join(self.stderr_lines))
        self._stderr_thread.join(GUARD_SECONDS)
        if self._stderr_thread.is_alive():
            raise AssertionError("the server's stderr did not end with it")
        return code

    def remaining_messages(self):
        """Every message written after the last one read, up to the end of the stream."""
        out = []
        while True:
            message = self.next_message()
            if message is None:
                return out
            out.append(message)

    def _status(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the server ended (exit code {self.process.returncode}); log:\n"
                                 + "".join(self.stderr_lines))
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            return {name: value.strip() for name, _, value in (line.partition(":") for line in status)}

    def cpu_seconds(self):
        """The processor time the server has used so far (user and system, all its threads)."""
        if self.process.poll() is not None:
            raise AssertionError(f"the server ended (exit code {self.process.returncode}); log:\n"
                                 + "".join(self.stderr_lines))
        with open(f"/proc/{self.process.pid}/stat", encoding="ascii", errors="replace") as stat:
            fields = stat.read().rpartition(")")[2].split()
        # utime and stime, the 14th and 15th fields of the line, in clock ticks.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_cpu_seconds(self, seconds):
        """Waits until the server has used `seconds` of processor time in all (cpu_seconds): a
        point in its work that the machine's load does not move."""
        deadline = time.monotonic() + GUARD_SECONDS
        while self.cpu_seconds() < seconds:
            if time.monotonic() > deadline:
                raise AssertionError("the server never used that much processor time; log:\n"
                                     + "".join(self.stderr_lines))
            time.sleep(POLL_SECONDS)

    def resident_kib(self):
        """The server's resident memory (VmRSS) in KiB."""
        value = self._status().get("VmRSS")
        if value is None:
            raise AssertionError("no VmRSS line for the server process")
        return int(value.split()[0])

    def peak_resident_kib(self):
        """The peak of the server's resident memory so far (VmHWM) in KiB."""
        value = self._status().get("VmHWM")
        if value is None:
            raise AssertionError("no VmHWM line for the server process")
        return int(value.split()[0])

    def instrumented(self):
        """Whether the server runs with a sanitizer, whose allocator keeps freed memory in
        quarantine and maps shadow memory of its own, so that its resident set says nothing of
        the server's: the program names the sanitizer's entry point (linked in or imported)."""
        with open(self.executable, "rb") as program:
            text = program.read()
        return any(name in text for name in SANITIZER_ENTRY_POINTS)

    def _unread_input_bytes(self):
        """The bytes sent to the server that it has not read yet."""
        if self.socket is None:
            count = struct.pack("i", 0)
            return struct.unpack("i", fcntl.ioctl(self.process.stdin.fileno(), termios.FIONREAD, count))[0]
        # Sent but not yet received (our send queue) plus received but not yet read (the server's
        # receive queue): both ends of the connection are in the kernel's table of TCP sockets.
        def entry(address):
            host, port = address[:2]
            return "%08X:%04X" % (struct.unpack("=I", socket.inet_aton(host))[0], port)
        ours, theirs = entry(self.socket.getsockname()), entry(self.socket.getpeername())
        unread = 0
        with open("/proc/net/tcp", encoding="ascii") as table:
            for line in list(table)[1:]:
                fields = line.split()
                sent, received = (int(value, 16) for value in fields[4].split(":"))
                if fields[1] == ours and fields[2] == theirs:
                    unread += sent
                elif fields[1] == theirs and fields[2] == ours:
                    unread += received
        return unread

    def _threads_in(self, calls, descriptor=None):
        """The server's threads blocked in one of the system calls `calls` (numbers of x86-64
        Linux), on `descriptor` when given, as the kernel tells their system calls."""
        tasks = f"/proc/{self.process.pid}/task"
        found = []
        try:
            for thread in os.listdir(tasks):
                with open(f"{tasks}/{thread}/syscall", encoding="ascii") as call:
                    fields = call.read().split()
                if len(fields) > 1 and fields[0] in calls and (descriptor is None or int(fields[1], 16) == descriptor):
                    found.append(thread)
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread ended while it was looked at: look again
        return found

    def _wait_state(self, reached, what):
        """Polls the server's state until `reached()`; the guard only ends a wait that never completes."""
        deadline = time.monotonic() + GUARD_SECONDS
        while not reached():
            if time.monotonic() > deadline:
                raise AssertionError(f"the server never {what}; log:\n" + "".join(self.stderr_lines))
            time.sleep(POLL_SECONDS)

    def wait_blocked_writing(self):
        """Waits until the server has read every byte sent to it and one of its threads is blocked
        in a write to the client (write or writev on descriptor 1: the client holds its reading and
        the pipe is full). Both states are read from the process."""
        self._wait_state(lambda: self._unread_input_bytes() == 0 and self._threads_in(("1", "20"), 1),
                         "blocked in a write with its input read")

    def wait_input_read(self):
        """Waits until the server has read every byte sent to it and its reader waits for more
        (in poll): whatever those bytes cause at their reading has happened. The bytes are seen
        read first, so the wait seen after it is the one that follows their reading."""
        self._wait_state(lambda: self._unread_input_bytes() == 0 and self._threads_in(("7", "271")),
                         "read its input and waited for more")

    def reading_resident_kib(self):
        """The server's resident memory once it has read its input and waits for more (see
        wait_input_read)."""
        self.wait_input_read()
        return self.resident_kib()

    def sanitizer_reports(self):
        """The stderr lines in which a sanitizer of an instrumented build reported a finding; read
        after stop(), when the whole of stderr has arrived."""
        return [line for line in self.stderr_lines if any(marker in line for marker in SANITIZER_MARKERS)]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._stderr_thread.join(GUARD_SECONDS)
        if self.socket is not None:
            self._input.close()
            self.socket.close()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass


def initialize_params(client_name="Visual Studio Code", capabilities=None, **extra):
    params = {
        "processId": os.getpid(),
        "rootUri": "file:///tmp/kestro%20project",
        "capabilities": capabilities if capabilities is not None else {},
    }
    if client_name is not None:
        params["clientInfo"] = {"name": client_name, "version": "1.0"}
    params.update(extra)
    return params

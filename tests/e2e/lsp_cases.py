"""The end-to-end cases: sessions with the built kestrols over stdio or a TCP connection. The
*_test.py scripts next to this module choose which cases they run, so that each CTest test
starts a few servers only.

Run a script as: python3 <script> <path of kestrols> [Class.test_name ...] (every case, or those
named); `python3 <script> --list` names its cases."""

import sys
import unittest

sys.path.insert(0, __import__("os").path.dirname(__file__))
from lsp_client import MetaModel, Server, encode, frame, initialize_params  # noqa: E402

EXECUTABLE = None
MODEL = None

NOT_INITIALIZED = {"code": -32002, "message": "Server is not initialized yet"}
NOT_SUPPORTED = {"code": -32601, "message": "Not supported"}
SHUTTING_DOWN = {"code": -32600, "message": "Shutting down"}
# A request that waited for a reparse when a newer change scheduled another: ContentModified,
# which clients drop without a word.
# The server's records of every message and of every keystroke it takes in place are debug
# records: a test that reads them from the log asks for them.
DEBUG_LOG = ("--log-level", "debug")
CONTENT_MODIFIED = {"code": -32801, "message": "Content modified, project reparsing needed"}
HOVER = {"textDocument": {"uri": "file:///tmp/a.k"}, "position": {"line": 0, "character": 0}}

TOKEN_TYPES = ["class", "comment", "enumMember", "function", "keyword", "macro", "number", "operator",
               "parameter", "property", "string", "type", "variable", "constant", "disabled"]
TOKEN_MODIFIERS = ["declaration", "defaultLibrary", "block", "line", "floatingPoint", "integralBinary",
                   "integralOctal", "integralDecimal", "integralHexadecimal", "single", "double", "backtick",
                   "primitive", "utility", "virtual", "local", "global"]


def decode_semantic_tokens(data):
    """The absolute (line, character, length, type, modifiers) entries of the relative form."""
    entries, line, character = [], 0, 0
    for i in range(0, len(data), 5):
        delta_line, delta_start, length, type_, modifiers = data[i:i + 5]
        line += delta_line
        character = character + delta_start if delta_line == 0 else delta_start
        entries.append((line, character, length, type_, modifiers))
    return entries


class AnsweringEditor:
    """An editor that reads the server's messages into `log` and answers each request of the
    server with `_answer` (its own)."""

    def next_message(self):
        return self.server.next_message()

    def until(self, predicate):
        """Reads and answers the server's messages until one fulfils the predicate (that one is
        answered too); returns it."""
        while True:
            message = self.next_message()
            if message is None:
                raise AssertionError("the server's output ended; log:\n" + "".join(self.server.stderr_lines))
            self.log.append(message)
            if "method" in message and "id" in message:
                self._answer(message)
            if predicate(message):
                return message


class Session(unittest.TestCase):
    """Starting servers and the common steps of a session."""
    tcp = False
    # The share of the server's waits for the editor that a case's servers keep (lsp_client's
    # WAIT_PERCENT when None).
    wait_percent = None

    def start(self, extra_args=(), environment=None):
        server = Server(EXECUTABLE, MODEL, tcp=self.tcp, extra_args=extra_args, wait_percent=self.wait_percent,
                        environment=environment)
        self.addCleanup(self.finish, server)
        return server

    def finish(self, server):
        """Stops the server; in a sanitizer build, any finding on its stderr fails the test."""
        server.stop()
        reports = server.sanitizer_reports()
        self.assertEqual(reports, [], "sanitizer findings; log:\n" + "".join(server.stderr_lines))

    def initialize(self, server, **params):
        id_ = server.request("initialize", initialize_params(**params))
        return server.response(id_)

    def run_to_running(self, server):
        self.assertIn("result", self.initialize(server))
        server.notify("initialized")
        # Once running the server forwards its log records to the editor.
        server.wait_for(lambda m: m.get("method") == "window/logMessage")

    def assert_error(self, response, expected):
        self.assertNotIn("result", response)
        self.assertEqual({k: response["error"][k] for k in ("code", "message")}, expected)



class Lifecycle(Session):
    """States, default errors and the end of a session."""

    def test_whole_session(self):
        # The records that every message writes are the first to be forwarded.
        server = self.start(extra_args=DEBUG_LOG)
        result = self.initialize(server)["result"]
        self.assertEqual(result["serverInfo"]["name"], "KestroLS")
        self.assertRegex(result["serverInfo"]["version"], r"^6\.14\.0\.22053-dev-Tamsvik-.+$")
        sync = result["capabilities"]["textDocumentSync"]
        self.assertEqual(sync, {"openClose": True, "change": 2, "willSave": True, "save": {"includeText": True}})

        server.notify("initialized")
        log = server.wait_for(lambda m: m.get("method") == "window/logMessage")
        self.assertIn(log["params"]["type"], (3, 4))

        shutdown = server.request("shutdown")
        response = server.response(shutdown)
        self.assertIn("result", response)
        self.assertIsNone(response["result"])
        self.assert_error(server.response(server.request("textDocument/hover", HOVER)), SHUTTING_DOWN)

        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)
        # Log forwarding ends with "shutdown": nothing is written after the last answer.
        self.assertEqual(server.remaining_messages(), [])

    def test_requests_before_initialize(self):
        server = self.start()
        for method, params in (("textDocument/hover", HOVER), ("shutdown", None), ("initialized", None)):
            with self.subTest(method=method):
                self.assert_error(server.response(server.request(method, params)), NOT_INITIALIZED)
        # Notifications are never answered: the next answer is the one to "initialize".
        server.notify("$/cancelRequest", {"id": 1})
        server.notify("textDocument/didOpen", {})
        self.assertIn("result", self.initialize(server))
        self.assert_error(server.response(server.request("textDocument/hover", HOVER)), NOT_INITIALIZED)

    def test_running_state(self):
        server = self.start(extra_args=DEBUG_LOG)
        self.run_to_running(server)
        self.assert_error(server.response(server.request("kestro/unknownMethod", {})), NOT_SUPPORTED)
        self.assert_error(server.response(server.request("initialize", initialize_params())), NOT_SUPPORTED)
        # "exit" before "shutdown" is unknown in this state: dropped, and the server stays.
        server.notify("exit")
        server.notify("kestro/unknownNotification", {})
        server.notify("initialized")
        id_ = server.request("kestro/stillThere")
        seen = []
        self.assert_error(server.response(id_, seen), NOT_SUPPORTED)
        self.assertEqual([m for m in seen if "method" not in m], [], "no other answers")
        self.assertIsNone(server.process.poll())

    def test_shutdown_while_initialising(self):
        server = self.start()
        self.initialize(server)
        response = server.response(server.request("shutdown"))
        self.assertIsNone(response["result"])
        self.assert_error(server.response(server.request("initialized")), SHUTTING_DOWN)
        server.notify("$/cancelRequest", {"id": "x"})
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)

    def test_initialize_without_params_still_leaves_the_new_state(self):
        server = self.start()
        response = server.response(server.request("initialize"))
        self.assert_error(response, {"code": -32600, "message": "Params are missing"})
        self.assert_error(server.response(server.request("initialize", initialize_params())), NOT_INITIALIZED)



class Handshake(Session):
    """What "initialize" reads and answers."""

    def test_initialize_with_bad_params(self):
        cases = (
            ("capabilities missing", {"processId": 1, "rootUri": None},
             -32602, 'Value not found at ["capabilities"]'),
            ("processId of the wrong type", {"processId": "one", "rootUri": None, "capabilities": {}},
             -32602, 'Invalid value at ["processId"]'),
            ("params not an object", [1, 2], -32602, "Invalid value at , expected type `InitializeParams`"),
        )
        for name, params, code, prefix in cases:
            with self.subTest(name):
                server = self.start()
                response = server.response(server.request("initialize", params))
                self.assertEqual(response["error"]["code"], code)
                self.assertTrue(response["error"]["message"].startswith(prefix), response["error"]["message"])

    def test_capabilities_follow_the_client(self):
        plain = self.initialize(self.start(), client_name="visual studio code")["result"]["capabilities"]
        self.assertEqual(plain["textDocumentSync"]["change"], 1)
        self.assertNotIn("semanticTokensProvider", plain)
        self.assertNotIn("semanticHighlighting", plain)
        self.assertEqual(plain["completionProvider"], {"triggerCharacters": [".", ":", "#"]})
        for name in ("hoverProvider", "definitionProvider", "referencesProvider", "documentHighlightProvider",
                     "documentSymbolProvider", "codeActionProvider", "documentFormattingProvider",
                     "documentRangeFormattingProvider", "foldingRangeProvider", "workspaceSymbolProvider"):
            self.assertIs(plain[name], True, name)
        self.assertNotIn("executeCommandProvider", plain)
        self.assertNotIn("positionEncoding", plain)
        self.assertEqual(plain["workspace"], {"workspaceFolders": {"supported": True, "changeNotifications": True}})

        anonymous = self.initialize(self.start(), client_name=None)["result"]["capabilities"]
        self.assertEqual(anonymous["textDocumentSync"]["change"], 1)

        semantic_tokens = {"requests": {"full": True}, "tokenTypes": ["class"], "tokenModifiers": [],
                           "formats": ["relative"]}
        capabilities = {"textDocument": {"semanticTokens": semantic_tokens,
                                         "semanticHighlightingCapabilities": {"semanticHighlighting": False}}}
        rich = self.initialize(self.start(), capabilities=capabilities)["result"]["capabilities"]
        self.assertEqual(rich["semanticTokensProvider"],
                         {"legend": {"tokenTypes": TOKEN_TYPES, "tokenModifiers": TOKEN_MODIFIERS}, "full": True})
        scopes = rich["semanticHighlighting"]["scopes"]
        self.assertEqual(len(scopes), 1)
        self.assertEqual(len(scopes[0]), 29)
        self.assertEqual(scopes[0][16:18], ["string.quoted.single", "string.quoted.double"])



class Framing(Session):
    """Bytes that are not well-formed messages, and the end of the input."""

    def test_malformed_messages(self):
        server = self.start()
        # No answer: not an object, not JSON.
        for body in (b"{not json", b"[1,2]", b'"x"'):
            server.send_raw(frame(body))
        # A request that carries an id but is not valid is refused under that id, not left waiting;
        # one whose id is neither a text nor a number, under a null id.
        refused = ((None, {"jsonrpc": "2.0", "id": True, "method": "shutdown"}, 'Invalid value at ["id"]'),
                   (None, {"jsonrpc": "2.0", "id": None, "method": "shutdown"}, 'Invalid value at ["id"]'),
                   (1, {"jsonrpc": "1.0", "id": 1, "method": "initialize", "params": initialize_params()},
                    "Invalid JSON-RPC version"),
                   ("two", {"id": "two", "method": "initialize"}, 'Value not found at ["jsonrpc"]'),
                   (3, {"jsonrpc": "2.0", "id": 3, "method": 5}, 'Invalid value at ["method"]'))
        for _, message, _ in refused:
            server.send_raw(frame(encode(message)))
        id_ = server.request("textDocument/hover", HOVER, id_=4)
        seen = []
        self.assert_error(server.response(id_, seen), NOT_INITIALIZED)
        self.assertEqual([m["id"] for m in seen], [r[0] for r in refused])
        for message, (_, _, prefix) in zip(seen, refused):
            self.assertEqual(message["error"]["code"], -32600)
            self.assertTrue(message["error"]["message"].startswith(prefix), message)
        # None of them moved the server on.
        self.assertIn("result", self.initialize(server))

    def test_framing_variants(self):
        server = self.start()
        hover = encode({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": HOVER})
        # A lower-case header is not a length; the message is read at the real one.
        server.send_raw(b"content-length: 5\r\nContent-Length: " + str(len(hover)).encode() + b"\r\n\r\n" + hover)
        self.assert_error(server.response(1), NOT_INITIALIZED)
        # Line feeds alone, a content type with a further parameter, two lengths (the last counts).
        hover = hover.replace(b'"id":1', b'"id":2')
        server.send_raw(b"Content-Length: 3\nContent-Type: application/vscode-jsonrpc; charset=utf-8; x=y\n"
                        b"Content-Length: " + str(len(hover)).encode() + b"\n\n" + hover)
        self.assert_error(server.response(2), NOT_INITIALIZED)
        # A zero length announces nothing: the blank line is skipped and the header goes on.
        hover = hover.replace(b'"id":2', b'"id":3')
        server.send_raw(b"Content-Length: 0\r\n\r\nContent-Length: " + str(len(hover)).encode() + b"\r\n\r\n" + hover)
        self.assert_error(server.response(3), NOT_INITIALIZED)
        # A NUL byte inside the body disappears before parsing.
        hover = hover.replace(b'"id":3', b'"id":4').replace(b"{", b"{\x00", 1)
        server.send_raw(frame(hover))
        self.assert_error(server.response(4), NOT_INITIALIZED)

    def test_input_ending_between_messages_ends_with_zero(self):
        server = self.start()
        self.initialize(server)
        server.close_input()
        self.assertEqual(server.wait_exit(), 0)
        self.assertTrue(any("Cannot read header" in line for line in server.stderr_lines))

    def test_short_body_ends_with_one(self):
        server = self.start()
        server.send_raw(b"Content-Length: 20\r\n\r\n{\"jsonrpc\":")
        server.close_input()
        self.assertEqual(server.wait_exit(), 1)

    def test_oversized_length_is_a_broken_stream(self):
        server = self.start()
        server.send_raw(b"Content-Length: 4294967295\r\n\r\n{}")
        server.close_input()
        self.assertEqual(server.wait_exit(), 1)

    def test_announced_length_costs_nothing_before_its_bytes(self):
        server = self.start()
        self.initialize(server)
        # Every message after "initialize" waits for the standard library's rendering: its answer
        # comes once that start-up work is done.
        self.assert_error(server.response(server.request("textDocument/hover", HOVER)), NOT_INITIALIZED)
        idle = server.reading_resident_kib()
        # The largest length accepted, and ten bytes of it: once the server has read them it
        # waits for the rest, with whatever it set aside for the body in place.
        server.send_raw(b"Content-Length: 268435456\r\n\r\n0123456789")
        waiting = server.reading_resident_kib()
        self.assertLess(waiting - idle, 16 * 1024, f"resident memory grew from {idle} KiB to {waiting} KiB")
        # The body never completes: the stream is broken, as with any short body.
        server.close_input()
        self.assertEqual(server.wait_exit(), 1)

    def test_request_ids_of_both_kinds(self):
        server = self.start()
        self.assert_error(server.response(server.request("shutdown", id_="abc")), NOT_INITIALIZED)
        self.assert_error(server.response(server.request("shutdown", id_=-7)), NOT_INITIALIZED)


def chosen_cases(cases, tcp=False):
    """The case classes a script runs: `cases`, over TCP when asked."""
    return [type(case.__name__ + ("OverTcp" if tcp else ""), (case,), {"tcp": tcp}) for case in cases]


def main(*cases, tcp=False):
    """Runs the given case classes, over TCP when asked. `<script> --list` names the script's
    cases, one `Class.test_name` a line (CTest makes each an entry of its own, see
    tests/CMakeLists.txt); `<script> <path of kestrols> [Class.test_name ...]` runs them all, or
    the ones named."""
    global EXECUTABLE, MODEL
    loader = unittest.TestLoader()
    classes = chosen_cases(cases, tcp)
    if sys.argv[1:] == ["--list"]:
        for case in classes:
            for name in loader.getTestCaseNames(case):
                print(f"{case.__name__}.{name}")
        sys.exit(0)
    if len(sys.argv) < 2:
        sys.exit("usage: <script> <path of kestrols> [Class.test_name ...] | <script> --list")
    EXECUTABLE = sys.argv.pop(1)
    named = sys.argv[1:]
    MODEL = MetaModel()
    suite = unittest.TestSuite()
    found = set()
    for case in classes:
        for name in loader.getTestCaseNames(case):
            if not named or f"{case.__name__}.{name}" in named:
                suite.addTest(case(name))
                found.add(f"{case.__name__}.{name}")
    unknown = [name for name in named if name not in found]
    if unknown:
        sys.exit("no such case: " + ", ".join(unknown))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)

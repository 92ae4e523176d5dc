"""Request ids as clients write them, over the standard streams: numbers beyond every integer type
and beyond real64, fractions, strings with escapes and with lone surrogates. Each request is
answered under its id exactly as written, and a cancellation names its request as it was written.
The client checks every message against the protocol's meta model, allowing in an answer only the
ids it wrote itself outside the model's integer or string."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import frame, written_id  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

REFUSED = -32600
NOT_INITIALIZED = lsp_cases.NOT_INITIALIZED["code"]
CANCELLED = {"code": -32800, "message": "Cancelled by client"}

# Ids as JSON texts, and the code of their answer to a request made before "initialize": a number
# outside the protocol's integer, or one with a fraction or an exponent, is refused; an integer or a
# string is taken as the id it is.
IDS = (
    ("9223372036854775808", REFUSED),
    ("18446744073709551616", REFUSED),
    ("-9223372036854775809", REFUSED),
    ("123456789012345678901234567890", REFUSED),
    ("1e400", REFUSED),
    ("-1e400", REFUSED),
    ("1.5", REFUSED),
    ("0.0", REFUSED),
    ("1E2", REFUSED),
    ("-0", NOT_INITIALIZED),
    ("7", NOT_INITIALIZED),
    ('"x\\ud800"', NOT_INITIALIZED),
    ('"\\udc00y"', NOT_INITIALIZED),
    ('"a\\u0041"', NOT_INITIALIZED),
    ('"\\ud83d\\ude00"', NOT_INITIALIZED),
    ('"tab\\tand\\/slash"', NOT_INITIALIZED),
)

HOVER = {"textDocument": {"uri": "file:///tmp/a.k"}, "position": {"line": 0, "character": 0}}
# A client that shows the reparse's progress: the reparse waits for its answer to the request for a
# progress token, so requests sent before that answer wait for the reparse.
PROGRESS = {"window": {"workDoneProgress": True}}


class RequestIds(ProjectSession):

    def test_every_request_is_answered_under_its_id_as_written(self):
        server = self.start()
        for id_text, _ in IDS:
            server.request_written(id_text, "textDocument/hover", HOVER)
        # The answers come in the order of the requests, each under its id as written.
        answers = []
        while len(answers) < len(IDS):
            response = server.wait_for(lambda m: "method" not in m)
            answers.append((written_id(response.body), response["error"]["code"]))
        self.assertEqual(answers, list(IDS))
        # None of them moved the server on, and it goes on reading.
        self.assertIn("result", self.initialize(server))

    def test_a_cancellation_names_its_request_as_written(self):
        folder = self.project({"main.k": "int32 count = 1\n"})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        self.open_document(server, main, "int32 count = 1\n")
        symbols = {"textDocument": {"uri": uri_of(main)}}
        # Two ids that the same value stands for once a lone surrogate is read as U+FFFD, and an id
        # with an escape: each waits for the reparse under its own written form.
        waiting = ('"x\\ud800"', '"x\\udc00"', '"a\\u0041"')
        for id_text in waiting:
            server.request_written(id_text, "textDocument/documentSymbol", symbols)
        server.send_raw(frame(b'{"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"x\\ud800"}}'))
        server.send_raw(frame(b'{"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"a\\u0041"}}'))
        seen = []
        for id_text in ('"x\\ud800"', '"a\\u0041"'):
            with self.subTest(cancelled=id_text):
                response = server.written_response(id_text, seen)
                self.assertEqual(response["error"], CANCELLED)

        # The other one runs once the reparse has: its progress token is granted.
        def granted(message):
            if message.get("method") == "window/workDoneProgress/create":
                self.answer(server, message)
            return "method" not in message and written_id(message.body) == '"x\\udc00"'
        for message in seen:
            granted(message)
        response = server.wait_for(granted)
        self.assertEqual([symbol["name"] for symbol in response["result"]], ["count"])


if __name__ == "__main__":
    lsp_cases.main(RequestIds)

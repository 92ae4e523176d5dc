"""Session lifecycle and framing over a TCP connection (--lsp-redirect to a local listener), and
the answers' delay on a connection that an editor's client library writes to."""

import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

MAIN = "int32 speed = 3\nmethod move()\n    speed = speed + 1\nend\n"
# The least that a message held back by Nagle's algorithm waits for the peer's delayed
# acknowledgement on Linux is 40 ms; the quickest of the round trips must stay well below it.
ROUND_TRIPS = 20
QUICKEST_MS = 30


class AnswerDelay(ProjectSession):
    """The listener as the README's snippet sets it up: Nagle's algorithm off on its socket, and
    each message's header and body written apart, as the client library writes them. The server's
    answers must not wait for the listener's delayed acknowledgement of the frames it wrote before
    (its log records go to the editor ahead of the answer)."""

    def test_hovers_are_answered_without_waiting_for_acknowledgements(self):
        folder = self.project({"main.k": MAIN})
        server = self.open_session(folder, "main.k")
        server.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        server.header_apart = True
        main = os.path.join(folder, "main.k")
        self.open_document(server, main, MAIN)
        self.diagnostics_of(server, main)
        hover = {"textDocument": {"uri": uri_of(main)}, "position": {"line": 2, "character": 5}}
        times = []
        for _ in range(ROUND_TRIPS):
            start = time.monotonic()
            self.assertIsNotNone(server.response(server.request("textDocument/hover", hover))["result"])
            times.append((time.monotonic() - start) * 1000)
        # A load can only lengthen a round trip: the quickest one shows what the connection adds.
        self.assertLess(min(times), QUICKEST_MS, "round trips in ms: " + " ".join(f"{t:.1f}" for t in times))


if __name__ == "__main__":
    lsp_cases.main(lsp_cases.Lifecycle, lsp_cases.Framing, AnswerDelay, tcp=True)

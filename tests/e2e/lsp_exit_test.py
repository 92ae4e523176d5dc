"""Shutdown and exit while the server works on a large document (megabytes of generated methods, as
an editor opens a generated file): sent while the first analysis runs, and while a reparse runs
beside the free of the analysis before it. The shutdown is answered and the process is gone at
once (it ends from its loop, without the teardown that would wait for the work: its log says so),
with exit code 0 and no error record (no stack trace) for the work that it stopped; the
analysis that ran is never finished. The clock only guards against a hang, but in one test: a
shutdown sent at points spread over the parse of a document of 3.5 MB (under the size the server
analyses), whatever part of the parse runs then (the tokenizer, a packer pass, the AST processor),
is answered within a second (on a machine so loaded that the parse takes more than four seconds,
within a quarter of that time). Those points are shares of the processor time that the parse
takes, read from the process (its time when the progress begins and when it logs the parse's
end), so that a loaded machine sends each shutdown at the same point of the work. The object-model
build of a project of thousands of classes (a long chain of bases, a cycle of them) stops at a
shutdown as the parse does. A termination signal (an editor sends one to a server that does not
end in time) ends the process as "exit" does, from its loop, with exit code 5 and the signal's
WARNING, during the parse, during the build and when idle; in a sanitizer build with no finding."""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import POLL_SECONDS, SLOWDOWN  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

PROGRESS = {"window": {"workDoneProgress": True}}
# What the server logs once its loop is over, and what it logs only when it then tears down its
# pool and itself (which waits for the work: the free of an old analysis, the current one's) in
# place of ending the process at once.
STOPPED, TEARDOWN = "Server stopped", "Destroying threads"
# About 3 MB of four-line methods.
METHODS = 46000
# The answer to a shutdown: within a second, or a share of the parse where it takes long.
ANSWER_SECONDS = 1.0 * SLOWDOWN
LOADED_SHARE = 0.25
# Where the shutdown comes, as shares of the processor time the parse takes after the progress begins.
STOP_POINTS = (0.1, 0.3, 0.5, 0.7)


def generated_document(methods=METHODS, extra=""):
    return "".join(f"method m{n}(int32 v) returns int32\n    int32 w = v * {n % 7} + 1\n    return w + v\nend\n"
                   for n in range(methods)) + extra


def parse_milliseconds(log, record="Files parsed"):
    """The time the parse took, from the reparse's log ("Files parsed: N ms"), or the step that
    `record` names; None without it."""
    found = re.search(re.escape(record) + r": ([0-9.]+) ms", log)
    return float(found.group(1)) if found else None


# Projects whose object-model build takes long: each class derives from the one before it, or
# every class from the next one, the last from the first (each class then reports the cycle).
CLASS_PROJECTS = {
    "a_chain_of_classes": lambda: "define baseobj C0\nend\n" + "".join(
        f"define C{n - 1} C{n}\n    int32 f{n} = {n}\n    method m{n}(int32 v) returns int32\n"
        f"        return v + f{n}\n    end\nend\n" for n in range(1, 2000)),
    "a_cycle_of_classes": lambda: "".join(
        f"define C{(n + 1) % 300} C{n}\n    int32 f{n} = {n}\nend\n" for n in range(300)),
}
BUILDING = "Building object model..."
# The termination signals, with the WARNING each one logs.
SIGNALS = {"SIGTERM": "Shutdown signal.", "SIGINT": "Control-C signal.", "SIGHUP": "Close signal.",
           "SIGQUIT": "Control-Break signal."}
SIGNALLED_EXIT_CODE = 5



class ExitWhileWorking(ProjectSession):

    def pump(self, server, predicate):
        """Waits for a message, granting the progress tokens the server asks for on the way."""
        def answering(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return predicate(message)
        return server.wait_for(answering)

    def progress(self, server, kind):
        return self.pump(server, lambda m: m.get("method") == "$/progress" and m["params"]["value"]["kind"] == kind)

    def shutdown_and_exit(self, server):
        """Sends "shutdown" and "exit" together, as an editor that closes does, and checks the end:
        the shutdown's answer, the exit code, and no error record or stack trace in the log."""
        _, log = self.shutdown_answered(server)
        self.assertNotIn("\tERROR\t", log)
        self.assertNotIn("Non-intrusive stack", log)
        return log

    def shutdown_answered(self, server):
        """Sends "shutdown" and "exit" together and waits for the shutdown's answer and the end of
        the process (see ended_at_once); gives the seconds the answer took and the whole log."""
        sent = time.monotonic()
        shutdown = server.request("shutdown")
        server.notify("exit")
        self.assertIsNone(self.pump(server, lambda m: "method" not in m and m.get("id") == shutdown)["result"])
        answered = time.monotonic() - sent
        return answered, self.ended_at_once(server)

    def ended_at_once(self, server, code=0):
        """Waits for the end of the process and checks that it ended with `code` from its loop,
        with no teardown that would wait for the work; returns the whole log."""
        self.assertEqual(server.wait_exit(), code)
        log = "".join(server.stderr_lines)
        self.assertIn(STOPPED, log)
        self.assertNotIn(TEARDOWN, log)
        return log

    def open_large(self, text):
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        self.open_document(server, main, text)
        return server, main

    def test_exit_during_the_first_analysis(self):
        text = generated_document()
        server, _ = self.open_large(text)
        self.progress(server, "begin")
        log = self.shutdown_and_exit(server)
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertNotIn("Project reparsed", log)

    measured = None

    def measured_large_document(self):
        """A document of 3.5 MB, a little under the 4 MiB the server analyses, the time its whole
        parse takes undisturbed and the processor time the server spends from the progress's
        beginning to the parse's end (measured once for the tests that stop it)."""
        if ExitWhileWorking.measured is None:
            text = generated_document(int(METHODS * 3.5 * 2 ** 20 / len(generated_document())) + 100)
            self.assertLess(len(text.encode()), 4 * 2 ** 20)
            self.assertGreater(len(text.encode()), 3.5 * 2 ** 20)
            server, _ = self.open_large(text)
            self.progress(server, "begin")
            began = server.cpu_seconds()
            server.wait_log("Files parsed:")
            parse_cpu = server.cpu_seconds() - began
            # The rest of the analysis tells nothing of the parse: the server stops there.
            self.finish(server)
            whole = parse_milliseconds("".join(server.stderr_lines))
            self.assertIsNotNone(whole)
            ExitWhileWorking.measured = (text, whole, parse_cpu)
        return ExitWhileWorking.measured

    def check_shutdown_during_the_parse(self, point, signalled=False):
        """A shutdown sent at `point` (a share) of the parse of a large document is answered at
        once, or a termination signal sent then ends the process at once."""
        text, whole, parse_cpu = self.measured_large_document()
        server, _ = self.open_large(text)
        self.progress(server, "begin")
        server.wait_cpu_seconds(server.cpu_seconds() + point * parse_cpu)
        answered, log = self.signalled(server) if signalled else self.shutdown_answered(server)
        self.assertLess(answered, max(ANSWER_SECONDS, LOADED_SHARE * whole / 1000),
                        f"the parse takes {whole:.0f} ms")
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertNotIn("Project reparsed", log)

    def check_shutdown_behind_requests(self, before):
        """The requests `before` the shutdown wait for the parse; the shutdown behind them must
        still be read and stop it, whatever number of messages came before it. Once the progress
        begins, the reparse holds the main thread."""
        text, whole, _ = self.measured_large_document()
        server, main = self.open_large(text)
        position = {"textDocument": {"uri": uri_of(main)}, "position": {"line": 1, "character": 11}}
        self.progress(server, "begin")
        sent = time.monotonic()
        ids = [server.request(method, position if method.endswith("hover") else
                              {"textDocument": position["textDocument"]}) for method in before]
        shutdown = server.request("shutdown")
        server.notify("exit")
        answers = []
        self.assertIsNone(self.pump(server, lambda m: "method" not in m and (
            answers.append(m.get("id")) or m.get("id") == shutdown))["result"])
        answered = time.monotonic() - sent
        self.ended_at_once(server)
        self.assertLess(answered, max(ANSWER_SECONDS, LOADED_SHARE * whole / 1000),
                        f"the parse takes {whole:.0f} ms")
        # Every request is answered, in the order sent.
        self.assertEqual([i for i in answers if i in ids + [shutdown]], ids + [shutdown])
        self.assertIn("Parsing project stopped: shutting down", "".join(server.stderr_lines))

    def check_shutdown_during_a_collection(self, begins, follows):
        """Each phase of a large first analysis looks for the stop as the parse does: the one that
        runs when the shutdown comes (it logged `begins`) ends there, before the step that
        follows it (`follows`)."""
        text, whole, _ = self.measured_large_document()
        server, _ = self.open_large(text)
        self.pump(server, lambda m: m.get("method") == "window/logMessage" and begins in m["params"]["message"])
        answered, log = self.shutdown_answered(server)
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertNotIn(follows, log)
        self.assertLess(answered, max(ANSWER_SECONDS, LOADED_SHARE * whole / 1000),
                        f"the parse takes {whole:.0f} ms")

    measured_builds = {}

    def measured_build(self, name):
        """The text of the class project `name` and the time its object-model build takes
        undisturbed (measured once for the tests that stop it)."""
        if name not in ExitWhileWorking.measured_builds:
            text = CLASS_PROJECTS[name]()
            server, _ = self.open_large(text)
            server.wait_log("Project reparsed")
            whole = parse_milliseconds("".join(server.stderr_lines), "Object model built")
            self.assertIsNotNone(whole)
            self.finish(server)
            ExitWhileWorking.measured_builds[name] = (text, whole)
        return ExitWhileWorking.measured_builds[name]

    def check_stop_during_the_build(self, name, signalled):
        """A shutdown sent once the object-model build of the project `name` has begun is answered
        at once, or a termination signal sent then ends the process at once: the build stops, and
        nothing after it runs."""
        text, whole = self.measured_build(name)
        server, _ = self.open_large(text)
        server.wait_log(BUILDING)
        seconds, log = self.signalled(server) if signalled else self.shutdown_answered(server)
        self.assertLess(seconds, max(ANSWER_SECONDS, LOADED_SHARE * whole / 1000), f"the build takes {whole:.0f} ms")
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertNotIn("Collecting tokens...", log)
        self.assertNotIn("There were errors during object model building", log)

    def signalled(self, server, name="SIGTERM"):
        """Sends the termination signal `name` and waits for the end of the process, which must come
        from its loop with the signalled exit code, the signal's WARNING logged; gives the seconds
        the end took and the whole log."""
        sent = time.monotonic()
        server.process.send_signal(getattr(signal, name))
        log = self.ended_at_once(server, SIGNALLED_EXIT_CODE)
        ended = time.monotonic() - sent
        self.assertRegex(log, r"\tWARNING\t.*\(core::HandleConsoleCtrl\)\t\t" + re.escape(SIGNALS[name]))
        self.assertNotIn("\tERROR\t", log)
        return ended, log

    def check_signal_when_idle(self, name):
        """A signal at a server that waits for its next message."""
        folder = self.project({"main.k": "int32 x = 1\n"})
        server = self.open_session(folder, "main.k")
        symbols = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(os.path.join(folder, "main.k"))}})
        self.assertIn("result", server.response(symbols))
        self.signalled(server, name)

    def test_exit_during_a_reparse_beside_the_free_of_the_analysis_before(self):
        text = generated_document()
        server, main = self.open_large(text)
        end = self.progress(server, "end")
        self.assertEqual(end["params"]["value"].get("message"), "Project parsed")
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 2},
                                                 "contentChanges": [{"text": text + "int32 more = 1\n"}]})
        self.progress(server, "begin")
        log = self.shutdown_and_exit(server)
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertEqual(log.count("Project reparsed"), 1, "only the first analysis ends")


class ShutdownDuringADiskReparse(ProjectSession):
    """A reparse that no message started (the server's own look at the disk found a change, or the
    wait for the answer to its progress request ended) while requests stream in: a shutdown sent
    while it runs is read and stops it, whatever the reader was doing when it began. Rounds, each
    on a server of its own, since a shutdown ends it: the request streamed at the moment the
    reparse begins lands differently in each. The reparse's start is read from the server's log
    on stderr, which the client reads apart from its messages, so that the shutdown follows it
    closely however many messages wait to be read."""

    # The reparse takes a few hundred milliseconds at least, so that the shutdown comes while it
    # runs; the requests stream four at a time.
    METHODS = 8000
    IN_FLIGHT = 4
    CLIENTS = [
        # the kind of client (in the case's name), capabilities, rounds (one each under a sanitizer,
        # whose server is many times slower)
        ("a_client_without_progress_and_watcher", None, 8),
        ("a_client_that_never_answers_the_progress_create", PROGRESS, 2),
    ]

    ended_at_once = ExitWhileWorking.ended_at_once

    @staticmethod
    def logged(server, record):
        return sum(line.rstrip("\n").endswith(record) for line in list(server.stderr_lines))

    def stream_until_the_reparse_begins(self, server, position):
        """Streams hovers, IN_FLIGHT at a time (one more for each answer), until the log shows a
        second reparse begin; the server's own requests (progress tokens) stay unanswered. Gives
        the ids still unanswered."""
        pending = set()
        while self.logged(server, "Parsing project...") < 2:
            while len(pending) < self.IN_FLIGHT:
                pending.add(server.request("textDocument/hover", position))
            message = server.message_within(POLL_SECONDS)
            self.assertIsNotNone(message, "the server's output ended")
            if message is not server.NOTHING and "method" not in message:
                pending.discard(message.get("id"))
        return pending

    def check_round(self, capabilities, round_):
        """One round: a server of its own, whose reparse started by its disk check meets a shutdown."""
        text = '#include "lib.k"\n' + generated_document(self.METHODS)
        folder = self.project({"main.k": text, "lib.k": "int32 g_lib = 1\n"})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=capabilities)
        if server.instrumented() and round_ > 0:
            self.skipTest("one round under a sanitizer, whose server is many times slower")
        self.open_document(server, main, text)
        position = {"textDocument": {"uri": uri_of(main)}, "position": {"line": 2, "character": 10}}
        # The first analysis ends, then the hovers are answered at once.
        self.assertIn("result", server.response(server.request("textDocument/hover", position)))
        with open(os.path.join(folder, "lib.k"), "a", encoding="utf-8") as f:
            f.write("int32 g_more = 2\n")
        pending = self.stream_until_the_reparse_begins(server, position)
        sent = time.monotonic()
        shutdown = server.request("shutdown")
        server.notify("exit")
        self.assertIsNone(server.wait_for(lambda m: "method" not in m and m.get("id") == shutdown)["result"])
        answered = time.monotonic() - sent
        log = self.ended_at_once(server)
        # Within a second, or a share of the first parse where that takes long.
        first = parse_milliseconds(log) or 0
        self.assertLess(answered, max(ANSWER_SECONDS, LOADED_SHARE * first / 1000), f"the first parse took {first} ms")
        self.assertTrue(pending, "requests were on their way when the reparse began")
        self.assertIn("Files changed on disk", log)
        self.assertIn("Parsing project stopped: shutting down", log)
        self.assertEqual(log.count("Project reparsed"), 1, "only the first analysis ends")


# A shutdown at each point is a case of its own.
for _point in STOP_POINTS:
    setattr(ExitWhileWorking, f"test_a_shutdown_at_{round(_point * 100)}_percent_of_the_parse_of_a_large_document_is_answered_at_once",
            lambda self, point=_point: self.check_shutdown_during_the_parse(point))

# The requests that come before the shutdown, each list a case of its own.
REQUESTS_BEFORE = {
    "a_request": ["textDocument/hover"],
    "three_requests": ["textDocument/hover", "textDocument/documentSymbol", "textDocument/hover"],
}
for _name, _before in REQUESTS_BEFORE.items():
    setattr(ExitWhileWorking, f"test_a_shutdown_behind_{_name}_during_the_parse_is_answered_at_once",
            lambda self, before=_before: self.check_shutdown_behind_requests(before))

# The collections of a first analysis, and the resolution of its bodies: the record that the step
# begins with, and the one of the step after it, which a shutdown during the step must keep from
# coming. The tokens are collected into each file's position tables by its parse task, right after
# the file's parse; the bodies (46,000 of them) are handed to the pool one by one.
COLLECTIONS = {
    "tokens": ("Parsing files...", "Building object model..."),
    "bodies": ("Resolving code...", "Collecting links..."),
    "links": ("Collecting links...", "Resolved files: "),
}
for _name, (_begins, _follows) in COLLECTIONS.items():
    setattr(ExitWhileWorking, f"test_a_shutdown_during_the_collection_of_{_name}_stops_it",
            lambda self, begins=_begins, follows=_follows: self.check_shutdown_during_a_collection(begins, follows))

# The class projects, each a case of its own: a shutdown and a signal during the build.
for _name in CLASS_PROJECTS:
    setattr(ExitWhileWorking, f"test_a_shutdown_during_the_object_model_build_of_{_name}_is_answered_at_once",
            lambda self, name=_name: self.check_stop_during_the_build(name, False))
    setattr(ExitWhileWorking, f"test_a_termination_signal_during_the_object_model_build_of_{_name}_ends_the_process_at_once",
            lambda self, name=_name: self.check_stop_during_the_build(name, True))

# A signal at points of the parse, and each signal at an idle server.
for _point in (0.1, 0.5):
    setattr(ExitWhileWorking,
            f"test_a_termination_signal_at_{round(_point * 100)}_percent_of_the_parse_of_a_large_document_ends_the_process_at_once",
            lambda self, point=_point: self.check_shutdown_during_the_parse(point, True))
for _name in SIGNALS:
    setattr(ExitWhileWorking, f"test_{_name}_at_an_idle_server_ends_it_from_its_loop",
            lambda self, name=_name: self.check_signal_when_idle(name))

# Each round of each client is a case of its own.
for _kind, _capabilities, _rounds in ShutdownDuringADiskReparse.CLIENTS:
    for _round in range(_rounds):
        setattr(ShutdownDuringADiskReparse,
                f"test_a_shutdown_during_a_disk_reparse_stops_it_for_{_kind}_round_{_round}",
                lambda self, capabilities=_capabilities, round_=_round: self.check_round(capabilities, round_))


if __name__ == "__main__":
    lsp_cases.main(ExitWhileWorking, ShutdownDuringADiskReparse)

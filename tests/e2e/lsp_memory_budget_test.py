"""A project beyond the memory budget: a start file that includes many files of generated code,
more than the budget (set low with --memory-budget) lets the server analyse. The files charged
first are analysed; those beyond are not, each with a warning on its first line that names the
option; the server answers workspace symbols and hovers, and its resident memory stays within the
budget. An open document that is edited is charged before the closed files and keeps its
analysis."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

BUDGET_MIB = 96
FILE_COUNT = 24
FILE_SIZE = 40000


def generated_file(number):
    """Four-line methods named after the file, up to FILE_SIZE bytes."""
    methods, total, index = [], 0, 0
    while True:
        method = f"method f{number:02}_m{index}(int32 amount) returns int32\n" \
                 f"    int32 total = amount * 2\n    return total + {index}\nend\n"
        if total + len(method) > FILE_SIZE:
            return "".join(methods)
        methods.append(method)
        total += len(method)
        index += 1


def name(number):
    return f"file{number:02}.k"


FILES = {name(number): generated_file(number) for number in range(FILE_COUNT)}
FILES["main.k"] = "".join(f"#include \"{name(number)}\"\n" for number in range(FILE_COUNT)) + \
    "int32 answer = f00_m1(20)\n"
# The call in the last line of main.k.
CALL = {"line": FILE_COUNT, "character": 17}
BEYOND = re.compile(r"File not analysed: the files up to this one exceed the \d+ bytes of source that the memory "
                    rf"budget of {BUDGET_MIB} MiB allows \(option memory-budget\)")


class MemoryBudget(ProjectSession):

    def answer_of(self, server, method, params, seen=None):
        response = server.response(server.request(method, params), seen)
        self.assertIn("result", response, f"{method} failed")
        return response["result"]

    def symbol_files(self, server, method_name, seen=None):
        """The files that declare a method of that name, as workspace/symbol finds them."""
        result = self.answer_of(server, "workspace/symbol", {"query": method_name}, seen) or []
        return {os.path.basename(symbol["location"]["uri"]) for symbol in result
                if symbol["name"].partition("(")[0] == method_name}

    def assert_within_budget(self, server):
        if server.instrumented():
            return
        peak = server.peak_resident_kib()
        self.assertLess(peak, BUDGET_MIB * 1024, f"peak resident memory {peak} KiB")

    def assert_beyond(self, server, path, seen):
        """Opened as it is on disk (no reparse), a file beyond shows its warning alone."""
        self.open_document(server, path, FILES[os.path.basename(path)])
        diagnostics = self.diagnostics_of(server, path, lambda d: len(d) > 0, seen)
        self.assertEqual(len(diagnostics), 1, diagnostics)
        warning = diagnostics[0]
        self.assertRegex(warning["message"], BEYOND)
        self.assertEqual((warning["severity"], warning["range"]["start"]), (2, {"line": 0, "character": 0}))

    def test_files_beyond_the_budget_are_not_analysed_and_the_server_answers(self):
        folder = self.project(FILES)
        path = {file: os.path.join(folder, file) for file in FILES}
        server = self.open_session(folder, "main.k", extra_args=("--memory-budget", str(BUDGET_MIB)))
        seen = []
        # The first files are analysed, the last one is not.
        self.assertEqual(self.symbol_files(server, "f00_m1", seen), {name(0)})
        self.assertEqual(self.symbol_files(server, "f01_m1"), {name(1)})
        last = name(FILE_COUNT - 1)
        self.assertEqual(self.symbol_files(server, f"f{FILE_COUNT - 1:02}_m1"), set())
        self.assert_within_budget(server)
        # The warnings of closed files stay out of the editor's list; the log tells of them.
        self.assertTrue(any(m.get("method") == "window/logMessage"
                            and f"Memory budget of {BUDGET_MIB} MiB reached: " in m["params"]["message"]
                            for m in seen))
        self.assert_beyond(server, path[last], seen)
        # The start file keeps its features: a hover on the call of a method of an analysed file.
        self.open_document(server, path["main.k"], FILES["main.k"])
        hover = self.answer_of(server, "textDocument/hover",
                               {"textDocument": {"uri": uri_of(path["main.k"])}, "position": CALL}, seen)
        self.assertIn("f00_m1", hover["contents"]["value"])
        # Edited, the open document beyond is charged before the closed files and is analysed.
        edited = FILES[last] + "method added_here() returns int32\n    return 1\nend\n"
        published = [m["params"]["diagnostics"] for m in self.change_and_reparse(server, path[last], 2, edited)
                     if m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == uri_of(path[last])]
        self.assertTrue(published)
        self.assertFalse(any(BEYOND.search(d["message"]) for d in published[-1]), published[-1])
        self.assertEqual(self.symbol_files(server, "added_here"), {last})
        self.assertEqual(self.symbol_files(server, f"f{FILE_COUNT - 1:02}_m1"), {last})
        self.assertEqual(self.symbol_files(server, "f00_m1"), {name(0)})
        self.assert_within_budget(server)
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)


if __name__ == "__main__":
    lsp_cases.main(MemoryBudget)

"""A project beyond the memory budget: a start file that includes many files of generated code,
more than the budget (set low with --memory-budget) lets the server analyse. The files charged
first are analysed; those beyond are not, each with a warning on its first line that names the
option; the server answers workspace symbols and hovers, and its resident memory stays within the
budget. An open document that is edited is charged before the closed files and keeps its
analysis. The start file and the small documents are charged before a large one, and a file that
does not fit leaves the smaller ones after it their analysis. An analysed file that uses names
declared in the files left out shows no error for them: one warning names the files that may
declare them and the option, in the singular for one, on a closed file too; a name that no file
left out declares is the error it is. A start file beyond the budget alone is told so. The files
within a budget fill most of its memory."""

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
BEYOND = re.compile(r"File not analysed: with the files analysed before it, it would exceed the \d+ bytes of source "
                    rf"that the memory budget of {BUDGET_MIB} MiB allows \(option memory-budget\)")


# A project whose start file uses what the files beyond the budget declare: their methods and a
# global of the last one. Correct code: with every file analysed it reports nothing.
USING = dict(FILES)
USING[name(FILE_COUNT - 1)] += "int32 g_last = 5\n"
USING["main.k"] = FILES["main.k"] + f"int32 later = f{FILE_COUNT - 1:02}_m1(g_last)\n" \
    f"int32 other = f{FILE_COUNT - 2:02}_m3(2) + g_last\n"
LEFT_OUT = re.compile(r"\d+ reports of names that cannot be resolved are not shown: they may be declared in the (\d+) "
                      rf"files that the memory budget of {BUDGET_MIB} MiB left out of the analysis \(option "
                      r"memory-budget\): (.*)")

# Tabs restored at once: a small document and ten large ones, none of them in the project. Two
# large ones do not fit in the budget together.
LARGE_COUNT = 10
LARGE_SIZE = 100000
SMALL = "method small_one() returns int32\n    return 52\nend\n"


def large_file(number):
    methods, total, index = [], 0, 0
    while total < LARGE_SIZE:
        method = f"method big{number}_m{index}(int32 amount) returns int32\n    return amount + {index}\nend\n"
        methods.append(method)
        total += len(method)
        index += 1
    return "".join(methods)


TABS = {f"a_large{number}.k": large_file(number) for number in range(LARGE_COUNT)}
TABS["small.k"] = SMALL
TABS["main.k"] = "method in_main() returns int32\n    return 1\nend\n"


# A budget that the project passes, to see how much of it the analysis takes: the files charged
# should fill most of the memory, not a fraction of it.
USED_BUDGET_MIB = 512
USED_FILES = {name(number): generated_file(number) for number in range(70)}
USED_FILES["main.k"] = "".join(f"#include \"{name(number)}\"\n" for number in range(70))


# The budget's texts, case by case. Five files of 40 kB: the first four fit beside main.k, the last
# (which also declares a global) is left out alone. `uses` is what main.k does with them, `opened`
# whether the editor opens it (closed, its errors alone are published: the warning that stands for
# them too), `shown` the messages main.k shows, in order (patterns).
ONE_LEFT_OUT = {name(number): generated_file(number) for number in range(5)}
ONE_LEFT_OUT[name(4)] += "int32 g_four = 4\n"
INCLUDES_OF_FIVE = "".join(f"#include \"{name(number)}\"\n" for number in range(5))
HELD_BACK_ONE = re.escape("1 report of a name that cannot be resolved is not shown: it may be declared in the file "
                          f"that the memory budget of {BUDGET_MIB} MiB left out of the analysis (option "
                          f"memory-budget): {name(4)}")
TYPO = re.escape("Cannot find variable 'Qz'")
# A start file that alone takes more source than the budget allows.
ALONE = re.compile(r"File not analysed: its 170000 bytes exceed the \d+ bytes of source that the memory budget of "
                   rf"{BUDGET_MIB} MiB allows \(option memory-budget\)")
BUDGET_TEXTS = [
    {"name": "one report of one file", "uses": "int32 later = g_four\n", "opened": True, "shown": [HELD_BACK_ONE]},
    {"name": "a typo beside a file left out", "uses": "int32 later = g_four\nint32 typo = Qz\n", "opened": True,
     "shown": [HELD_BACK_ONE, TYPO]},
    {"name": "a closed file", "uses": "int32 later = g_four\nint32 typo = Qz\n", "opened": False,
     "shown": [HELD_BACK_ONE, TYPO]},
    {"name": "a start file alone over the budget", "uses": None, "opened": True, "shown": [ALONE.pattern]},
]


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

    def assert_beyond(self, server, path, seen, files=FILES):
        """Opened as it is on disk (no reparse), a file beyond shows its warning alone."""
        self.open_document(server, path, files[os.path.basename(path)])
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

    def opened_after_analysis(self, server, path, text):
        """The last diagnostics published for the document opened as `text`, once the analysis
        that it meets is over: a document request waits for it, and is answered after its
        publications."""
        self.open_document(server, path, text)
        seen = []
        request = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})
        self.granting(server, lambda m: "method" not in m and m.get("id") == request, seen)
        published = [m["params"]["diagnostics"] for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == uri_of(path)]
        self.assertTrue(published)
        return published[-1]

    def test_an_analysed_file_shows_no_error_for_names_of_the_files_left_out(self):
        folder = self.project(USING)
        main = os.path.join(folder, "main.k")
        # With every file analysed, the start file is correct code.
        server = self.open_session(folder, "main.k")
        self.assertEqual(self.opened_after_analysis(server, main, USING["main.k"]), [])
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)
        # Beyond the budget: no error, one warning on the first line naming the files left out.
        server = self.open_session(folder, "main.k", extra_args=("--memory-budget", str(BUDGET_MIB)))
        diagnostics = self.opened_after_analysis(server, main, USING["main.k"])
        self.assertEqual([d for d in diagnostics if d["severity"] == 1], [], diagnostics)
        self.assertEqual(len(diagnostics), 1, diagnostics)
        warning = diagnostics[0]
        self.assertEqual((warning["severity"], warning["range"]["start"]), (2, {"line": 0, "character": 0}))
        found = LEFT_OUT.fullmatch(warning["message"])
        self.assertIsNotNone(found, warning["message"])
        left_out = int(found.group(1))
        self.assertGreater(left_out, 1)
        named = found.group(2).split(", ")
        # The last file charged is the last one left out; at most five are named.
        self.assertIn(name(FILE_COUNT - 1) if left_out <= 5 else f"{left_out - 5} more", named[-1])
        self.assertEqual(named[0], name(FILE_COUNT - left_out))
        # The files left out keep their own warning alone.
        self.assert_beyond(server, os.path.join(folder, name(FILE_COUNT - 1)), [], USING)
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)

    def test_the_budgets_texts_say_what_is_true(self):
        for case in BUDGET_TEXTS:
            with self.subTest(case["name"]):
                files = dict(ONE_LEFT_OUT)
                if case["uses"] is None:
                    files["main.k"] = INCLUDES_OF_FIVE + "// " + "x" * (170000 - len(INCLUDES_OF_FIVE) - 4) + "\n"
                else:
                    files["main.k"] = INCLUDES_OF_FIVE + case["uses"]
                folder = self.project(files)
                main = os.path.join(folder, "main.k")
                server = self.open_session(folder, "main.k", extra_args=("--memory-budget", str(BUDGET_MIB)))
                if case["opened"]:
                    diagnostics = self.opened_after_analysis(server, main, files["main.k"])
                else:
                    # Once a request that waits for the analysis is answered, its publications are out.
                    seen = []
                    self.answer_of(server, "workspace/symbol", {"query": "f00_m1"}, seen)
                    published = [m["params"]["diagnostics"] for m in seen
                                 if m.get("method") == "textDocument/publishDiagnostics"
                                 and m["params"]["uri"] == uri_of(main)]
                    self.assertTrue(published)
                    diagnostics = published[-1]
                self.assertEqual(len(diagnostics), len(case["shown"]), diagnostics)
                for diagnostic, shown in zip(diagnostics, case["shown"]):
                    self.assertRegex(diagnostic["message"], f"^{shown}$")
                # The warnings stand on the first line; the typo is the error it is.
                self.assertEqual([(d["severity"], d["range"]["start"]["line"] == 0) for d in diagnostics],
                                 [(1, False) if shown == TYPO else (2, True) for shown in case["shown"]])
                self.assertIsNone(self.answer_of(server, "shutdown", None))
                server.notify("exit")
                self.assertEqual(server.wait_exit(), 0)

    def test_tabs_restored_at_once_keep_the_start_file_and_the_small_document(self):
        folder = self.project(TABS)
        path = {file: os.path.join(folder, file) for file in TABS}
        server = self.open_session(folder, "main.k", extra_args=("--memory-budget", str(BUDGET_MIB)))
        for file in sorted(TABS):
            if file != "main.k":
                self.open_document(server, path[file], TABS[file])
        # An edit of the small document: one reparse with every tab open.
        seen = self.change_and_reparse(server, path["small.k"], 2, SMALL + "int32 typed = 1\n")
        published = {m["params"]["uri"]: m["params"]["diagnostics"] for m in seen
                     if m.get("method") == "textDocument/publishDiagnostics"}
        self.assertEqual(published.get(uri_of(path["small.k"])), [])
        self.assertIn("small_one",
                      [s["name"] for s in self.result_of(server, "textDocument/documentSymbol", path["small.k"])])
        self.assertEqual(self.symbol_files(server, "in_main"), {"main.k"})
        # The large documents that did not fit are warned; those that did are analysed.
        analysed = [file for file in sorted(TABS) if file.startswith("a_large")
                    and self.result_of(server, "textDocument/documentSymbol", path[file])]
        self.assertTrue(analysed)
        self.assertLess(len(analysed), LARGE_COUNT)
        for file in sorted(TABS):
            if file.startswith("a_large") and file not in analysed:
                self.assertRegex(published[uri_of(path[file])][0]["message"], BEYOND)
        self.assert_within_budget(server)
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)

    def test_the_files_within_the_budget_fill_most_of_its_memory(self):
        folder = self.project(USED_FILES)
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", extra_args=("--memory-budget", str(USED_BUDGET_MIB)))
        self.open_document(server, main, USED_FILES["main.k"])
        # The first analysis and the reparse of an edit, which builds the next beside the last.
        self.change_and_reparse(server, main, 2, "int32 edited = 1\n" + USED_FILES["main.k"])
        self.assertEqual(self.symbol_files(server, "f00_m1"), {name(0)})
        self.assertEqual(self.symbol_files(server, "f69_m1"), set())
        if not server.instrumented():
            peak = server.peak_resident_kib()
            self.assertLess(peak, USED_BUDGET_MIB * 1024, f"peak resident memory {peak} KiB")
            self.assertGreater(peak, USED_BUDGET_MIB * 1024 * 4 // 5, f"peak resident memory {peak} KiB")
        self.assertIsNone(self.answer_of(server, "shutdown", None))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)


if __name__ == "__main__":
    lsp_cases.main(MemoryBudget)

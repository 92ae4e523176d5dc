#!/usr/bin/env python3
"""Tests of scripts/check-layers: the fixture tree under tests/data/layers/ holds one upward
include among allowed ones (same layer, downward, impl/ folders, a relative include, the two
layers that share a level used from above); small trees made here cover the other rules."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
CHECKER = os.path.join(REPOSITORY, "scripts", "check-layers")
FIXTURE = os.path.join(REPOSITORY, "tests", "data", "layers")


def run(*arguments):
    result = subprocess.run([sys.executable, CHECKER, *arguments], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


# Each case: the files of a tree under src/ (path: includes), the exit code and the lines reported.
CASES = [
    ("siblings on one level are independent",
     {"compiler/a.cpp": ["support/json/b.h"], "support/json/b.h": []},
     1, ["src/compiler/a.cpp includes support/json/b.h: compiler may not use json"]),
    ("the record layer may not use the compiler either",
     {"support/json/b.h": ["compiler/a.h"], "compiler/a.h": []},
     1, ["src/support/json/b.h includes compiler/a.h: json may not use compiler"]),
    ("a nested row wins over its parent folder",
     {"compiler/a.cpp": ["compiler/server/s.h"], "compiler/server/s.h": ["compiler/a.h"], "compiler/a.h": []},
     1, ["src/compiler/a.cpp includes compiler/server/s.h: compiler may not use server"]),
    ("a file outside the table is reported",
     {"tools/x.cpp": []},
     1, ["src/tools/x.cpp: in no layer of TABLE"]),
    ("a header outside the table is reported",
     {"core/a.cpp": ["generated/b.h"]},
     1, ["src/core/a.cpp includes generated/b.h: the header is in no layer"]),
    ("downward and same-layer includes pass",
     {"main.cpp": ["compiler/server/s.h", "core/a.h"], "compiler/server/s.h": ["support/json/b.h", "compiler/a.h"],
      "compiler/a.h": ["kestro_program_options.h"], "kestro_program_options.h": ["support/p.h"],
      "support/p.h": ["objects/o.h"], "objects/o.h": ["core/a.h"], "core/a.h": [], "support/json/b.h": ["core/a.h"]},
     0, []),
]

TABLE = os.path.join(REPOSITORY, "docs", "layers.txt")


class FixtureTree(unittest.TestCase):
    def test_reports_exactly_the_upward_include(self):
        with open(os.path.join(FIXTURE, "expected.txt"), encoding="utf-8") as expected:
            wanted = expected.read()
        code, output = run("--root", FIXTURE, "--table", TABLE)
        self.assertEqual(code, 1)
        self.assertEqual(output, wanted)


class Rules(unittest.TestCase):
    def test_cases(self):
        for name, files, code, lines in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, includes in files.items():
                    full = os.path.join(root, "src", path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as source:
                        source.writelines(f'#include "{include}"\n' for include in includes)
                got_code, output = run("--root", root, "--table", TABLE)
                self.assertEqual(got_code, code)
                reported = [line for line in output.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(reported, [line.replace("TABLE", TABLE) for line in lines])

    def test_a_broken_table_is_an_error_of_its_own(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src"))
            table = os.path.join(root, "layers.txt")
            for content in ("core core/\n", "1 core core/\n2 core support/\n", "1 a x/\n2 b x/\n", "# empty\n"):
                with self.subTest(content), open(table, "w", encoding="utf-8") as file:
                    file.write(content)
                with self.subTest(content):
                    self.assertEqual(run("--root", root, "--table", table)[0], 2)


if __name__ == "__main__":
    unittest.main()

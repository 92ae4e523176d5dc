#!/usr/bin/env python3
"""Tests of scripts/check-layers: the fixture tree under tests/data/layers/ holds one upward
include and one upward forward declaration among allowed ones (same layer, downward, impl/
folders, a relative include, the two layers that share a level used from above, forward
declarations of the same layer and of lower ones); small trees made here cover the other rules.
The layer table of docs/ARCHITECTURE.md must name the layers of docs/layers.txt."""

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


# Each case: the files of a tree under src/ (path: its includes, or its whole text), the exit code
# and the lines reported.
CASES = [
    ("siblings on one level are independent",
     {"compiler/a.cpp": ["support/json/b.h"], "support/json/b.h": []},
     1, ["src/compiler/a.cpp includes support/json/b.h: front may not use json"]),
    ("the record layer may not use the compiler either",
     {"support/json/b.h": ["compiler/a.h"], "compiler/a.h": []},
     1, ["src/support/json/b.h includes compiler/a.h: json may not use front"]),
    ("a layer that spans levels is independent of every layer on them, both ways",
     {"compiler/code_model/c.cpp": ["support/json/b.h"], "support/json/b.h": ["compiler/object_model/m.h"],
      "compiler/object_model/m.h": []},
     1, ["src/compiler/code_model/c.cpp includes support/json/b.h: code may not use json",
         "src/support/json/b.h includes compiler/object_model/m.h: json may not use model"]),
    ("the declarations and the code model share a level",
     {"compiler/code_model/c.cpp": ["compiler/type_library/slots.h"], "compiler/type_library/slots.h": []},
     1, ["src/compiler/code_model/c.cpp includes compiler/type_library/slots.h: code may not use declarations"]),
    ("a file-name row wins over its folder",
     {"compiler/type_library/type_library.cpp": ["compiler/type_library/slots.h"],
      "compiler/type_library/slots.h": ["compiler/type_library/type_library.h"],
      "compiler/type_library/type_library.h": []},
     1, ["src/compiler/type_library/type_library.cpp includes compiler/type_library/slots.h: "
         "model may not use declarations"]),
    ("a nested row wins over its parent folder",
     {"compiler/a.cpp": ["compiler/server/s.h"], "compiler/server/s.h": ["compiler/a.h"], "compiler/a.h": []},
     1, ["src/compiler/a.cpp includes compiler/server/s.h: front may not use server"]),
    ("the front end may not use the object model",
     {"compiler/a.cpp": ["compiler/object_model/m.h"], "compiler/object_model/m.h": ["compiler/a.h"],
      "compiler/a.h": []},
     1, ["src/compiler/a.cpp includes compiler/object_model/m.h: front may not use model"]),
    ("the object model may not use the code model that it is resolved into",
     {"compiler/object_model/m.cpp": ["compiler/code_model/c.h"], "compiler/code_model/c.h": []},
     1, ["src/compiler/object_model/m.cpp includes compiler/code_model/c.h: model may not use code"]),
    ("the formatter sees neither the server nor the features, which see nothing of it",
     {"compiler/server/autoformat/f.cpp": ["compiler/server/s.h", "compiler/server/features/h.h"],
      "compiler/server/features/h.cpp": ["compiler/server/autoformat/f.h"],
      "compiler/server/s.h": [], "compiler/server/features/h.h": [], "compiler/server/autoformat/f.h": []},
     1, ["src/compiler/server/autoformat/f.cpp includes compiler/server/s.h: format may not use server",
         "src/compiler/server/autoformat/f.cpp includes compiler/server/features/h.h: format may not use features",
         "src/compiler/server/features/h.cpp includes compiler/server/autoformat/f.h: features may not use format"]),
    ("the formatter uses the tokens, the records and their text edits; the providers use it",
     {"compiler/server/autoformat/f.cpp": ["compiler/a.h", "support/json/b.h", "support/json/text_edits.h"],
      "compiler/server/provider/p.cpp": ["compiler/server/autoformat/f.h"],
      "compiler/server/autoformat/f.h": [], "compiler/a.h": [], "support/json/b.h": [],
      "support/json/text_edits.h": []},
     0, []),
    ("a file outside the table is reported",
     {"tools/x.cpp": []},
     1, ["src/tools/x.cpp: in no layer of TABLE"]),
    ("a header outside the table is reported",
     {"core/a.cpp": ["generated/b.h"]},
     1, ["src/core/a.cpp includes generated/b.h: the header is in no layer"]),
    ("a provider reaches the server only through the session and the project",
     {"compiler/server/provider/p.cpp": ["compiler/server/server.h", "compiler/server/session.h",
                                         "compiler/server/project_facade.h"],
      "compiler/server/server.h": [], "compiler/server/session.h": [], "compiler/server/project_facade.h": []},
     1, ["src/compiler/server/provider/p.cpp includes compiler/server/server.h: providers may not use server"]),
    ("the session and the project know neither the providers nor the server's core",
     {"compiler/server/session.h": ["compiler/server/provider/p.h"],
      "compiler/server/project_facade.h": ["compiler/server/server_context.h"],
      "compiler/server/provider/p.h": [], "compiler/server/server_context.h": []},
     1, ["src/compiler/server/project_facade.h includes compiler/server/server_context.h: hub may not use server",
         "src/compiler/server/session.h includes compiler/server/provider/p.h: hub may not use providers"]),
    ("downward and same-layer includes pass",
     {"main.cpp": ["compiler/server/s.h", "core/a.h"], "compiler/server/s.h": ["support/json/b.h", "compiler/a.h"],
      "compiler/a.h": ["kestro_program_options.h"], "kestro_program_options.h": ["support/p.h"],
      "support/p.h": ["objects/o.h"], "objects/o.h": ["core/a.h"], "core/a.h": [], "support/json/b.h": ["core/a.h"]},
     0, []),
    ("a forward declaration of a higher layer's class is reported at its line",
     {"compiler/server/session.h": "namespace compiler {\n\nnamespace provider {\nclass Messaging;\n}\n}\n",
      "compiler/server/provider/messaging.h": "namespace compiler::provider {\nclass Messaging final : public Provider {\n};\n}\n"},
     1, ["src/compiler/server/session.h:4 declares compiler::provider::Messaging of "
         "src/compiler/server/provider/messaging.h: hub may not use providers"]),
    ("a nested namespace's template struct, defined in nested blocks with a base on the next line",
     {"compiler/server/autoformat/f.h": "namespace compiler::provider { template <class T> struct Context; }\n",
      "compiler/server/provider/c.h": "namespace compiler {\nnamespace provider {\ntemplate <class T>\n"
                                      "struct [[nodiscard]] Context\n    : Base<T> {\n    int x;\n};\n}\n}\n"},
     1, ["src/compiler/server/autoformat/f.h:1 declares compiler::provider::Context of "
         "src/compiler/server/provider/c.h: format may not use providers"]),
    ("forward declarations of the same layer and of lower ones pass",
     {"compiler/server/provider/p.h": "namespace compiler { class Session; struct Token; }\n",
      "compiler/server/session.h": "namespace compiler {\nclass Session {\n};\n}\n",
      "compiler/token.h": "namespace compiler {\nstruct Token {};\n}\n",
      "core/a.h": "namespace core { class Value; }\n",
      "core/impl/value.cpp": "namespace core {\nclass Value final {\n};\n}\n"},
     0, []),
    ("a class of another namespace, of no file, or of files of two layers is not judged",
     {"core/a.h": "namespace core { class Session; class Nowhere; class Twice; }\nclass Session;\n",
      "compiler/server/session.h": "namespace compiler { class Session {}; }\n",
      "support/b.cpp": "namespace core { class Twice {}; }\n",
      "compiler/server/c.cpp": "namespace core { class Twice {}; }\n"},
     0, []),
    ("only namespace scope counts: not a class body, a function, a comment, a literal or an unnamed namespace",
     {"core/a.h": "namespace core {\nclass Holder {\n    friend class Server;\n    class Inner;\n};\n"
                  "inline void f() { struct Server; }\n// class Server;\n/* class Server; */\n"
                  "const char* text = \"} class Server;\";\nconst char brace = '{';\n"
                  "namespace {\nclass Server;\n}\nclass Inner;\n}\n",
      "compiler/server/server.h": "namespace core {\nclass Server {\n};\nstruct Outer {\n    struct Inner {};\n};\n}\n"},
     0, []),
    ("a file's includes are reported before its forward declarations",
     {"support/p.h": "namespace compiler { class Token; }\n#include \"compiler/a.h\"\n",
      "compiler/a.h": "namespace compiler {\nclass Token {\n};\n}\n"},
     1, ["src/support/p.h includes compiler/a.h: support may not use front",
         "src/support/p.h:1 declares compiler::Token of src/compiler/a.h: support may not use front"]),
    ("each compiler layer uses the ones below it, the server all of them",
     {"compiler/server/s.cpp": ["compiler/code_model/c.h", "compiler/type_library/slots.h", "support/json/b.h"],
      "compiler/code_model/c.h": ["compiler/object_model/m.h", "compiler/type_library/type_library.h"],
      "compiler/type_library/slots.h": ["compiler/type_library/type_library.h", "compiler/object_model/m.h"],
      "compiler/type_library/type_library.h": ["compiler/object_model/m.h"],
      "compiler/object_model/m.h": ["compiler/type_library/type_library.h", "compiler/a.h"],
      "compiler/a.h": [], "support/json/b.h": []},
     0, []),
]

TABLE = os.path.join(REPOSITORY, "docs", "layers.txt")
ARCHITECTURE = os.path.join(REPOSITORY, "docs", "ARCHITECTURE.md")


def table_layers(path):
    """{(level, name): [prefix, ...]} of a layer table."""
    layers = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            fields = line.split("#", 1)[0].split()
            if fields:
                layers.setdefault((fields[0], fields[1]), []).extend(fields[2:])
    return layers


def documented_layers(path):
    """{(level, name): folder cell} of the table under "## Layers" in the architecture page."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    section = text.split("\n## Layers\n", 1)[1].split("\n## ", 1)[0]
    layers = {}
    for line in section.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) >= 3 and cells[0].replace("-", "").isdigit():
            layers[(cells[0], cells[1].strip("`"))] = cells[2]
    return layers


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
                for path, content in files.items():
                    full = os.path.join(root, "src", path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as source:
                        if isinstance(content, str):
                            source.write(content)
                        else:
                            source.writelines(f'#include "{include}"\n' for include in content)
                got_code, output = run("--root", root, "--table", TABLE)
                self.assertEqual(got_code, code)
                reported = [line for line in output.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(reported, [line.replace("TABLE", TABLE) for line in lines])

    def test_a_broken_table_is_an_error_of_its_own(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src"))
            table = os.path.join(root, "layers.txt")
            for content in ("core core/\n", "1 core core/\n2 core support/\n", "1 a x/\n2 b x/\n", "# empty\n",
                            "5-4 a x/\n", "4- a x/\n", "1 a x/\n1-2 a y/\n"):
                with self.subTest(content), open(table, "w", encoding="utf-8") as file:
                    file.write(content)
                with self.subTest(content):
                    self.assertEqual(run("--root", root, "--table", table)[0], 2)


class ArchitecturePage(unittest.TestCase):
    def test_names_the_layers_of_the_table(self):
        table = table_layers(TABLE)
        documented = documented_layers(ARCHITECTURE)
        self.assertIn(("5", "model"), table)
        self.assertEqual(sorted(documented), sorted(table))
        for layer, prefixes in table.items():
            for prefix in prefixes:
                with self.subTest(layer=layer, prefix=prefix):
                    self.assertIn("`src/" + prefix, documented[layer])


if __name__ == "__main__":
    unittest.main()

"""Errors of the object model, as a user meets them while typing: a project of four open documents
(a start file, a file of classes, a file of helpers, and the document being typed) gets each text
of a table typed into the last one. Every text holds a declaration that the object model refuses:
a base class being typed letter by letter or misspelt, a base that is no class or is sealed, a
cycle, a class, method, constant or property declared twice, a reserved name, a constant that does
not resolve, a constant whose value names a constant that is missing (a global, a class's member, a
partial name) or one that names it back, an instance of a class that does not exist or that is
abstract, a property that shadows an inherited one, an override without a base method; and the
moments that hide such an error: an open string or block comment in a method above the declarations
that the start file uses, an `#include "` typed at the top of the document (the start file names
one of its constants qualified), and a base class declared in a file that the memory budget leaves
out. Each is compared with a fresh server given the same texts with the faulty declaration removed
(its lines left empty, the document cut before an open literal, or left empty): every document's outline, diagnostics, and completion, hover
and definition at marked places are the same, except what names the faulty declaration itself (its
own lines in the typed document, and the report of a class declared twice that the class keeping
the name shows too); its own report is there, unchanged."""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402
from lsp_typing import PROGRESS, labels, outline, unmark  # noqa: E402

# The documents that stay as written; "$N" marks a place that the requests ask at.
MAIN = ('#include "shapes.k"\n'
        '#include "util.k"\n'
        '#include "zone.k"\n'
        'Tower g_tower\n'
        'string g_title = "Harbor"\n'
        'constant int32 WAVES = ::LIMIT * 2\n'
        'instance HarborModel g_model\n'
        'end\n'
        'method on_tick()\n'
        '    g_tower.$1height = $2twice(g_tower.height)\n'
        '    window.title = g_ti$3tle\n'
        '    g_model.$4berths = LIM$5IT + describe(g_tower)\n'
        'end\n')
SHAPES = ('define stobj Tower\n'
          '    property int32 height = 1\n'
          '    method grow(int32 by) returns int32\n'
          '        height = height + by\n'
          '        return height\n'
          '    end\n'
          'end\n')
UTIL = ('constant int32 SIZE = 4\n'
        'method twice(int32 value) returns int32\n'
        '    return value * 2\n'
        'end\n'
        'method describe($1Tower who) returns int32\n'
        '    return who.gr$2ow(SI$3ZE)\n'
        'end\n')
# The document being typed: BODY takes a line inside the first method, SLOT the declarations.
ZONE = ('method helper() returns int32\n'
        '    int32 local = twice(2)\n'
        'BODY\n'
        '    return loc$1al\n'
        'end\n'
        'SLOT\n'
        'constant int32 LIMIT = 10\n'
        'define timer HarborModel\n'
        '    property int32 berths = 3\n'
        'end\n'
        'method later(int32 a) returns int32\n'
        '    return a + LIM$2IT\n'
        'end\n')
# A file of the budget rows that the budget leaves out: a base class and enough lines to exceed it.
BUDGET_MIB = 96
FILLER = "".join(f"method filler{n}(int32 a) returns int32\n    return a + {n}\nend\n" for n in range(40000))
BIG = "define stobj Dock\n    property int32 depth = 2\nend\n" + FILLER

BODY_LINE = 2
SLOT_LINE = 4  # with no line in BODY


def zone(slot=None, body=None):
    """The typed document with `body` in its first method and `slot` before its declarations;
    without them, the lines are not there."""
    return ZONE.replace("BODY\n", "" if body is None else body + "\n").replace("SLOT\n",
                                                                              "" if slot is None else slot + "\n")


def blanked(text):
    """As many empty lines as `text` has."""
    return "\n" * text.count("\n")


def declaration(name, slot, messages, reference=None, elsewhere=None):
    """A row whose faulty declaration is `slot`; the reference text has `reference` there (by
    default nothing), padded with empty lines to the same number of lines. `elsewhere` gives, by
    document, the messages of the faulty declaration's reports shown in other documents too, which
    only the broken text has."""
    reference = reference or ""
    padding = slot.count("\n") - reference.count("\n")
    assert padding >= 0, name
    return {"name": name, "broken": zone(slot), "reference": zone(reference + "\n" * padding),
            "lines": set(range(SLOT_LINE, SLOT_LINE + slot.count("\n") + 1)), "messages": messages,
            "elsewhere": elsewhere or {}}


def literal(name, text, messages):
    """A row with a literal left open in the first method: it runs to the end of the document, and
    the reference is the document cut before its line, the method ended there."""
    broken = zone(body=text)
    return {"name": name, "broken": broken, "reference": "\n".join(broken.split("\n")[:BODY_LINE]) + "\nend\n",
            "from": BODY_LINE, "messages": messages}


def at_top(name, text, messages):
    """A row with a line typed at the top of the document that takes in the whole document: the
    reference is the document without any text."""
    return {"name": name, "broken": text + "\n" + zone(), "reference": "", "from": 0, "messages": messages}


def typed_base(prefix):
    return declaration(f"a base typed as {prefix!r}", f"define {prefix} Gate\n    property int32 width = 2\nend",
                       [f"Cannot resolve type `{prefix}`"])


ROWS = (
    *(typed_base("Tower"[:n]) for n in range(1, 5)),
    declaration("a misspelt base", "define Towr Gate\n    method open() returns int32\n        return width\n    end\n"
                "    property int32 width = 2\nend", ["Cannot resolve type `Towr`"]),
    declaration("a base that is no class", "define int32 Gate\nend", ["Type `int32` is not a class"]),
    declaration("a sealed base", "define visobj Gate\nend", ["Class `Gate` cannot inherit"]),
    declaration("a cycle", "define Loop2 Loop1\nend\ndefine Loop1 Loop2\nend", ["Class `Loop1` inherits itself"]),
    # The report shows at the class that keeps the name too, linking the one left out.
    declaration("a class declared twice", "define stobj Tower\n    property string height = \"x\"\nend",
                ["Class `Tower` cannot redeclare"], elsewhere={"shapes.k": ["Class `Tower` cannot redeclare"]}),
    declaration("a class named after a type", "define stobj string\nend",
                ["Class `string` cannot redeclare type `string`"]),
    declaration("a global method declared twice", "method twice(int32 v) returns int32\n    return v\nend",
                ["Method 'twice(int32)' cannot redeclare"]),
    declaration("a method declared twice in a class",
                "define stobj Gate\n    method open()\n    end\n    method open()\n    end\nend",
                ["Method 'open()' cannot redeclare"],
                "define stobj Gate\n    method open()\n    end\nend"),
    declaration("a reserved method name", "method ___secret()\nend", ["Reserved identifier"]),
    declaration("a reserved property name", "define stobj Gate\n    property int32 ___w = 1\nend",
                ["Reserved identifier"], "define stobj Gate\nend"),
    declaration("a constant that does not resolve", "constant int32 K = NOPE", ["Cannot resolve value for constant 'K'"]),
    declaration("a global constant declared twice", "constant int32 SIZE = 5", ["Constant 'SIZE' cannot redeclare"]),
    declaration("an instance of a class that does not exist", "instance NoSuchClass g_x\nend",
                ["Cannot resolve type `NoSuchClass`"]),
    declaration("an instance being typed", "instance \nend", ["Incomplete type"]),
    declaration("an instance with members of a class that does not exist",
                "instance NoSuchClass g_y\n    property int32 p = 1\n    method m()\n    end\nend",
                ["Cannot resolve type `NoSuchClass`"]),
    declaration("an instance of an abstract class",
                "define stobj Shape\n    method area() abstract returns int32\n    end\nend\ninstance Shape g_shape\nend",
                ["Instance `Shape` 'g_shape' is abstract"],
                "define stobj Shape\n    method area() abstract returns int32\n    end\nend"),
    declaration("a property that shadows an inherited one", "define Tower Gate\n    property string height = \"x\"\nend",
                ["Cannot declare property `string` 'height'"], "define Tower Gate\nend"),
    declaration("an override without a base method", "define Tower Gate\n    method paint() override\n    end\nend",
                ["Method 'paint()' cannot have attribute `override`"], "define Tower Gate\nend"),
    declaration("a class constant naming a missing global constant",
                "define stobj Keeper\n    constant int32 CAP = ::MAX_WAVES * 2\nend",
                ["Constant `::MAX_WAVES` not found"], "define stobj Keeper\nend"),
    declaration("a global constant naming a missing global constant", "constant int32 CAP = ::MAX_WAVES * 2",
                ["Constant `::MAX_WAVES` not found"]),
    declaration("a constant naming a missing member of a class",
                "define stobj Keeper\n    constant int32 A = 1\nend\nconstant int32 CAP = Keeper::B",
                ["Constant `Keeper::B` not found"], "define stobj Keeper\n    constant int32 A = 1\nend"),
    declaration("a qualified constant name being typed", "constant int32 CAP = ::LIM",
                ["Constant `::LIM` not found"]),
    declaration("constants naming each other", "constant int32 CA = ::CB\nconstant int32 CB = ::CA",
                ["The value of constant `::CB` cannot be calculated",
                 "The value of constant `::CA` cannot be calculated"]),
    literal("an open string in a method above the declarations", '    string banner = "first line',
            ["Unfinished string"]),
    literal("an open block comment in a method above the declarations", "    /* first line", ["Unfinished multiline comment"]),
    at_top("an include being typed at the top", '#include "', ["Unfinished string"]),
)

# The base class of a file that the budget leaves out: the project includes that file last. The
# report of the name that the file left out may declare is folded into one warning on the using
# file's first line, which stands for the faulty declaration's own report (and for any other
# that the resolution of a method body found meanwhile: its text counts one or more).
LEFT_OUT = "that cannot be resolved "
BUDGET_ROW = dict(declaration("a base class in a file left out by the budget",
                              "define Dock Pier\n    property int32 width = 1\nend", []), folded=LEFT_OUT)


# The names that a text of declarations declares.
DECLARED = re.compile(r"\b(?:define|instance|constant|property)\s+\S+\s+(\w+)|\bmethod\s+(\w+)")


def declared_names(text):
    return {first or second for first, second in DECLARED.findall(text)}


def kept_outline(symbols, keep):
    return [dict(s, children=kept_outline(s["children"], keep)) for s in symbols
            if keep(s["selection"]["start"]["line"])]


def diagnostic_key(diagnostic):
    return (diagnostic["severity"], diagnostic["range"]["start"]["line"], diagnostic["range"]["start"]["character"],
            diagnostic["message"], tuple((r["location"]["uri"], r["message"])
                                         for r in diagnostic.get("relatedInformation") or []))


class ModelErrors(ProjectSession):
    maxDiff = None

    def files(self, zone_text, budget):
        main = unmark(MAIN)[0]
        files = {"main.k": main + ('#include "big.k"\n' if budget else ""), "shapes.k": unmark(SHAPES)[0],
                 "util.k": unmark(UTIL)[0], "zone.k": unmark(zone_text)[0]}
        if budget:
            files["big.k"] = BIG
        return files

    def start_server(self, zone_text, budget):
        """A server on the project with the typed document holding `zone_text`, every document but
        the budget's large file open, its first publications awaited."""
        files = self.files(zone_text, budget)
        folder = self.project(files)
        args = ("--memory-budget", str(BUDGET_MIB)) if budget else ()
        server = self.open_session(folder, "main.k", capabilities=PROGRESS, extra_args=args)
        paths = {name: os.path.join(folder, name) for name in ("main.k", "shapes.k", "util.k", "zone.k")}
        for name, path in paths.items():
            self.open_document(server, path, files[name])
        return server, paths

    def ask(self, server, method, path, params=None):
        return self.result_of(server, method, path, params)

    def answers(self, server, paths, published, zone_text, keep, faulty, ignored=()):
        """Each document's outline, diagnostics (as last published), and completion, hover and
        definition at its marked places; the typed document's only on the lines `keep` takes, and
        no completion of the names in `faulty`."""
        marked = {"main.k": MAIN, "shapes.k": SHAPES, "util.k": UTIL, "zone.k": zone_text}
        result = {}
        for name, path in paths.items():
            lines = keep if name == "zone.k" else (lambda line: True)
            places = {}
            for marker, (line, character) in sorted(unmark(marked[name])[1].items()):
                if not lines(line):
                    continue
                at = {"position": {"line": line, "character": character}}
                completion = labels(self.ask(server, "textDocument/completion", path, at))
                if completion is not None:
                    completion = [label for label in completion if label.partition("(")[0] not in faulty]
                places[marker] = {"completion": completion,
                                  "hover": self.ask(server, "textDocument/hover", path, at),
                                  "definition": self.ask(server, "textDocument/definition", path, at)}
            symbols = outline(self.ask(server, "textDocument/documentSymbol", path))
            diagnostics = [d for d in published.get(uri_of(path), [])
                           if not any(part in d["message"] for part in ignored)]
            result[name] = {"outline": kept_outline(symbols, lines), "places": places,
                            "diagnostics": sorted(diagnostic_key(d) for d in diagnostics
                                                  if lines(d["range"]["start"]["line"]))}
        # The two servers' projects lie in folders of their own.
        folder = os.path.dirname(paths["main.k"])
        return json.loads(json.dumps(result).replace(folder, "FOLDER"))

    def publications_until_answered(self, server, path):
        """The diagnostics last published per URI, up to the answer of a request that waits for the
        analysis."""
        seen = []
        request = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})
        self.granting(server, lambda m: "method" not in m and m.get("id") == request, seen)
        return seen

    def reference(self, row, budget, keep):
        server, paths = self.start_server(row["reference"], budget)
        published = self.collect(self.publications_until_answered(server, paths["zone.k"]), {})
        answers = self.answers(server, paths, published, row["reference"], keep, self.faulty_names(row),
                               self.ignored(row))
        self.finish(server)
        return answers

    @staticmethod
    def collect(messages, published):
        for message in messages:
            if message.get("method") == "textDocument/publishDiagnostics":
                published[message["params"]["uri"]] = message["params"]["diagnostics"]
        return published

    @staticmethod
    def faulty_names(row):
        """The names that the faulty declaration declares, which only the broken text completes."""
        lines = unmark(row["broken"])[0].split("\n")
        faulty = lines[row["from"]:] if "from" in row else [lines[n] for n in sorted(row["lines"]) if n < len(lines)]
        return declared_names("\n".join(faulty)) - declared_names(unmark(row["reference"])[0])

    @staticmethod
    def ignored(row):
        """The reports left out of the comparison: before an open literal, the parse presumes the
        `end` of the method it stands in, with or without a report of its own (the tests of typed
        literals hold which)."""
        if "folded" in row:
            return (row["folded"],)
        return ("Keyword `end` expected at the end of file",) if "from" in row else ()

    def keep_of(self, row):
        if "from" in row:
            return lambda line: line < row["from"]
        return lambda line: line not in row["lines"]

    def own_messages(self, published, path, row):
        """The messages published for the typed document on the faulty declaration's lines."""
        lines = range(row["from"], 10 ** 6) if "from" in row else row["lines"]
        return [d["message"] for d in published.get(uri_of(path), []) if d["range"]["start"]["line"] in lines]

    def run_rows(self, rows, budget):
        valid = zone()
        server, paths = self.start_server(valid, budget)
        published = self.collect(self.publications_until_answered(server, paths["zone.k"]), {})
        version = 1
        for row in rows:
            with self.subTest(row["name"]):
                keep = self.keep_of(row)
                version += 1
                messages = self.change_and_reparse(server, paths["zone.k"], version, unmark(row["broken"])[0])
                self.collect(messages, published)
                got = self.answers(server, paths, published, row["broken"], keep, self.faulty_names(row),
                                   self.ignored(row))
                expected = self.reference(row, budget, keep)
                for name, messages in row.get("elsewhere", {}).items():
                    for message in messages:
                        shown = [d for d in got[name]["diagnostics"] if d[3] == message]
                        self.assertEqual(len(shown), 1, f"{name}: {message}")
                        got[name]["diagnostics"].remove(shown[0])
                for name in paths:
                    for part in ("outline", "diagnostics", "places"):
                        self.assertEqual(got[name][part], expected[name][part], f"{name}: {part}")
                # One report per place and text, whichever phase found it.
                for path in paths.values():
                    places = [(d["severity"], json.dumps(d["range"]), d["message"])
                              for d in published.get(uri_of(path), [])]
                    self.assertEqual(len(places), len(set(places)), os.path.basename(path))
                own = self.own_messages(published, paths["zone.k"], row)
                for message in row["messages"]:
                    self.assertIn(message, own)
                if "folded" in row:
                    folded = [d for d in published.get(uri_of(paths["zone.k"]), []) if row["folded"] in d["message"]]
                    self.assertEqual(len(folded), 1, published.get(uri_of(paths["zone.k"])))
                # The features of the project did not go with the error.
                self.assertGreater(len(got["main.k"]["outline"]), 3)
                self.assertIsNotNone(got["main.k"]["places"]["1"]["hover"])

    def test_an_error_of_the_object_model_leaves_every_other_declaration_its_features(self):
        self.run_rows(ROWS, False)

    def test_a_base_class_in_a_file_left_out_by_the_budget_leaves_the_rest_its_features(self):
        self.run_rows([BUDGET_ROW], True)


if __name__ == "__main__":
    lsp_cases.main(ModelErrors)

"""A class declared twice, as a user meets it: typed into the start file above the include of the
file that declares the class (so the original comes second in build order and is the one left
out), or below it (the typed one left out). Either way the declaration left out keeps its outline
(its members named and typed, no "??"), the reports of its method bodies and the completion of
its method headers; and both declarations carry the redeclaration's report,
each linking the other (related information), so that it shows where the user typed too."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402
from lsp_typing import PROGRESS, labels, unmark  # noqa: E402

# The original class, with five members and an error in a method body; "$1" marks a type being
# typed in one of its method headers, where completion lists the type names.
ACTORS = ('define stobj Ship\n'
          '    property int32 speed = 1\n'
          '    property string label = "x"\n'
          '    constant int32 CREW = 4\n'
          '    method launch(int3$12 steps) returns int32\n'
          '        return steps + speed + no_such_name\n'
          '    end\n'
          '    method dock() returns int32\n'
          '        return speed + CREW\n'
          '    end\n'
          'end\n')
# The class the user types, with members of its own and an error in its body.
TYPED = ('define stobj Ship\n'
         '    property int32 hull = 2\n'
         '    method turn(int3$12 by) returns int32\n'
         '        return hull + nothing_here\n'
         '    end\n'
         'end\n')
INCLUDE = '#include "actors.k"\n'
USES = 'Ship g_ship\n'
REDECLARED = "Class `Ship` cannot redeclare"

# The outline entries of each declaration's members: name and detail.
ACTORS_MEMBERS = [("speed", ": int32"), ("label", ": string"), ("CREW", ": int32"), ("launch", "(int32 steps) -> int32"),
                  ("dock", "() -> int32")]
TYPED_MEMBERS = [("hull", ": int32"), ("turn", "(int32 by) -> int32")]

# Each row: the start file's text; which document holds the declaration that build order leaves
# out, the outline entries of its members, and the line of its body's report with a part of its
# message.
ROWS = [
    {"name": "typed above the include of the original", "main": TYPED + INCLUDE + USES,
     "left_out": "actors.k", "members": ACTORS_MEMBERS, "report": (5, "no_such_name")},
    {"name": "typed below the include of the original", "main": INCLUDE + TYPED + USES,
     "left_out": "main.k", "members": TYPED_MEMBERS, "report": (4, "nothing_here")},
]


def declaration_line(text):
    return text.split("\n").index("define stobj Ship")


class RedeclaredClasses(ProjectSession):
    maxDiff = None

    def check(self, row):
        main, main_places = unmark(row["main"])
        actors, actors_places = unmark(ACTORS)
        folder = self.project({"main.k": main, "actors.k": actors})
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        paths = {"main.k": os.path.join(folder, "main.k"), "actors.k": os.path.join(folder, "actors.k")}
        texts = {"main.k": main, "actors.k": actors}
        places = {"main.k": main_places, "actors.k": actors_places}
        for name, path in paths.items():
            self.open_document(server, path, texts[name])
        published = {}
        request = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(paths["main.k"])}})
        seen = []
        self.granting(server, lambda m: "method" not in m and m.get("id") == request, seen)
        for message in seen:
            if message.get("method") == "textDocument/publishDiagnostics":
                published[message["params"]["uri"]] = message["params"]["diagnostics"]

        left_out = row["left_out"]
        kept = "main.k" if left_out != "main.k" else "actors.k"
        # The outline of the declaration left out: its members with their names and types.
        symbols = self.result_of(server, "textDocument/documentSymbol", paths[left_out])
        ships = [s for s in symbols if s["name"] == "Ship"
                 and s["selectionRange"]["start"]["line"] == declaration_line(texts[left_out])]
        self.assertEqual(len(ships), 1, symbols)
        self.assertEqual([(s["name"], s.get("detail")) for s in ships[0].get("children") or []], row["members"])

        # Its body's report, where it is.
        line, part = row["report"]
        reports = published.get(uri_of(paths[left_out]), [])
        self.assertTrue(any(d["range"]["start"]["line"] == line and part in d["message"] for d in reports), reports)

        # The redeclaration's report at both declarations, each linking the other.
        for here, there in ((left_out, kept), (kept, left_out)):
            found = [d for d in published.get(uri_of(paths[here]), []) if d["message"] == REDECLARED]
            self.assertEqual(len(found), 1, (here, published.get(uri_of(paths[here]))))
            self.assertEqual(found[0]["range"]["start"]["line"], declaration_line(texts[here]), here)
            related = [(r["location"]["uri"], r["location"]["range"]["start"]["line"])
                       for r in found[0].get("relatedInformation") or []]
            self.assertEqual(related, [(uri_of(paths[there]), declaration_line(texts[there]))], here)

        # Completion in its method headers, as in any class's.
        at_line, at_character = places[left_out]["1"]
        completion = labels(self.result_of(server, "textDocument/completion", paths[left_out],
                                           {"position": {"line": at_line, "character": at_character}}))
        self.assertIn("int32", completion or [])
        self.finish(server)

    def test_a_class_declared_twice_keeps_the_left_out_declaration_its_features(self):
        for row in ROWS:
            with self.subTest(row["name"]):
                self.check(row)


if __name__ == "__main__":
    lsp_cases.main(RedeclaredClasses)

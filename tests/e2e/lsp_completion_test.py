"""Completion as an editor asks for it over stdio: type names in a method header (at the start of
a name, inside it, right behind it), the visible names in bodies and at the top level (locals,
arguments, globals, global methods, types, innermost first), members after "." and static methods
after "::", null where nothing is offered; in unfinished tween statements the easing names, the
visible names, the opening bracket and the keyword of the next section; and a session that edits a method body again and again
while it hovers and completes in it, whose last answers are those of a fresh server on the same
text (run on an instrumented build, it also shows that no freed node is read). Every answer is
checked against the protocol's meta model."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# A start file with a global, a call at the top level and a method whose body uses arguments,
# globals of its include and a static method; its last line has a face before a constant's type,
# which counts two columns.
FILES = project_files("completion_main")
MAIN = FILES["main.k"]


class Completion(ProjectSession):

    def open_project(self, text=MAIN):
        folder = self.project(FILES)
        self.folder = folder
        self.main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, self.main, text)
        self.diagnostics_of(server, self.main)
        return server

    def complete(self, server, line, character, path=None, **extra):
        params = {"textDocument": {"uri": uri_of(path or self.main)},
                  "position": {"line": line, "character": character}}
        params.update(extra)
        response = server.response(server.request("textDocument/completion", params))
        self.assertIn("result", response, f"completion at {line}:{character}")
        return response["result"]

    def labels(self, server, line, character):
        result = self.complete(server, line, character)
        return [] if result is None else [item["label"] for item in result]

    def sort_texts(self, server, line, character):
        result = self.complete(server, line, character)
        return [] if result is None else [item["sortText"] for item in result]

    def test_type_names_in_a_method_header(self):
        server = self.open_project()
        # Inside "in|t32": the type names that begin with "in"; each item as the server writes it.
        items = self.complete(server, 4, 14)
        self.assertTrue(items)
        self.assertIn({"label": "int32", "kind": 22, "detail": "int32", "sortText": "H int32", "insertText": "int32"},
                      items)
        for item in items:
            self.assertTrue(item["label"].startswith("in"), item)
            self.assertNotIn("documentation", item)
        # At the start of the name: every type name; right behind it (a blank follows): the whole
        # name as prefix. The next argument's type alike.
        every = self.labels(server, 4, 12)
        self.assertIn("string", every)
        self.assertIn("int32", every)
        self.assertGreater(len(every), len(items))
        self.assertEqual(self.labels(server, 4, 17), ["int32"])
        self.assertEqual(self.labels(server, 4, 31), ["string"])
        self.assertEqual(self.labels(server, 4, 27), [label for label in every if label.startswith("st")])
        # Behind a character outside the Basic Multilingual Plane (two columns): the start, the
        # middle and the end of `int32` in a constant's declaration.
        self.assertIn("string", self.labels(server, 12, 18))
        self.assertEqual(self.labels(server, 12, 20), [item["label"] for item in items])
        self.assertEqual(self.labels(server, 12, 23), ["int32"])
        # The trigger changes nothing.
        self.assertEqual(self.complete(server, 4, 14, context={"triggerKind": 2, "triggerCharacter": "."}), items)
        # Nothing offered: a comment, the indentation before a keyword, a line past the end, an
        # unknown document: null, never an empty array.
        for line, character in ((3, 5), (8, 2), (40, 0)):
            self.assertIsNone(self.complete(server, line, character), f"{line}:{character}")
        self.assertIsNone(self.complete(server, 0, 0, path=os.path.join(self.folder, "unknown.k")))

    def test_visible_names_in_a_body(self):
        server = self.open_project()
        # At the start of `steps`: the body's variables (all of them, in name order), the
        # arguments, the globals of the start file and its include, then the global methods and
        # the type names.
        texts = self.sort_texts(server, 5, 18)
        self.assertEqual(texts[:6], ["D joined", "D total", "D label", "D steps", "D speed", "D width"])
        groups = [text[0] for text in texts]
        self.assertEqual(groups, sorted(groups), "variables, then methods, then types")
        self.assertIn("G grow", texts)
        self.assertIn("G move", texts)
        self.assertIn("H int32", texts)
        # Inside "spe|ed", and in the nested block.
        self.assertEqual(self.labels(server, 5, 29), ["speed"])
        self.assertEqual(self.labels(server, 6, 10)[:1], ["total"])
        # Right behind `label`, before ".": the name with its whole text as prefix.
        self.assertEqual(self.labels(server, 7, 21), ["label"])

    def test_visible_names_at_the_top_level(self):
        server = self.open_project()
        # The method called by a statement: global methods, then types, beginning with "gr".
        self.assertEqual(self.sort_texts(server, 2, 2), ["G grow", "H group"])
        # Inside "sp|eed", its argument: the global variable first, then the types.
        texts = self.sort_texts(server, 2, 7)
        self.assertEqual(texts[0], "D speed")
        self.assertEqual([text[0] for text in texts[1:]], ["H"] * (len(texts) - 1))
        for text in texts:
            self.assertTrue(text[2:].startswith("sp"), text)

    def test_members_after_a_dot_and_static_methods_after_colons(self):
        server = self.open_project()
        # `label.le|ngth()`: the methods of string that begin with "le", no static one.
        members = self.labels(server, 7, 24)
        self.assertIn("length", members)
        self.assertIn("left", members)
        for label in members:
            self.assertTrue(label.startswith("le"), label)
        everything = self.labels(server, 7, 22)
        self.assertIn("lower", everything)
        self.assertNotIn("concat", everything)
        # `string::con|cat(...)`: the static methods only, each name once.
        self.assertEqual(self.labels(server, 9, 31), ["concat"])
        # The class named before "::": type names.
        self.assertIn("string", self.labels(server, 9, 22))

    def test_unfinished_tween_lines(self):
        text = (
            "define stobj Ball\n"                                     # 0
            "    property real32 speed\n"                             # 1
            "    end\n"                                               # 2
            "end\n"                                                   # 3
            "Ball ball\n"                                             # 4
            "real32 gr\n"                                             # 5
            "method f(int32 n)\n"                                     # 6
            "    ball.speed = 1 in 100 tween qu\n"                    # 7
            "    ball.speed = n in 100 tween \n"                      # 8
            "    gr = [1] in \n"                                      # 9
            "    gr = [1] in [2] \n"                                  # 10
            "    gr = [1] in [2] tween [linear] \n"                   # 11
            "    gr = [1, 2] in [3,\n"                                # 12
            "    ball.speed = n in 100 tween quad_in\n"               # 13
            "end\n"
        )
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, main, text)
        self.diagnostics_of(server, main)
        lines = text.split("\n")

        def items_at_end(line):
            result = self.complete(server, line, len(lines[line]), path=main)
            return [] if result is None else result

        # A tween type being typed: the easing names that begin with "qu", as constants, in the
        # table's order, then what the name itself offers (types such as quat).
        items = items_at_end(7)
        easings = ["quad_in", "quad_out", "quad_in_out", "quad_out_in", "quart_in", "quart_out", "quart_in_out",
                   "quart_out_in", "quint_in", "quint_out", "quint_in_out", "quint_out_in"]
        self.assertEqual([item["label"] for item in items[:12]], easings)
        for item in items[:12]:
            self.assertEqual((item["kind"], item["sortText"]), (20, "C " + item["label"]))
        self.assertIn("quat", [item["label"] for item in items[12:]])
        # After `tween` in the single form: the visible names (the argument, the globals, ...).
        labels = [item["label"] for item in items_at_end(8)]
        for name in ("n", "ball", "gr", "abs", "int32"):
            self.assertIn(name, labels)
        # The bracketed form: "[" after `in`, then the keyword of the next section.
        self.assertEqual([(item["label"], item["kind"], item["sortText"]) for item in items_at_end(9)],
                         [("[", 14, "B [")])
        self.assertEqual([item["label"] for item in items_at_end(10)], ["tween"])
        self.assertEqual([item["label"] for item in items_at_end(11)], ["from"])
        # Right behind a comma of a list: the visible names.
        self.assertIn("gr", [item["label"] for item in items_at_end(12)])
        # A whole easing name is the constant of `tween`: its hover says so.
        hover = server.response(server.request("textDocument/hover", {
            "textDocument": {"uri": uri_of(main)}, "position": {"line": 13, "character": 34}}))["result"]
        self.assertTrue(hover["contents"]["value"].startswith("## quad_in\n\n### constant"), hover)

    def test_editing_a_body_while_hovering_and_completing(self):
        server = self.open_project()
        text = MAIN
        lines = text.split("\n")
        asked = []  # (id, kind) of every request at a body position
        for version in range(2, 32):
            if version % 2:
                # A line inserted into the body: the project is reparsed while requests come.
                line, inserted = 6, f"    int32 extra{version} = total + {version}\n"
                change = {"range": {"start": {"line": line, "character": 0}, "end": {"line": line, "character": 0}},
                          "text": inserted}
                lines[line:line] = [inserted[:-1]]
            else:
                # A name changed inside the body: the tokens change in place and the body is resolved
                # again.
                line = next(i for i, content in enumerate(lines) if content.startswith("    int32 total"))
                start = lines[line].index("total") + 5
                place = {"line": line, "character": start}
                change = {"range": {"start": place, "end": place}, "text": "x"}
                lines[line] = lines[line][:start] + "x" + lines[line][start:]
            server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": version},
                                                     "contentChanges": [change]})
            body_line = next(i for i, content in enumerate(lines) if content.startswith("    int32 total"))
            for method, character in (("textDocument/hover", 6), ("textDocument/completion", 6),
                                      ("textDocument/completion", 12), ("textDocument/hover", 20),
                                      ("textDocument/completion", 20)):
                params = {"textDocument": {"uri": uri_of(self.main)},
                          "position": {"line": body_line, "character": character}}
                asked.append(server.request(method, params))
        # Every request is answered once: a result, or dropped by a later edit's reparse.
        answered = {}

        def all_answered(message):
            if "method" not in message and message.get("id") in asked:
                answered[message["id"]] = message
            return len(answered) == len(asked)
        server.wait_for(all_answered)
        for id_, message in answered.items():
            if "error" in message:
                self.assertEqual(message["error"], lsp_cases.CONTENT_MODIFIED, message)
            else:
                self.assertIn("result", message)
        # The last analysis answers as a fresh server does on the same text.
        text = "\n".join(lines)
        positions = [(line, character) for line in range(len(lines)) for character in (0, 6, 12, 20)]
        final = [self.complete(server, line, character) for line, character in positions]
        fresh = self.open_project(text)
        self.assertEqual([self.complete(fresh, line, character) for line, character in positions], final)


if __name__ == "__main__":
    lsp_cases.main(Completion)

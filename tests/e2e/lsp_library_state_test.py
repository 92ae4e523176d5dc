"""The engine's classes as one project's analysis sees them, over stdio: a project class that
overrides an engine event makes the event virtual for that analysis only (the event's hover says
so while the override is there, and once an edit takes the override away it is the hover of a
fresh server), a call of a removed engine method is reported with the method's signature, and a
project class's constant names its class in its hover and in the rewrite of the old constant
syntax. Every answer is checked against the protocol's meta model."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

# A sprite class that overrides the focus event of the engine's `visobj` and declares a constant,
# a sprite whose event is called, the constant read in both syntaxes, and a removed method called.
FILES = project_files("library_state_main")
MAIN = FILES["main.k"]
OVERRIDE_LINE = "    method on_focus() override"
# The same project with the override turned into a method of another name, on the same lines.
WITHOUT_OVERRIDE = MAIN.replace(OVERRIDE_LINE, "    method roll()")

EVENT_CALL = (7, 4)         # s.on_focus(): the engine's event
OVERRIDE_WORD = (3, 22)     # `override`: the method it overrides
CONSTANT = (8, 21)          # Ball::SIZE
OLD_CONSTANT = (10, 15)     # b.SIZE
REMOVED_CALL = (11, 4)      # s.force_update_tint()
HOVERED = (EVENT_CALL, CONSTANT, OLD_CONSTANT, REMOVED_CALL)


class LibraryState(ProjectSession):

    def open_project(self, text=MAIN, folder=None):
        self.folder = folder or self.project(FILES)
        self.main = os.path.join(self.folder, "main.k")
        server = self.open_session(self.folder, "main.k")
        self.open_document(server, self.main, text)
        # The analysis finds the old constant syntax and the removed call; the publication after
        # the parse, which may come first, has neither.
        self.diagnostics = self.diagnostics_of(server, self.main, lambda diagnostics: len(diagnostics) == 2)
        return server

    def hover(self, server, place):
        line, character = place
        response = server.response(server.request("textDocument/hover", {
            "textDocument": {"uri": uri_of(self.main)}, "position": {"line": line, "character": character}}))
        self.assertIn("result", response, place)
        return response["result"]

    def facts(self, server, place):
        """The bullets of the hover at `place`."""
        return [part for part in self.hover(server, place)["contents"]["value"].split("\n")
                if part.startswith("* ")]

    def test_an_overridden_event_is_virtual_only_while_the_override_is_there(self):
        server = self.open_project()
        event = self.hover(server, EVENT_CALL)
        self.assertTrue(event["contents"]["value"].startswith("## on_focus\n\n### method"), event)
        self.assertIn("* Virtual", self.facts(server, EVENT_CALL))
        self.assertEqual(self.hover(server, OVERRIDE_WORD)["contents"], event["contents"])

        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": 2},
                                                 "contentChanges": [{"text": WITHOUT_OVERRIDE}]})
        after = [self.hover(server, place) for place in HOVERED]
        self.assertEqual(self.facts(server, EVENT_CALL)[1:], ["* Event"])

        fresh = self.open_project(WITHOUT_OVERRIDE, self.folder)
        self.assertEqual([self.hover(fresh, place) for place in HOVERED], after)

    def test_a_removed_method_is_named_by_its_signature(self):
        self.open_project()
        removed = [d for d in self.diagnostics if d["severity"] == 1]
        self.assertEqual([(d["range"]["start"], d["message"]) for d in removed],
                         [({"line": 11, "character": 2}, "Method 'force_update_tint()' is removed in 3.4")])

    def test_a_class_constant_names_its_class(self):
        server = self.open_project()
        ball = f"* Class: [Ball](<{uri_of(self.main)}#L2,1>)"
        for place in (CONSTANT, OLD_CONSTANT):
            self.assertEqual(self.facts(server, place)[0], ball, place)

        old = [d for d in self.diagnostics if d["code"] == "diag-constant-syntax"]
        self.assertEqual([d["message"] for d in old], ["Constant syntax has changed, use 'Ball::SIZE' form"])
        response = server.response(server.request("textDocument/codeAction", {
            "textDocument": {"uri": uri_of(self.main)}, "range": old[0]["range"],
            "context": {"diagnostics": old}}))
        edits = [edit for action in response["result"] for edit in action["edit"]["changes"][uri_of(self.main)]]
        self.assertEqual(edits, [
            {"range": {"start": {"line": 10, "character": 13}, "end": {"line": 10, "character": 14}},
             "newText": "Ball::"},
            {"range": {"start": {"line": 10, "character": 12}, "end": {"line": 10, "character": 13}},
             "newText": ""}])


if __name__ == "__main__":
    lsp_cases.main(LibraryState)

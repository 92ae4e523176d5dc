"""Every list of text edits that the server sends, checked through the real binary by the
protocol's rule: no two edits overlap, at one start only insertions come before at most one
removal, and the text the list gives is the expected one; the editor models of lsp_edits.py
(Visual Studio Code's text-document library, Neovim 0.7, eglot 1.9) must make the same text of it.

Each project of tests/data/lsp/projects is opened whole in an editor. For every file: the code
action of each of its diagnostics changes one line, into the line FIXED_LINES names; formatting
the whole document (two sets of editor options) gives a text that formats to itself, and
formatting one line first, then the whole document, gives that same text. The one workspace edit
of "applyAllCodeActions" over every file is the kept fixes, each one's edits as its code action
had them: applied at once it gives what they give one after another. Every formatting answer is
the smallest edits, blanks changed apart from words, and the formatted file has the tokens (its
semantic tokens: kind and text, blanks aside) and the diagnostics it had. The procedure-style call
that editors misapplied, `advance(g_ship, 1.0)`, is also fixed by its code action and by the
command alone, and the appliers are checked on the shared cases of tests/data/lsp/edit_list_rule.json."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
import lsp_edits  # noqa: E402
from lsp_features_test import decode  # noqa: E402
from lsp_project import PROJECTS, ProjectSession, project_files, uri_of  # noqa: E402
from lsp_workspace_commands_test import Editor  # noqa: E402

OPTIONS = ({"tabSize": 2, "insertSpaces": True}, {"tabSize": 4, "insertSpaces": False})

# The line that the code action of a diagnostic leaves, by project, then by file, zero-based line
# and code of the diagnostic: every quick fix changes one line.
FIXED_LINES = {
    "analysis_engine_class_notes": {
        ("main.k", 3, "diag-missing-attribute-override"): "    method on_focus() override"},
    "analysis_handlers": {("main.k", 0, "diag-missing-attribute-override"): "method on_tick() override"},
    "analysis_library_notes": {("main.k", 1, "diag-not-allowed-attribute-override"): "    method on_timr()"},
    "code_actions_procedure_call": {("main.k", 6, "diag-procedure-style-call"): "    g_ship.advance(1.0)"},
    "code_actions_every_fix": {
        ("main.k", 0, "diag-include_once"): '#include "lib.k"',
        ("main.k", 2, "diag-not-allowed-attribute-override"): "method helper()",
        ("main.k", 4, "diag-missing-attribute-override"): "method on_tick() override",
        ("main.k", 8, "diag-procedure-style-call"): "    uint32 n = s.length()",
        ("main.k", 9, "diag-procedure-style-call"): "    uint32 m = s.get(1)",
        ("main.k", 10, "diag-procedure-style-call"): '    uint32 k = (s + "x").get(1)',
        ("main.k", 11, "diag-procedure-style-call"): '    uint32 j = (s + "x").length()',
        ("main.k", 12, "diag-array"): "    map[int32] a ",
        ("main.k", 14, "diag-pre-inc-dec-operator"): "    i++",
        ("main.k", 15, "diag-pre-inc-dec-operator"): "     i--",
        ("main.k", 16, "diag-constant-syntax"): "    real64 p = ::pi",
        ("main.k", 17, "diag-constant-syntax"): "    uint32 b = string::hexadecimal",
        ("main.k", 18, "diag-constant-syntax"): "    uint32 c = string::octal",
        ("main.k", 19, "diag-redundant-explicit-cast"): "    uint32 d = s.hexadecimal",
        ("main.k", 19, "diag-constant-syntax"): "    uint32 d = string::hexadecimal",
        ("main.k", 20, "diag-comma-separated-loop"): "    loop i = 0; i < 3; i++",
        ("main.k", 23, "diag-separate-else-if"): "    elseif i == 2",
        ("main.k", 24, "diag-separate-else-if"): "    elseif /* c */ pi > 1",
        ("main.k", 24, "diag-constant-syntax"): "    else /* c */ if ::pi > 1",
        ("main.k", 26, "diag-redundant-explicit-cast"): "    string t = s",
        ("main.k", 27, "diag-redundant-explicit-cast"): '    string u = (s + "x")',
    },
    "library_state_main": {("main.k", 10, "diag-constant-syntax"): "int32 old = Ball::SIZE"},
    "workspace_commands_closed_bodies": {
        ("actors.k", 1, "diag-redundant-explicit-cast"): "    real32 distance = at - by",
        ("actors.k", 2, "diag-constant-syntax"): "    real64 turn = ::pi",
        ("main.k", 6, "diag-separate-else-if"): "    elseif x < 0",
    },
    "workspace_commands_overlapping": {
        ("main.k", 2, "diag-procedure-style-call"): "    uint32 n = string(s).length()",
        ("main.k", 2, "diag-redundant-explicit-cast"): "    uint32 n = length(s)",
    },
    "workspace_commands_same_start": {
        ("main.k", 2, "diag-redundant-explicit-cast"): "    uint32 b = s.hexadecimal",
        ("main.k", 2, "diag-constant-syntax"): "    uint32 b = string::hexadecimal",
    },
    "workspace_commands_touching": {
        ("closed.k", 2, "diag-pre-inc-dec-operator"): "    i++",
        ("lib.k", 2, "diag-redundant-explicit-cast"): "    uint32 b = s.hexadecimal",
        ("lib.k", 2, "diag-constant-syntax"): "    uint32 b = string::hexadecimal",
        ("main.k", 5, "diag-separate-else-if"): "    elseif /* c */ pi > 1",
        ("main.k", 5, "diag-constant-syntax"): "    else /* c */ if ::pi > 1",
    },
    "workspace_sessions_main": {
        ("lib.k", 4, "diag-constant-syntax"): "    real64 turn = ::pi",
        ("main.k", 17, "diag-separate-else-if"): "    elseif total < 0",
        ("main.k", 18, "diag-pre-inc-dec-operator"): "        total++",
        ("main.k", 21, "diag-procedure-style-call"): "    uint32 size = string(name).length()",
        ("main.k", 21, "diag-redundant-explicit-cast"): "    uint32 size = length(name)",
        ("other.k", 4, "diag-pre-inc-dec-operator"): "    height++",
    },
}

APPLIED = re.compile(r"^Magic auto-fixes applied: (\d+)")


def whole_lines(line):
    return {"start": {"line": line, "character": 0}, "end": {"line": line + 1, "character": 0}}


class EditListRule(unittest.TestCase):
    """The applier of the sessions and the editor models on the shared cases."""

    def test_shared_cases(self):
        for case in lsp_edits.rule_cases():
            with self.subTest(case["name"]):
                text, edits, result = case["text"], case["edits"], case["result"]
                if result is None:
                    self.assertRaises(lsp_edits.EditListError, lsp_edits.apply_text_edits, text, edits)
                else:
                    self.assertEqual(lsp_edits.apply_text_edits(text, edits), result)
                if result is not None or "clients" in case:
                    expected = {name: case.get("clients", {}).get(name, result) for name in lsp_edits.CLIENTS}
                    self.assertEqual(lsp_edits.client_results(text, edits), expected)


class EditorSession(ProjectSession):
    """A project opened whole in an editor that answers the server's requests."""

    def open_project(self, name):
        self.files = project_files(name)
        folder = self.project(self.files)
        # The editor applies the workspace edits of the commands.
        self.server = self.open_session(folder, "main.k", capabilities={"workspace": {"applyEdit": True}})
        self.editor = Editor(self, self.server)
        self.uris = {name: uri_of(os.path.join(folder, name)) for name in self.files}
        for file, text in self.files.items():
            self.editor.open(self.uris[file], text)

    def ask(self, method, params):
        """Sends a request and reads until its answer, which must be a result."""
        id_ = self.server.request(method, params)
        answer = self.editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIn("result", answer, f"{method}: {answer}")
        return answer["result"]

    def published(self):
        """The diagnostics of every file as last published, once the analysis of the editor's
        texts has ended (a document request waits for it, and comes after its publications)."""
        self.ask("textDocument/documentSymbol", {"textDocument": {"uri": self.uris["main.k"]}})
        last = {}
        for message in self.editor.log:
            if message.get("method") == "textDocument/publishDiagnostics":
                last[message["params"]["uri"]] = message["params"]["diagnostics"]
        return {file: last.get(uri, []) for file, uri in self.uris.items()}

    def code_actions(self, file, diagnostics):
        nowhere = {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}
        return self.ask("textDocument/codeAction", {"textDocument": {"uri": self.uris[file]}, "range": nowhere,
                                                    "context": {"diagnostics": diagnostics}})

    def applied(self, text, edits, what):
        """The text the edits give by the protocol's rule; every editor model must make the same."""
        try:
            result = lsp_edits.apply_text_edits(text, edits)
        except lsp_edits.EditListError as error:
            self.fail(f"{what}: {error}")
        self.assertEqual(lsp_edits.client_results(text, edits), {name: result for name in lsp_edits.CLIENTS}, what)
        return result

    def change(self, file, text):
        uri = self.uris[file]
        self.editor.texts[uri] = text
        self.editor.versions[uri] += 1
        self.server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": self.editor.versions[uri]}, "contentChanges": [{"text": text}]})

    def apply_all(self):
        """Runs "applyAllCodeActions" over every file; the editor applies the workspace edit.
        Returns the edit's changes and the number of fixes the server says it applied."""
        self.editor.edits = ["true"]
        self.editor.choices = [None]
        start = len(self.editor.log)
        self.assertIs(self.ask("workspace/executeCommand",
                               {"command": "applyAllCodeActions", "arguments": [{"openOnly": False}]}), True)
        # The count comes as a message; only one that tells of skipped fixes asks whether to go on.
        question = self.editor.until(lambda m: m.get("method") in ("window/showMessage", "window/showMessageRequest")
                                     and APPLIED.match(m["params"]["message"]))
        self.assertEqual(question["method"] == "window/showMessageRequest",
                         "\nskipped: " in question["params"]["message"], question)
        # Nothing to fix sends no edit.
        edits = [m for m in self.editor.log[start:] if m.get("method") == "workspace/applyEdit"]
        changes = edits[-1]["params"]["edit"]["changes"] if edits else {}
        return changes, int(APPLIED.match(question["params"]["message"]).group(1))


class ProcedureStyleCall(EditorSession):
    """`advance(g_ship, 1.0)`: the comma after the object is removed where the method's name is
    inserted; editors applied the list with the removal first as `g_shipdvance(, 1.0)`,
    `g_ship1.0)`, or not at all."""

    FIXED = project_files("code_actions_procedure_call")["main.k"].replace("advance(g_ship, 1.0)",
                                                                           "g_ship.advance(1.0)")

    def test_code_action(self):
        self.open_project("code_actions_procedure_call")
        diagnostics = self.published()["main.k"]
        self.assertEqual([d["code"] for d in diagnostics], ["diag-procedure-style-call"])
        actions = self.code_actions("main.k", diagnostics)
        self.assertEqual(len(actions), 1)
        edits = actions[0]["edit"]["changes"][self.uris["main.k"]]
        self.assertEqual(self.applied(self.files["main.k"], edits, "the code action"), self.FIXED)
        # The fixed text holds nothing more to fix.
        self.change("main.k", self.FIXED)
        self.assertEqual(self.published()["main.k"], [])

    def test_apply_all(self):
        self.open_project("code_actions_procedure_call")
        self.published()
        changes, applied = self.apply_all()
        self.assertEqual(applied, 1)
        self.assertEqual(list(changes), [self.uris["main.k"]])
        self.assertEqual(self.editor.texts[self.uris["main.k"]], self.FIXED)


class EveryEditList(EditorSession):
    """Every project, every producer of edits."""

    def test_every_project(self):
        for name in sorted(os.listdir(PROJECTS)):
            with self.subTest(name):
                self.open_project(name)
                self.formatting(name)
                self.quick_fixes(name)
                self.server.stop()

    def analysed(self, file, text):
        """What formatting must keep of the file: its semantic tokens as kind and text (blanks,
        parentheses and the spelling of "?~=" aside, which the settings change) and the kind, code
        and message of its diagnostics."""
        tokens = self.ask("textDocument/semanticTokens/full", {"textDocument": {"uri": self.uris[file]}})
        kept = []
        for line, character, length, type_, modifiers in decode(tokens["data"]):
            begin = lsp_edits.offset_of(text, {"line": line, "character": character})
            spelled = "".join(c for c in text[begin:lsp_edits.offset_of(text, {"line": line, "character": character +
                                                                                length})]
                              if c not in lsp_edits.BLANKS).replace("\U0001F937", "?~=")
            if spelled and spelled not in ("(", ")"):
                kept.append((type_, modifiers, spelled))
        reports = sorted((d["severity"], d.get("code"), d["message"]) for d in self.published()[file])
        return kept, reports

    def formatting(self, name):
        for options in OPTIONS:
            for file, text in self.files.items():
                where = f"{name}/{file} formatted with {options}"
                document = {"textDocument": {"uri": self.uris[file]}, "options": options}
                before = self.analysed(file, text)
                answer = self.ask("textDocument/formatting", document)
                self.assertEqual(lsp_edits.smallest_edit_problems(text, answer), [], where)
                formatted = self.applied(text, answer, where)
                partial = {}
                for line in range(text.count("\n") + 1):
                    edits = self.ask("textDocument/rangeFormatting", dict(document, range=whole_lines(line)))
                    self.assertEqual(lsp_edits.smallest_edit_problems(text, edits), [], f"{where}, line {line}")
                    if edits:
                        partial[line] = self.applied(text, edits, f"{where}, line {line}")
                self.change(file, formatted)
                self.assertEqual(self.analysed(file, formatted), before, where)
                self.assertEqual(self.ask("textDocument/formatting", document), [], f"{where}: formatted again")
                for line, once in partial.items():
                    self.change(file, once)
                    again = self.applied(once, self.ask("textDocument/formatting", document),
                                         f"{where} after line {line}")
                    self.assertEqual(again, formatted, f"{where}: line {line} first")
                self.change(file, text)

    def quick_fixes(self, name):
        expected = FIXED_LINES.get(name, {})
        fixed, actions = {}, {}
        for file, diagnostics in self.published().items():
            text = self.files[file]
            for action in self.code_actions(file, diagnostics) if diagnostics else []:
                diagnostic = action["diagnostics"][0]
                key = (file, diagnostic["range"]["start"]["line"], diagnostic["code"])
                self.assertEqual(list(action["edit"]["changes"]), [self.uris[file]], key)
                edits = action["edit"]["changes"][self.uris[file]]
                lines = self.applied(text, edits, f"{name}: {key}").split("\n")
                changed = [i for i, (old, new) in enumerate(zip(text.split("\n"), lines)) if old != new]
                self.assertEqual((len(lines), changed), (text.count("\n") + 1, [key[1]]), key)
                self.assertNotIn(key, fixed, "two actions of one code on one line")
                fixed[key] = lines[key[1]]
                actions.setdefault(self.uris[file], []).append(edits)
        self.assertEqual(fixed, expected, f"{name}: the lines the code actions leave")

        changes, applied = self.apply_all()
        self.assertEqual(sorted(uri for uri, edits in changes.items() if edits), sorted(actions))
        kept = 0
        for file, uri in self.uris.items():
            if uri not in actions:
                continue
            combined, text = changes[uri], self.files[file]
            at_once = self.applied(text, combined, f"{name}/{file}: the workspace edit")
            self.assertEqual(self.editor.texts[uri], at_once)
            # The kept fixes come one after another, each as its code action had it, from the last
            # in the file to the first; applied in turn they give the same text.
            one_by_one, start = text, 0
            while start < len(combined):
                fix = next((edits for edits in sorted(actions[uri], key=len, reverse=True)
                            if combined[start:start + len(edits)] == edits), None)
                self.assertIsNotNone(fix, f"{name}/{file}: edits of no single fix at {start}: {combined[start:]}")
                one_by_one = lsp_edits.apply_text_edits(one_by_one, fix)
                start += len(fix)
                kept += 1
            self.assertEqual(at_once, one_by_one, f"{name}/{file}")
        self.assertEqual(kept, applied)


if __name__ == "__main__":
    lsp_cases.main(EditListRule, ProcedureStyleCall, EveryEditList)

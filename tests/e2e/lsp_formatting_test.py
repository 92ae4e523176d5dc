"""Formatting as an editor sees it: a badly formatted document opened over stdio is formatted
whole and by range; the answers conform to the protocol, the edits applied to the document give
the formatted text, and an unreadable in-source directive is answered with a parse error. A
formatting answer that changes blanks only is a few small edits, which the editor sends back as
changes of blanks that need no reparse: a hover right after it is answered from the edited tokens.
"Format all files" on a generated project full of tokens that only a blank keeps apart leaves
every file as the analysis read it, and its answer comes back as changes taken in place."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_edits import apply_content_changes, apply_text_edits as apply_edits  # noqa: E402
from lsp_project import ProjectSession, project_text, uri_of  # noqa: E402
from lsp_workspace_commands_test import Editor  # noqa: E402

# Statement spacing, indentation inside a method, trailing blanks, too many empty lines and text
# outside the Basic Multilingual Plane, whose characters count two UTF-16 units.
UNFORMATTED = project_text("formatting_unformatted")
FORMATTED = ("method m()\n"
             "  x = 1\n"
             "  s = \"\U0001F937 \U0001F600\"\n"
             "\n\n\n"
             "  y = 2\n"
             "end\n")
OPTIONS = {"tabSize": 2, "insertSpaces": True}
TEXT_EDIT = {"kind": "reference", "name": "TextEdit"}


class Formatting(ProjectSession):
    """A session on a one-file project in a temporary folder."""

    def open_project(self, text):
        # Settings files above the project (the temporary folder's, the home folder's) must not
        # change the outcome.
        folder = self.project({"main.k": text, ".kestro_format.json": '{"behaviour": "override"}'})
        path = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        capabilities = self.initialize_result["capabilities"]
        self.assertTrue(capabilities["documentFormattingProvider"])
        self.assertTrue(capabilities["documentRangeFormattingProvider"])
        self.open_document(server, path, text)
        return server, path

    def edits(self, server, method, params):
        response = server.response(server.request(method, params))
        self.assertNotIn("error", response)
        edits = response["result"]
        self.assertIsInstance(edits, list)
        for edit in edits:
            self.assertEqual(lsp_cases.MODEL.problems(edit, TEXT_EDIT), [])
        return edits

    def test_whole_document_and_range(self):
        server, path = self.open_project(UNFORMATTED)
        document = {"uri": uri_of(path)}
        whole = self.edits(server, "textDocument/formatting", {"textDocument": document, "options": OPTIONS})
        self.assertEqual(apply_edits(UNFORMATTED, whole), FORMATTED)
        # The range of the last statement selects its edits alone (an insertion exactly at a
        # range's start would only touch it, hence the indentation to replace).
        last = {"start": {"line": 8, "character": 0}, "end": {"line": 9, "character": 0}}
        ranged = self.edits(server, "textDocument/rangeFormatting",
                            {"textDocument": document, "range": last, "options": OPTIONS})
        self.assertTrue(ranged)
        self.assertEqual(apply_edits(UNFORMATTED, ranged), UNFORMATTED.replace("   y  =  2", "  y = 2"))
        # Formatting the formatted text changes nothing.
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                 "contentChanges": [{"text": FORMATTED}]})
        again = self.edits(server, "textDocument/formatting", {"textDocument": document, "options": OPTIONS})
        self.assertEqual(again, [])

    def test_an_answer_of_blanks_applied_by_the_editor_needs_no_reparse(self):
        # Too deep an indentation and doubled blanks around "=": every change lies inside a run
        # of blanks. The server logs every reparse that a change schedules, whatever its cooldown.
        text = project_text("formatting_blanks_only")
        folder = self.project({"main.k": text, ".kestro_format.json": '{"behaviour": "override"}'})
        path = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", extra_args=lsp_cases.DEBUG_LOG)
        self.open_document(server, path, text)
        self.assertEqual(self.diagnostics_of(server, path), [])
        document = {"uri": uri_of(path)}
        options = {"tabSize": 4, "insertSpaces": True}
        edits = self.edits(server, "textDocument/formatting", {"textDocument": document, "options": options})
        formatted = apply_edits(text, edits)
        self.assertEqual(formatted, text.replace("        ", "    ").replace("  =  ", " = "))
        # Applied as Visual Studio Code applies them: one change of the document, its parts from
        # the last to the first, so that each range holds in the text the ones before left.
        changes = [{"range": e["range"], "text": e["newText"]}
                   for e in sorted(edits, key=lambda e: (e["range"]["start"]["line"], e["range"]["start"]["character"]),
                                   reverse=True)]
        self.assertEqual(apply_content_changes(text, changes), formatted)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": 2},
                                                 "contentChanges": changes})
        seen = []
        hover = server.response(server.request("textDocument/hover", {
            "textDocument": document, "position": {"line": 2, "character": 12}}), seen)
        log = [m["params"]["message"].rpartition("\t")[2] for m in seen if m.get("method") == "window/logMessage"]
        # The whole notification is taken in place at once.
        self.assertEqual(log.count("Small change: taking shortcut"), 1, log)
        self.assertIn("Project reparsing is not required", log)
        self.assertEqual([line for line in log if line.startswith("Reparsing project in") or "reparse needed" in line],
                         [], log)
        self.assertIn("total", hover["result"]["contents"]["value"])
        # The hover names the word where it now stands.
        self.assertEqual(hover["result"]["range"], {"start": {"line": 2, "character": 11},
                                                    "end": {"line": 2, "character": 16}})
        # Each edit took away only blanks that go, the first blank of each run left in place.
        self.assertEqual([(e["range"]["start"]["line"], e["range"]["start"]["character"], e["range"]["end"]["line"],
                           e["range"]["end"]["character"], e["newText"]) for e in edits],
                         [(1, 4, 1, 8, ""), (1, 20, 1, 21, ""), (1, 23, 1, 24, ""), (2, 4, 2, 8, "")])

    def test_format_all_files_keeps_what_the_analysis_reads(self):
        # Fifty files, each a class whose method picks ranges of numbers, subtracts a negative
        # number and divides before a comment, and a start file that includes and calls them all.
        files = {}
        for n in range(50):
            blank = (" ", "  ", "\t")[n % 3]
            files[f"f{n:02}.k"] = (f"define stobj Range{n}\n"
                                   f"    method pick{n}(int32 v) returns int32\n"
                                   f"        int32 total = 5 -{blank}-1\n"
                                   f"        switch v\n"
                                   f"        case 1{blank}..{blank}23\n"
                                   f"            total = total / /* half */ 2\n"
                                   f"        case 30 .. 40, v .. 99\n"
                                   f"            total = total - - v\n"
                                   f"        end\n"
                                   f"        return total\n"
                                   f"    end\n"
                                   f"end\n")
        files["main.k"] = "".join(f'#include "f{n:02}.k"\nRange{n} r{n}\nint32 k{n} = r{n}.pick{n}(3)\n' for n in range(50))
        folder = self.project(dict(files, **{".kestro_format.json": '{"behaviour": "override"}'}))
        server = self.open_session(folder, "main.k", capabilities={"workspace": {"applyEdit": True}},
                                   extra_args=lsp_cases.DEBUG_LOG)
        editor = Editor(self, server)
        uris = {name: uri_of(os.path.join(folder, name)) for name in files}
        for name, text in files.items():
            editor.open(uris[name], text)

        def analysed():
            """Every file's symbols and last published diagnostics, once the analysis of the
            editor's texts has ended (a document request waits for it)."""
            symbols = {}
            for name, uri in uris.items():
                id_ = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
                answer = editor.until(lambda m: "method" not in m and m.get("id") == id_)
                symbols[name] = sorted(symbol["name"] for symbol in answer["result"] or [])
            published = {}
            for message in editor.log:
                if message.get("method") == "textDocument/publishDiagnostics":
                    published[message["params"]["uri"]] = message["params"]["diagnostics"]
            return symbols, {name: published.get(uri, []) for name, uri in uris.items()}

        before = analysed()
        self.assertEqual(before[1], {name: [] for name in files})
        editor.edits = ["true"]
        logged = len(editor.log)
        self.assertIs(editor.command("autoformatAll", [{"openOnly": False}])["result"], True)
        editor.edit_since(logged)
        self.assertEqual(analysed(), before)
        # The edits move blanks only: the texts the editor sends back are taken in place, and
        # nothing asks for a reparse.
        log = [m["params"]["message"].rpartition("\t")[2] for m in editor.log[logged:]
               if m.get("method") == "window/logMessage"]
        self.assertEqual([line for line in log if line.startswith("Reparsing project in")], [], log)
        self.assertEqual(log.count("Small change: taking shortcut"), len(files), log)
        self.assertEqual(editor.texts[uris["f00.k"]].split("\n")[2:5],
                         ["\t\tint32 total = 5 - -1", "\t\tswitch v", "\t\tcase 1 ..23"])
        # Completion and hover in the start file still know the classes.
        id_ = server.request("textDocument/completion", {"textDocument": {"uri": uris["main.k"]},
                                                         "position": {"line": 2, "character": 16}})
        completion = editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"]
        items = completion["items"] if isinstance(completion, dict) else completion
        self.assertIn("pick0", [item["label"] for item in items])
        id_ = server.request("textDocument/hover", {"textDocument": {"uri": uris["main.k"]},
                                                    "position": {"line": 1, "character": 2}})
        self.assertIn("Range0", editor.until(lambda m: "method" not in m and m.get("id") == id_)["result"]["contents"]["value"])

    def test_unreadable_directive_is_a_parse_error(self):
        text = "x = 1\ny = 2 // autoformat: indent_size=yes\n"
        server, path = self.open_project(text)
        response = server.response(server.request("textDocument/formatting", {
            "textDocument": {"uri": uri_of(path)}, "options": OPTIONS}))
        self.assertEqual(response["error"], {
            "code": -32700,
            "message": "Invalid value at [\"indent_size\"] at " + path +
                       ":2:7, expected type `unsigned integer`, encountered `bool` true"})


if __name__ == "__main__":
    lsp_cases.main(Formatting)

"""The analysis as an editor sees it: a project on disk opened over stdio, its diagnostics, an
edit that is republished after the cooldown, settings that switch the start file (a relative one
read against the workspace folder), the reparse's progress, and a recorded session that replays."""

import json
import os
import re
import sys
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, project_files, project_text, uri_of  # noqa: E402

# A local that hides the method's argument: an error (found when the body is resolved) whose
# related note points at the argument.
SHADOWING = project_text("analysis_shadowing")
# A syntax error, found when the file is parsed, whether it is open or not.
BROKEN = project_text("analysis_broken")
GOOD = project_text("analysis_good")
# A loop whose whole header is a call with two arguments: a syntax error, as the language's compiler
# has it.
LOOP_CALL_HEADER = project_text("analysis_loop_call_header")

PROGRESS = {"window": {"workDoneProgress": True}}

# What the editors declare of the server's own requests. Emacs' eglot declares the settings question,
# Neovim 0.7 does not (though it answers it); neither registers configuration changes or takes a
# refresh of semantic tokens; Visual Studio Code takes all of them.
EGLOT = {"workspace": {"applyEdit": True, "executeCommand": {"dynamicRegistration": False},
                       "workspaceEdit": {"documentChanges": True}, "symbol": {"dynamicRegistration": False},
                       "configuration": True, "workspaceFolders": True},
         "window": {"showDocument": {"support": True}, "workDoneProgress": True}}
NEOVIM = {"workspace": {"applyEdit": True, "workspaceFolders": True, "workspaceEdit": {"resourceOperations": []},
                        "symbol": {"dynamicRegistration": False}},
          "window": {"workDoneProgress": True, "showMessage": {"messageActionItem": {"additionalPropertiesSupport": False}},
                     "showDocument": {"support": False}}}
VSCODE = {"workspace": {"applyEdit": True, "configuration": True, "workspaceFolders": True,
                        "didChangeConfiguration": {"dynamicRegistration": True},
                        "semanticTokens": {"refreshSupport": True}},
          "window": {"workDoneProgress": True, "showMessage": {"messageActionItem": {"additionalPropertiesSupport": True}}}}


def log_texts(messages):
    """The text of each forwarded log record, behind its time, category, level and origin."""
    return [m["params"]["message"].rpartition("\t")[2] for m in messages if m.get("method") == "window/logMessage"]


class Analysis(ProjectSession):
    """Sessions on a small project in a temporary folder."""

    def test_diagnostics_with_related_information(self):
        folder = self.project({"main.k": SHADOWING})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, main, SHADOWING)
        diagnostics = self.diagnostics_of(server, main, lambda d: len(d) > 0)
        self.assertEqual(diagnostics, [{
            "range": {"start": {"line": 1, "character": 10}, "end": {"line": 1, "character": 11}},
            "severity": 1, "code": "", "source": "KestroLS", "message": "Variable `int32` 'a' shadows",
            "relatedInformation": [{
                "location": {"uri": uri_of(main),
                             "range": {"start": {"line": 0, "character": 15}, "end": {"line": 0, "character": 15}}},
                "message": "...  `int32` 'a'"}]}])

    def test_a_loop_headed_by_a_call_with_two_arguments_is_a_syntax_error(self):
        # The comma between the arguments makes the header one of three comma-separated parts, the
        # call its first: the header is reported as deprecated at `loop`, and the error stands where
        # the comma after the call is missing, at the line's end. The file keeps its tree all the
        # same, so the warning's range spans the `loop` it stands at.
        folder = self.project({"main.k": LOOP_CALL_HEADER})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        self.open_document(server, main, LOOP_CALL_HEADER)
        # A document request is answered once the analysis has published.
        seen = []
        server.response(server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(main)}}), seen)
        published = [m["params"]["diagnostics"] for m in seen
                     if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri_of(main)]
        self.assertTrue(published)
        self.assertEqual(published[-1], [{
            "range": {"start": {"line": 4, "character": 4}, "end": {"line": 4, "character": 8}},
            "severity": 2, "code": "diag-comma-separated-loop", "source": "KestroLS",
            "message": "Comma-separated C-style loop headers are deprecated, use semicolon as the separator"}, {
            "range": {"start": {"line": 4, "character": 20}, "end": {"line": 4, "character": 20}},
            "severity": 1, "code": "", "source": "KestroLS",
            "message": "Cannot match struct compiler::rt_statements::loop_c_style_old_separator"}])

    def test_edit_is_republished_after_the_cooldown(self):
        folder = self.project({"main.k": SHADOWING})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", cooldown=300, extra_args=lsp_cases.DEBUG_LOG)
        self.open_document(server, main, SHADOWING)
        self.diagnostics_of(server, main, lambda d: len(d) > 0)
        # A letter typed at the end of the local's name: the name token is edited in place and
        # the reparse that confirms it waits three cooldowns, as the server's log tells.
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(main), "version": 2},
            "contentChanges": [{"range": {"start": {"line": 1, "character": 11},
                                          "end": {"line": 1, "character": 11}}, "text": "b"}]})
        seen = []
        self.assertEqual(self.diagnostics_of(server, main, lambda d: len(d) == 0, seen), [])
        log = log_texts(seen)
        self.assertIn("Small change: taking shortcut", log)
        scheduled = [line for line in log if line.startswith("Reparsing project in ")]
        self.assertEqual(len(scheduled), 1, log)
        self.assertTrue(scheduled[0].startswith("Reparsing project in 900 at "), scheduled)

    def test_a_name_typed_in_place_keeps_the_model_unless_the_model_cannot_take_its_declaration_apart(self):
        # A name typed on in a method body that declares nothing is taken in place, and the
        # reparse that confirms it carries the object model over; so is one typed on in the
        # header of a global method or in a class's method or property, which the carry declares
        # anew. A class's name typed on in place is the model's, and the reparse builds it anew.
        # Each shows what it changed.
        text = ("define baseobj Counter\n"
                "    property int32 step = 1\n"
                "    method bump(int32 by) returns int32\n"
                "        return by + .step\n"
                "    end\n"
                "end\n"
                "method helper(int32 count) returns int32\n"
                "    int32 total = count\n"
                "    return total\n"
                "end\n"
                "method run()\n"
                "    int32 v = helper(1)\n"
                "    Counter c\n"
                "    int32 w = c.bump(2)\n"
                "end\n")
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", cooldown=0, extra_args=lsp_cases.DEBUG_LOG)
        self.open_document(server, main, text)
        self.diagnostics_of(server, main, lambda d: d == [])
        body = text.replace("return total", "return totals")
        method = body.replace("method helper(", "method helpers(")
        member = method.replace("method bump(", "method bumps(")
        field = member.replace("int32 step", "int32 steps")
        steps = (
            ("a name in a body", body, True, [8]),
            ("a method's name", method, True, [8, 11]),
            ("a class's method's name", member, True, [8, 11, 13]),
            ("a class's property's name", field, True, [3, 8, 11, 13]),
            ("a class's name", field.replace("define baseobj Counter", "define baseobj Counters"), False,
             [3, 8, 11, 12, 13, 13]),
        )
        for version, (name, changed, carried, lines) in enumerate(steps, start=2):
            seen = self.change_and_reparse(server, main, version, changed)
            log = log_texts(seen)
            self.assertIn("Small change: taking shortcut", log, name)
            # The request after the change is answered once the reparse has published.
            self.assertIn("Building object model...", log, name)
            self.assertEqual(any(line.startswith("Object model carried over: ") for line in log), carried, name)
            published = [m["params"]["diagnostics"] for m in seen
                         if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri_of(main)]
            self.assertTrue(published, name)
            self.assertEqual(sorted(d["range"]["start"]["line"] for d in published[-1] if d["severity"] == 1), lines, name)

    def test_global_event_handlers_and_objects(self):
        # Handlers of the program's and the window's global events, and the engine's global objects
        # reached from the start file: a handler without `override` is a warning that points at
        # the event in the library text; writing a read-only property is an error; adding the
        # attribute and dropping the write leaves nothing to report.
        handlers = project_text("analysis_handlers")
        folder = self.project({"main.k": handlers})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", cooldown=0)
        self.open_document(server, main, handlers)
        # The document may be published once before the analysis has checked the global methods.
        diagnostics = self.diagnostics_of(server, main, lambda d: len(d) >= 2)
        found = sorted((d["severity"], d["range"]["start"]["line"], d["message"]) for d in diagnostics)
        self.assertEqual(found, [(1, 6, "Cannot modify read-only property `string` 'exe'"),
                                 (2, 0, "Method 'on_tick()' is missing attribute `override`")])
        missing = next(d for d in diagnostics if d["severity"] == 2)
        self.assertEqual([r["message"] for r in missing["relatedInformation"]],
                         ["...  as it is previously declared as a global event"])
        self.assertTrue(missing["relatedInformation"][0]["location"]["uri"].endswith("stdlib.k"))

        fixed = handlers.replace("method on_tick()", "method on_tick() override").replace("program.exe = \"x\"\n", "")
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 2},
                                                 "contentChanges": [{"text": fixed}]})
        self.assertEqual(self.diagnostics_of(server, main, lambda d: len(d) == 0), [])

    def library_line(self, place):
        """The text of the line that a place (URI, 0-based line) names, read from the file its URI
        names."""
        uri = urlparse(place[0])
        self.assertEqual(uri.scheme, "file")
        with open(unquote(uri.path), encoding="utf-8") as library:
            return library.read().split("\n")[place[1]].strip()

    def definition(self, server, path, line, character):
        (link,) = server.response(server.request("textDocument/definition", {
            "textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}))["result"]
        return link["targetUri"], link["targetRange"]["start"]["line"]

    def test_notes_in_the_library_name_the_file_that_definition_opens(self):
        # A read-only property of the library written, an event override that the library does
        # not declare, and a class derived from a sealed one of the library: each note that points
        # into the library names the file beside the executable, as definition and references do,
        # and the line of the item there; for every client alike.
        notes = project_text("analysis_library_notes")
        sealed = project_text("analysis_library_sealed")
        folder = self.project({"main.k": notes, "sealed.k": sealed})
        main = os.path.join(folder, "main.k")
        derived = os.path.join(folder, "sealed.k")

        def place(location):
            return location["uri"], location["range"]["start"]["line"]

        for client in ("Visual Studio Code", "Neovim"):
            with self.subTest(client=client):
                server = self.open_session(folder, "main.k", client_name=client)
                self.open_document(server, main, notes)
                diagnostics = self.diagnostics_of(server, main, lambda d: len(d) >= 2)
                library, _ = self.definition(server, main, 0, 10)  # `timer`
                state = self.definition(server, main, 5, 24)  # `state`, read
                base = self.definition(server, main, 6, 14)  # `visobj`
                self.assertEqual(self.library_line(state), "/*read_only*/ property uint32 state")
                in_library = [(r["message"], place(r["location"])) for d in diagnostics
                              for r in d["relatedInformation"] if not r["location"]["uri"].startswith(uri_of(folder))]
                # Each note's text up to the names it quotes.
                self.assertEqual([(re.split("[:`]", message)[0], at[0], self.library_line(at))
                                  for message, at in in_library],
                                 [("...  did you mean", library, "method on_timer() /*event*/"),
                                  ("...  declared in type ", library, "/*read_only*/ property uint32 state")])
                self.assertEqual(in_library[1][1], state)
                references = server.response(server.request("textDocument/references", {
                    "textDocument": {"uri": uri_of(main)}, "position": {"line": 5, "character": 24},
                    "context": {"includeDeclaration": True}}))["result"]
                self.assertIn(state, [place(location) for location in references])

                # The sealed class's file as the start file (its report ends the analysis): its
                # note names the place that definition gives for the base.
                server = self.open_session(folder, "sealed.k", client_name=client)
                self.open_document(server, derived, sealed)
                (report,) = self.diagnostics_of(server, derived, lambda d: len(d) > 0)
                self.assertEqual(report["message"], "Class `panel` cannot inherit")
                (note,) = report["relatedInformation"]
                self.assertEqual(note["message"], "...  from a sealed class `visobj`")
                self.assertEqual(place(note["location"]), base)
                self.assertEqual(self.library_line(base), "define stobj visobj")

    def test_notes_on_an_engine_class_point_at_its_line_in_the_library(self):
        # A handler without `override` of an event of an engine class, and one of another
        # signature that might be meant for an event: each note names its place, a line of the
        # start file or of the library text that definition opens, never a folder.
        text = project_text("analysis_engine_class_notes")
        folder = self.project({"main.k": text})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", extra_args=("--diag-possible-event-handler", "warning"))
        self.open_document(server, main, text)
        diagnostics = self.diagnostics_of(server, main, lambda d: len(d) >= 2)
        library, _ = self.definition(server, main, 2, 8)  # `sprite`

        def notes(diagnostic):
            places = [(r["location"]["uri"], r["location"]["range"]["start"]["line"])
                      for r in diagnostic["relatedInformation"]]
            self.assertEqual([uri for uri, _ in places if uri not in (uri_of(main), library)], [], diagnostic)
            return [(r["message"], at[0] == library, self.library_line(at))
                    for r, at in zip(diagnostic["relatedInformation"], places)]

        self.assertEqual({d["message"]: notes(d) for d in diagnostics}, {
            "Event handler method 'on_focus()' is missing attribute `override`": [
                ("...  in class `Ball`, because it overrides", False, "define sprite Ball"),
                ("...  method 'on_focus()'", True, "method on_focus() /*event*/"),
                ("...  in engine class `visobj`", True, "define stobj visobj")],
            "Method 'on_focus_gain(int32)' might be an event handler": [
                ("...  in class `Ball`, because it might override", False, "define sprite Ball"),
                ("...  method 'on_focus_gain()'", True, "method on_focus_gain() /*event*/"),
                ("...  in engine class `visobj`", True, "define stobj visobj")]})

    def test_settings_switch_the_start_file(self):
        # The start file that includes the broken file, and another one without errors.
        including = project_files("analysis_broken_include")
        folder = self.project({"first.k": including["main.k"], "broken.k": including["broken.k"], "second.k": GOOD})
        first = os.path.join(folder, "first.k")
        broken = os.path.join(folder, "broken.k")
        second = os.path.join(folder, "second.k")
        server = self.open_session(folder, "first.k", client_name="Other editor")
        # A file that is not open shows its errors after the reparse, and the file list (the
        # files that parsed, the broken one with its stray line set aside) is published to a
        # client that is not Visual Studio Code.
        seen = []
        self.assertEqual(len(self.diagnostics_of(server, broken, lambda d: len(d) > 0, seen)), 1)
        files = [m["params"] for m in seen if m.get("method") == "workspace/filelistChanged"]
        self.assertEqual(files, [{"rootUri": uri_of(first), "filelist": [uri_of(broken), uri_of(first)]}])

        server.notify("workspace/didChangeConfiguration", {"settings": {"kestro": {"root": second}}})
        refresh = server.wait_for(lambda m: m.get("method") == "workspace/semanticTokens/refresh")
        self.answer(server, refresh)
        listed = server.wait_for(lambda m: m.get("method") == "workspace/filelistChanged")
        self.assertEqual(listed["params"], {"rootUri": uri_of(second), "filelist": [uri_of(second)]})
        # The errors of the old project are gone: its entry is published empty.
        self.assertEqual(self.diagnostics_of(server, broken), [])

    def test_the_platform_setting_decides_which_branch_is_analysed(self):
        # Each branch names a type that does not exist, so the error shows which one was analysed.
        folder = self.project({"main.k": "#if #win32\nQ a\n#else\nR b\n#end\n"})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k")
        windows = ("Cannot resolve type `Q`", 1)
        other = ("Cannot resolve type `R`", 3)

        def published(expected):
            diagnostics = self.diagnostics_of(server, main, lambda d: any(x["message"] == expected[0] for x in d))
            return [(d["message"], d["range"]["start"]["line"]) for d in diagnostics]

        # No setting yet: a Windows desktop, as with "win32".
        self.assertEqual(published(windows), [windows])
        # Any text not in the table, also one in other case, selects the same row; "osx" between
        # them makes each a change that is analysed again.
        for platform, expected in (("osx", other), ("linux", windows), ("osx", other), ("Win32", windows),
                                   ("android", other), ("win32", windows)):
            with self.subTest(platform):
                server.notify("workspace/didChangeConfiguration",
                              {"settings": {"kestro": {"simulate": {"platform": platform}}}})
                self.answer(server, server.wait_for(lambda m: m.get("method") == "workspace/semanticTokens/refresh"))
                self.assertEqual(published(expected), [expected])
        self.finish(server)

    def test_a_relative_start_file_resolves_against_the_workspace_folder(self):
        # Each relative start file after one in a subfolder is the one a fresh server on it
        # analyses: the file list and workspace symbols it answers, the diagnostics it publishes.
        folder = self.project({"main.k": "method top_level()\nend\n"})
        os.mkdir(os.path.join(folder, "tools"))
        with open(os.path.join(folder, "tools", "tool.k"), "w", encoding="utf-8") as f:
            f.write("method tool_only()\nend\n")

        def analysed(server, seen):
            """What the server holds once the reparse of its start file has ended."""
            query = {"query": "/^(tool_only|top_level)$"}
            symbols = server.response(server.request("workspace/symbol", query), seen)["result"]
            listed = [m["params"] for m in seen if m.get("method") == "workspace/filelistChanged"]
            published = {m["params"]["uri"]: m["params"]["diagnostics"] for m in seen
                         if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["diagnostics"]}
            return listed[-1:], sorted(symbol["name"] for symbol in symbols or []), published

        for then in ("main.k", "./main.k", ""):
            with self.subTest(then=then):
                fresh = self.open_session(folder, "main.k", root=then, client_name="Other editor")
                expected = analysed(fresh, [])
                self.finish(fresh)
                server = self.open_session(folder, "tools/tool.k", root="tools/tool.k", client_name="Other editor")
                self.assertEqual(analysed(server, [])[1], ["tool_only"])
                server.notify("workspace/didChangeConfiguration", {"settings": {"kestro": {"root": then}}})
                seen = []
                self.answer(server, server.wait_for(
                    lambda m: m.get("method") == "workspace/semanticTokens/refresh", seen))
                self.assertEqual(analysed(server, seen), expected)
                self.finish(server)

    def test_progress_begins_and_ends(self):
        folder = self.project({"main.k": GOOD})
        server = self.open_session(folder, "main.k", capabilities={"window": {"workDoneProgress": True}})
        create = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        self.assertEqual(create["params"], {"token": "parsing_1"})
        self.answer(server, create)
        kinds = []
        while not kinds or kinds[-1]["kind"] != "end":
            message = server.wait_for(lambda m: m.get("method") == "$/progress")
            self.assertEqual(message["params"]["token"], "parsing_1")
            kinds.append(message["params"]["value"])
        self.assertEqual(kinds[0]["kind"], "begin")
        self.assertEqual(kinds[0]["title"], "Parsing project")
        self.assertTrue(all(value["kind"] == "report" for value in kinds[1:-1]))
        self.assertEqual(kinds[-1], {"kind": "end", "message": "Project parsed"})

    def test_denied_progress_still_reparses(self):
        folder = self.project({"main.k": BROKEN})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities={"window": {"workDoneProgress": True}})
        create = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        server.send({"jsonrpc": "2.0", "id": create["id"], "error": {"code": -32603, "message": "no"}})
        seen = []
        self.assertEqual(len(self.diagnostics_of(server, main, lambda d: len(d) > 0, seen)), 1)
        self.assertEqual([m for m in seen if m.get("method") == "$/progress"], [])

    def symbols_of(self, server, path, seen, skip=None):
        """The names of the outline of `path`; on the way every request for a progress token but
        `skip` is answered."""
        id_ = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})

        def answering(message):
            if message.get("method") == "window/workDoneProgress/create" and message != skip:
                self.answer(server, message)
            return "method" not in message and message.get("id") == id_
        return [symbol["name"] for symbol in server.wait_for(answering, seen)["result"]]

    def test_an_unanswered_token_does_not_stop_the_analysis(self):
        folder = self.project({"main.k": GOOD})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        dropped = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        # The editor never answers this one. It opens the start file and edits it: the reparse
        # that the edit schedules waits for the lost answer only until the request's wait is over,
        # then runs without progress; the next edit's reparse asks for a token of its own.
        self.open_document(server, main, GOOD)
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 2},
                                                 "contentChanges": [{"text": GOOD + "int32 more = 2\n"}]})
        seen = []
        self.assertEqual(self.symbols_of(server, main, seen, dropped), ["count", "more"])
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(main), "version": 3},
                                                 "contentChanges": [{"text": GOOD + "int32 other = 3\n"}]})
        self.assertEqual(self.symbols_of(server, main, seen, dropped), ["count", "other"])
        progress = [m["params"] for m in seen if m.get("method") == "$/progress"]
        self.assertNotIn(dropped["params"]["token"], [p["token"] for p in progress])
        self.assertIn({"kind": "end", "message": "Project parsed"}, [p["value"] for p in progress])
        # The answer comes at last: it starts no reparse, sends no progress and shows no warning;
        # only log records come before the answer to the next request.
        self.answer(server, dropped)
        later = []
        self.assertEqual(self.symbols_of(server, main, later), ["count", "other"])
        self.assertEqual([m["method"] for m in later if m.get("method") != "window/logMessage"], [])

    def test_a_token_never_answered_delays_the_analysis_a_few_seconds_only(self):
        folder = self.project({"main.k": GOOD})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS)
        dropped = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        # Nothing else happens: the request for the outline waits until the server stops waiting
        # for the answer, and the reparse runs without progress.
        seen = []
        self.assertEqual(self.symbols_of(server, main, seen, dropped), ["count"])
        self.assertEqual([m for m in seen if m.get("method") in ("$/progress", "window/workDoneProgress/create")], [])
        self.assertIn("Requesting progress token for reparsing: no answer", log_texts(seen))
        self.assertIn(f'Not waiting any longer for progress token "{dropped["params"]["token"]}"', log_texts(seen))

    def change_until_its_reparse_event_came(self, server, path, version, text, seen):
        """Changes the open document `path` to `text` and reads on, into `seen`, until the change
        has been taken and every reparse scheduled meanwhile has had its reparse event (each
        schedule starts a timer of its own, whose event follows it) and the event's outcome came:
        a request for a token, or the reason why it asked for none."""
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": version},
                                                 "contentChanges": [{"text": text}]})
        start = len(seen)

        def settled(message):
            seen.append(message)
            log = log_texts(seen[start:])
            taken = any(line.startswith("Request textDocument/didChange processing") for line in log)
            scheduled = sum(1 for line in log if line.startswith("Reparsing project in "))
            asked = sum(1 for m in seen[start:] if m.get("method") == "window/workDoneProgress/create")
            refused = sum(1 for line in log if line.startswith("Not reparsing project now: "))
            return taken and asked + refused >= scheduled
        server.wait_for(settled)

    def test_a_change_while_the_token_is_awaited_asks_for_no_other(self):
        folder = self.project({"main.k": GOOD})
        main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", capabilities=PROGRESS, extra_args=lsp_cases.DEBUG_LOG)

        def creates(messages):
            return [m for m in messages if m.get("method") == "window/workDoneProgress/create"]

        def progress(messages):
            return [m["params"] for m in messages if m.get("method") == "$/progress"]
        late = server.wait_for(lambda m: m.get("method") == "window/workDoneProgress/create")
        # The editor answers late. Meanwhile it opens the start file and changes it, and the
        # change's reparse comes due: it waits for that answer instead of asking again.
        before = []
        self.open_document(server, main, GOOD)
        self.change_until_its_reparse_event_came(server, main, 2, GOOD + "int32 more = 2\n", before)
        self.assertEqual(creates(before), [])
        self.assertIn("Not reparsing project now: About to reparse", log_texts(before))
        self.assertNotIn("Parsing project...", log_texts(before))
        # The answer runs the reparse, under its token, over the changed text.
        self.answer(server, late)
        after = []
        self.assertEqual(self.symbols_of(server, main, after), ["count", "more"])
        self.assertEqual(creates(after), [])
        reported = progress(after)
        self.assertEqual({p["token"] for p in reported}, {late["params"]["token"]})
        self.assertEqual(reported[0]["value"]["kind"], "begin")
        self.assertEqual(reported[-1]["value"], {"kind": "end", "message": "Project parsed"})

        # The next change's token is never answered within the wait, and a change meanwhile asks
        # for no other: the end of the wait runs the reparse without progress.
        held = []
        self.change_until_its_reparse_event_came(server, main, 3, GOOD + "int32 other = 3\n", held)
        (unanswered,) = creates(held)
        self.change_until_its_reparse_event_came(server, main, 4, GOOD + "int32 third = 4\n", held)
        self.assertEqual(creates(held), [unanswered])
        bounded = []
        self.assertEqual(self.symbols_of(server, main, bounded, unanswered), ["count", "third"])
        self.assertEqual(creates(bounded) + progress(held + bounded), [])
        self.assertIn("Requesting progress token for reparsing: no answer", log_texts(bounded))
        # Its answer after the wait is ignored: no reparse, no progress, only log records come
        # before the answer to the next request.
        self.answer(server, unanswered)
        ignored = []
        self.assertEqual(self.symbols_of(server, main, ignored), ["count", "third"])
        self.assertEqual([m["method"] for m in ignored if m.get("method") != "window/logMessage"], [])
        self.assertNotIn("Parsing project...", log_texts(ignored))

    def handshake(self, folder, start, client_name, capabilities):
        """A server initialized for the client; returns it with the server's requests up to and
        including the settings question, which is answered with `start` as the start file."""
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        params = lsp_cases.initialize_params(client_name=client_name, capabilities=capabilities,
                                             rootUri=uri_of(folder))
        self.assertIn("result", server.response(server.request("initialize", params)))
        server.notify("initialized")
        requests = []

        def answering(message):
            if "method" in message and "id" in message:
                requests.append(message)
                if message["method"] == "workspace/configuration":
                    self.answer(server, message, [{"root": uri_of(os.path.join(folder, start))}])
                    return True
                self.answer(server, message)
            return False
        server.wait_for(answering)
        return server, requests

    def test_each_client_gets_the_settings_question_and_the_other_requests_it_declares(self):
        for client_name, capabilities, declared in (("Emacs", EGLOT, False), ("Neovim", NEOVIM, False),
                                                    ("Visual Studio Code", VSCODE, True)):
            with self.subTest(client_name):
                folder = self.project({"first.k": GOOD, "second.k": BROKEN})
                second = os.path.join(folder, "second.k")
                server, requests = self.handshake(folder, "first.k", client_name, capabilities)
                # The settings come by the question alone (declared or not), or after the registration.
                self.assertEqual([m["method"] for m in requests],
                                 (["client/registerCapability"] if declared else []) + ["workspace/configuration"])
                # New settings: the next analysis follows them, with a refresh only where declared.
                server.notify("workspace/didChangeConfiguration", {"settings": {"kestro": {"root": second}}})

                def published(message):
                    if "method" in message and "id" in message:
                        requests.append(message)
                        self.answer(server, message)
                    return (message.get("method") == "textDocument/publishDiagnostics"
                            and message["params"]["uri"] == uri_of(second) and message["params"]["diagnostics"])
                server.wait_for(published)
                sent = [m["method"] for m in requests]
                self.assertEqual(sent.count("client/registerCapability"), 1 if declared else 0, sent)
                # Both settings changed the start file: one refresh each.
                self.assertEqual(sent.count("workspace/semanticTokens/refresh"), 2 if declared else 0, sent)
                self.assertEqual(sent.count("workspace/configuration"), 1, sent)
                self.assertIn("window/workDoneProgress/create", sent)
                self.finish(server)

    def test_a_refused_registration_still_brings_the_settings_question(self):
        # A client that declares the registration of configuration changes but answers it with an
        # error still answers the settings question: the start file comes and is analysed.
        folder = self.project({"second.k": BROKEN})
        second = os.path.join(folder, "second.k")
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        params = lsp_cases.initialize_params(capabilities=VSCODE, rootUri=uri_of(folder))
        self.assertIn("result", server.response(server.request("initialize", params)))
        server.notify("initialized")
        registration = server.wait_for(lambda m: m.get("method") == "client/registerCapability")
        server.send({"jsonrpc": "2.0", "id": registration["id"],
                     "error": {"code": -32601, "message": "Unhandled method client/registerCapability"}})
        configuration = server.wait_for(lambda m: m.get("method") == "workspace/configuration")
        self.answer(server, configuration, [{"root": uri_of(second)}])

        def published(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"]["uri"] == uri_of(second) and message["params"]["diagnostics"])
        self.assertTrue(server.wait_for(published)["params"]["diagnostics"])

    def test_recorded_session_replays(self):
        text = '#include "lib.k"\n' + SHADOWING
        folder = self.project({"main.k": text, "lib.k": GOOD})
        main = os.path.join(folder, "main.k")
        record = os.path.join(folder, "session.log")
        server = self.open_session(folder, "main.k", extra_args=("--record", record))
        self.open_document(server, main, text)
        first = self.diagnostics_of(server, main, lambda d: len(d) > 0)
        server.response(server.request("shutdown"))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)
        self.assertEqual(os.stat(record).st_mode & 0o777, 0o600)

        with open(record, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertTrue(lines[0].startswith("v\t2\t"))
        # The texts the reparse read from disk are recorded once each (the start file's too when
        # the reparse ran before the editor sent its text).
        read = [line.split("\t")[1] for line in lines if line.startswith("^\t")]
        self.assertIn(os.path.join(folder, "lib.k"), read)
        self.assertEqual(len(read), len(set(read)), read)
        incoming = [json.loads(line.split("\t", 1)[1].encode().decode("unicode_escape"))
                    for line in lines if line.startswith(">\t")]
        outgoing = [json.loads(line.split("\t", 1)[1].encode().decode("unicode_escape"))
                    for line in lines if line.startswith("<\t")]
        # What the editor answered to each of the server's requests, by the request's method.
        asked = {json.dumps(m["id"]): m["method"] for m in outgoing if "method" in m and "id" in m}
        answers = {asked[json.dumps(m["id"])]: m.get("result") for m in incoming
                   if "method" not in m and json.dumps(m.get("id")) in asked}
        self.assertIn("workspace/configuration", answers)

        # The editor's side of the conversation, sent again to a new server (its own requests get
        # the recorded answers), gives the same diagnostics.
        replay = self.start(extra_args=("--reparsing-cooldown", "0"))
        for message in incoming:
            if "method" in message and message["method"] not in ("shutdown", "exit"):
                replay.send(message)

        def replayed(message):
            if "method" in message and "id" in message:
                self.answer(replay, message, answers.get(message["method"]))
            return (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"]["uri"] == uri_of(main) and message["params"]["diagnostics"])

        self.assertEqual(replay.wait_for(replayed)["params"]["diagnostics"], first)

if __name__ == "__main__":
    lsp_cases.main(Analysis)

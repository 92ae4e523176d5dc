"""The URIs of the answers in a project folder whose name editors spell in more than one way:
parentheses, a blank and a letter outside ASCII, which Visual Studio Code percent-encodes and
other editors write as they are. The editor opens two of the three files with its own spelling;
every URI that the server then sends (definition, references, hover links, diagnostics and their
notes, workspace symbols, code actions, the workspace edit of "applyAllCodeActions", the
highlighting notification) names an open document exactly as the editor opened it, and any other
file in the one canonical form, percent-encoded as Visual Studio Code writes file URIs. The file
list names every file in that form, and a code action's edit the document as its request does."""

import functools
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402
from lsp_workspace_commands_test import Editor  # noqa: E402

FOLDER = "a(b) c \u00e9"
# main.k and lib.k are opened, other.k stays closed. A misspelt global whose note points into
# lib.k, a class of lib.k used in main.k, globals of the closed file used in main.k, and a fix in
# each file (the closed one's inside a method body, fixed by the every-file form).
FILES = {
    "main.k": ('#include "lib.k"\n'
               '#include "other.k"\n'
               "method main()\n"
               "    int32 w = widht\n"
               "    Ball ball\n"
               "    int32 h = height\n"
               "    real64 p = pi\n"
               "end\n"),
    "lib.k": ("int32 width = 640\n"
              "define baseobj Ball\n"
              "end\n"
              "method bounce()\n"
              "    real64 q = pi\n"
              "end\n"),
    "other.k": ("int32 height = 480\n"
                "method shrink()\n"
                "    ++height\n"
                "end\n"),
}
OPENED = ("main.k", "lib.k")
# How editors spell a path in a URI: percent-encoded as Visual Studio Code does, encoded in lower
# case with the parentheses kept, or as it is.
SPELLINGS = {
    "encoded": lambda path: "file://" + urllib.parse.quote(path),
    "encoded otherwise": lambda path: "file://" + re.sub("%[0-9A-F]{2}", lambda m: m.group(0).lower(),
                                                         urllib.parse.quote(path, safe="/()")),
    "as written": lambda path: "file://" + path,
}
EDITS = {"workspace": {"applyEdit": True}}
CLIENTS = (("Visual Studio Code", {"window": {}}),
           ("Neovim", {"textDocument": {"semanticHighlightingCapabilities": {"semanticHighlighting": True}}}))


def canonical(path):
    """The server's own URI of a file that the editor has not opened: percent-encoded as Visual
    Studio Code writes file URIs, every byte but letters, digits, "-", ".", "_", "~" and "/" as
    "%HH" in upper case."""
    return "file://" + "".join(chr(b) if chr(b).isascii() and (chr(b).isalnum() or chr(b) in "-._~/")
                               else f"%{b:02X}" for b in path.encode("utf-8"))


def path_of(uri):
    return urllib.parse.unquote(urllib.parse.urlparse(uri).path)


def uris_in(value, found, key=None):
    """Every URI in a JSON value: the members that hold one, the keys of a workspace edit's
    changes, and the link targets in Markdown (without their fragment)."""
    if isinstance(value, list):
        for element in value:
            uris_in(element, found)
    elif isinstance(value, dict):
        for member, element in value.items():
            if member == "changes" and isinstance(element, dict):
                found.extend(element)
            uris_in(element, found, member)
    elif isinstance(value, str):
        if key in ("uri", "targetUri"):
            found.append(value)
        elif key == "value":
            found.extend(target.split("#")[0] for target in re.findall(r"\(<(file://[^>]*)>\)", value))


class UriSpellings(ProjectSession):

    def folder(self, files=None):
        """The project's folder, with the files written (those of FILES unless given)."""
        folder = os.path.join(self.project({}), FOLDER)
        os.mkdir(folder)
        for name, text in (FILES if files is None else files).items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        return folder

    def session(self, client_name, capabilities, spelling):
        folder = self.folder()
        server = self.open_session(folder, "main.k", client_name=client_name,
                                   capabilities={**EDITS, **capabilities})
        editor = Editor(self, server)
        spelt = {os.path.join(folder, name): SPELLINGS[spelling](os.path.join(folder, name)) for name in OPENED}
        for name in OPENED:
            editor.open(spelt[os.path.join(folder, name)], FILES[name])
        main, lib = (spelt[os.path.join(folder, name)] for name in OPENED)

        def published_anew():
            """Reads until each open document has been published, under whatever URI: the spellings
            are compared below."""
            waiting = set(spelt)

            def last(message):
                if message.get("method") == "textDocument/publishDiagnostics" and message["params"]["diagnostics"]:
                    waiting.discard(path_of(message["params"]["uri"]))
                return not waiting
            editor.until(last)

        published_anew()
        # A line typed at the end of main.k takes a reparse, which publishes both documents again
        # with both open (what went out before lib.k was opened named it as a closed file).
        since = len(editor.log)
        editor.versions[main] += 1
        editor.server.notify("textDocument/didChange", {
            "textDocument": {"uri": main, "version": editor.versions[main]},
            "contentChanges": [{"range": {"start": {"line": 8, "character": 0}, "end": {"line": 8, "character": 0}},
                                "text": "// typed\n"}]})
        published_anew()

        # The requests whose answers name files, each asked as the editor spells its document.
        ask = functools.partial(self.ask, editor)
        at = {"textDocument": {"uri": main}}
        answers = {
            "definition of a global of the closed file": ask("textDocument/definition",
                                                             {**at, "position": {"line": 5, "character": 15}}),
            "definition of a class of lib.k": ask("textDocument/definition",
                                                  {**at, "position": {"line": 4, "character": 6}}),
            "references of the class": ask("textDocument/references", {
                **at, "position": {"line": 4, "character": 6}, "context": {"includeDeclaration": True}}),
            "references of the closed file's global": ask("textDocument/references", {
                **at, "position": {"line": 5, "character": 15}, "context": {"includeDeclaration": True}}),
            "hover of the class": ask("textDocument/hover", {**at, "position": {"line": 4, "character": 6}}),
            "workspace symbols": ask("workspace/symbol", {"query": "Ball" if client_name == "Visual Studio Code"
                                                          else "'Ball"}),
            "workspace symbols of the closed file": ask("workspace/symbol", {"query": "shrink"}),
            "code actions of lib.k": ask("textDocument/codeAction", {
                "textDocument": {"uri": lib}, "range": {"start": {"line": 0, "character": 0},
                                                       "end": {"line": 6, "character": 0}},
                "context": {"diagnostics": self.published(editor, lib)}}),
        }
        editor.edits = ["false"]
        start = len(editor.log)
        self.assertIs(editor.command("applyAllCodeActions", [{"openOnly": False}])["result"], True)
        answers["the every-file fix"] = editor.edit_since(start)["params"]
        editor.settle()
        for uri in (main, lib):
            answers[f"diagnostics of {uri}"] = [m["params"] for m in editor.since(since)
                                                if m.get("method") == "textDocument/publishDiagnostics"
                                                and path_of(m["params"]["uri"]) == path_of(uri)]
        answers["highlighting"] = [m["params"] for m in editor.since(since)
                                   if m.get("method") == "textDocument/semanticHighlighting"]

        # Every URI names its file as the editor does when it has it open, else canonically.
        expected = {os.path.join(folder, name): spelt.get(os.path.join(folder, name),
                                                          canonical(os.path.join(folder, name))) for name in FILES}
        named = set()
        for what, answer in answers.items():
            found = []
            uris_in(answer, found)
            ours = [uri for uri in found if FOLDER in urllib.parse.unquote(uri)]
            if what != "highlighting" or "semanticHighlightingCapabilities" in capabilities.get("textDocument", {}):
                self.assertTrue(ours, f"{what} names no file of the project: {answer!r}")
            for uri in ours:
                path = path_of(uri)
                self.assertEqual(uri, expected[path], what)
                named.add(os.path.basename(path))
        self.assertEqual(named, set(FILES), "the answers name every file")
        # The file list names every project file in the canonical form, open or not.
        if client_name != "Visual Studio Code":
            lists = [m["params"] for m in editor.log if m.get("method") == "workspace/filelistChanged"]
            self.assertTrue(lists, "no file list was sent")
            self.assertEqual(lists[-1]["rootUri"], canonical(os.path.join(folder, "main.k")))
            self.assertEqual(sorted(lists[-1]["filelist"]), sorted(canonical(os.path.join(folder, name))
                                                                   for name in FILES))
        # Every message since names the open documents the same way.
        for message in editor.since(since):
            found = []
            uris_in(message.get("params"), found)
            for uri in found:
                path = path_of(uri)
                if path in spelt:
                    self.assertEqual(uri, spelt[path], message.get("method"))
        self.finish(server)

    def ask(self, editor, method, params):
        id_ = editor.server.request(method, params)
        response = editor.until(lambda m: "method" not in m and m.get("id") == id_)
        self.assertIn("result", response, method)
        return response["result"]

    def published(self, editor, uri):
        last = [m["params"]["diagnostics"] for m in editor.log
                if m.get("method") == "textDocument/publishDiagnostics" and path_of(m["params"]["uri"]) == path_of(uri)]
        self.assertTrue(last and last[-1], f"no diagnostics published for {uri}")
        return last[-1]

    def test_a_code_action_names_the_document_as_its_request_does(self):
        folder = self.folder()
        lib = os.path.join(folder, "lib.k")
        server = self.open_session(folder, "main.k", capabilities=EDITS)
        editor = Editor(self, server)
        opened = SPELLINGS["encoded"](lib)
        editor.open(opened, FILES["lib.k"])
        editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == opened and m["params"]["diagnostics"])
        diagnostics = self.published(editor, opened)
        # The edit answers its request: keyed by the request's URI text unchanged, however the
        # document was opened.
        for uri in [spell(lib) for spell in SPELLINGS.values()] + ["file://localhost" + urllib.parse.quote(lib)]:
            actions = self.ask(editor, "textDocument/codeAction", {
                "textDocument": {"uri": uri}, "range": {"start": {"line": 0, "character": 0},
                                                       "end": {"line": 6, "character": 0}},
                "context": {"diagnostics": diagnostics}})
            self.assertTrue(actions, uri)
            for action in actions:
                self.assertEqual(list(action["edit"]["changes"]), [uri], action)
        self.finish(server)

    def test_a_file_open_under_two_spellings_is_published_under_each(self):
        """Some editors (and hostile sessions) open one file under two spellings of its URI: two
        documents to the editor, each of which gets the file's diagnostics and highlighting; the
        file stays open until the last spelling closes."""
        folder = self.folder()
        path = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", client_name="Neovim", capabilities=CLIENTS[1][1])
        editor = Editor(self, server)
        first, second = (SPELLINGS[spelling](path) for spelling in ("encoded otherwise", "as written"))
        self.assertNotIn(canonical(path), (first, second))
        editor.open(first, FILES["main.k"])
        editor.open(second, FILES["main.k"])

        def settled(uri, change=None):
            """The messages until the answer to a document request under `uri`, which comes after
            the publications of the reparse (or in-place edit) that the change before it asks for,
            and the first lines of the document's symbols in that answer."""
            start = len(editor.log)
            if change is not None:
                editor.versions[uri] += 1
                editor.texts[uri] = change
                editor.server.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri, "version": editor.versions[uri]}, "contentChanges": [{"text": change}]})
            symbols = self.ask(editor, "textDocument/documentSymbol", {"textDocument": {"uri": uri}})
            return editor.since(start), {symbol["range"]["start"]["line"] for symbol in symbols}

        def published(messages, method="textDocument/publishDiagnostics"):
            """URI to the last publication's diagnostics (or highlighting lines) among `messages`."""
            last = {}
            for message in messages:
                if message.get("method") == method:
                    params = message["params"]
                    uri = params["uri"] if "uri" in params else params["textDocument"]["uri"]
                    last[uri] = params.get("diagnostics", params.get("lines"))
            return last

        def messages_of(diagnostics):
            return sorted(diagnostic["message"] for diagnostic in diagnostics)

        # Typed under either spelling, the file's analysis goes out under both.
        for uri, line in ((first, "int32 typed = nowhere\n"), (second, "int32 typed = elsewhere\n")):
            with self.subTest(typed_under=uri):
                seen, _ = settled(uri, FILES["main.k"] + line)
                diagnostics = published(seen)
                self.assertIn(first, diagnostics)
                self.assertIn(second, diagnostics)
                self.assertEqual(diagnostics[first], diagnostics[second])
                self.assertTrue(any(line.split()[-1] in text for text in messages_of(diagnostics[first])),
                                diagnostics[first])
                lines = published(seen, "textDocument/semanticHighlighting")
                self.assertEqual(set(lines), {first, second})
                self.assertEqual(lines[first], lines[second])
        shown = messages_of(diagnostics[first])

        # One spelling closed: the other keeps the file open, its text and its publications.
        start = len(editor.log)
        editor.server.notify("textDocument/didClose", {"textDocument": {"uri": first}})
        _, symbols = settled(second, FILES["main.k"] + "int32 typed = nowhere\n")
        typed = FILES["main.k"].count("\n")
        self.assertIn(typed, symbols)
        diagnostics = published(editor.since(start))
        # The closed one's diagnostics are cleared: the editor shows them no more.
        self.assertEqual(set(diagnostics) & {first, second, canonical(path)}, {first, second})
        self.assertEqual(diagnostics[first], [])
        self.assertNotEqual(messages_of(diagnostics[second]), shown)
        self.assertTrue(any("nowhere" in text for text in messages_of(diagnostics[second])))

        # The last closed: the file counts as closed, its text is the disk's again (reparsed, as it
        # differed) and its errors go out under the canonical URI alone.
        start = len(editor.log)
        editor.server.notify("textDocument/didClose", {"textDocument": {"uri": second}})
        _, symbols = settled(canonical(path))
        self.assertNotIn(typed, symbols)
        diagnostics = published(editor.since(start))
        self.assertEqual(set(diagnostics) & {first, second, canonical(path)}, {second, canonical(path)})
        self.assertEqual(diagnostics[second], [])
        self.assertFalse(any("nowhere" in text for text in messages_of(diagnostics[canonical(path)])))
        self.finish(server)

    def test_each_spelling_is_answered_from_its_own_text(self):
        """The two spellings of a file are two documents of the editor, each with its own text: the
        server answers from the text of the last change under either, a change under one applies
        to that one's text, and once one closes, the other's text is the file's again."""
        folder = self.folder()
        path = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", client_name="Neovim", capabilities=CLIENTS[1][1])
        editor = Editor(self, server)
        first, second = (SPELLINGS[spelling](path) for spelling in ("encoded otherwise", "as written"))
        editor.open(first, FILES["main.k"])
        editor.open(second, FILES["main.k"])
        end = FILES["main.k"].count("\n")

        def after(uri, change):
            """The change under `uri`, then the messages until the answer of a request under it,
            which comes after what the change brings: URI to its last published messages."""
            start = len(editor.log)
            editor.versions[uri] += 1
            editor.server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": editor.versions[uri]}, "contentChanges": [change]})
            return last_published(start, uri)

        def last_published(start, uri):
            id_ = editor.server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
            editor.until(lambda m: "method" not in m and m.get("id") == id_)
            last = {}
            for message in editor.since(start):
                if message.get("method") == "textDocument/publishDiagnostics":
                    last[message["params"]["uri"]] = sorted(d["message"] for d in message["params"]["diagnostics"])
            return last

        def mentions(messages, name):
            return any(name in message for message in messages)

        shown = after(first, {"text": FILES["main.k"] + "int32 typed = nowhere\n"})
        self.assertTrue(mentions(shown[first], "nowhere") and mentions(shown[second], "nowhere"), shown)
        # A range under the other spelling names a place of its own text, which has no typed line.
        shown = after(second, {"range": {"start": {"line": end, "character": 0}, "end": {"line": end, "character": 0}},
                               "text": "int32 other = elsewhere\n"})
        for uri in (first, second):
            self.assertTrue(mentions(shown[uri], "elsewhere"), shown)
            self.assertFalse(mentions(shown[uri], "nowhere"), shown)
        # Closed, the spelling that changed last leaves the other one's text: the file's now.
        start = len(editor.log)
        editor.server.notify("textDocument/didClose", {"textDocument": {"uri": second}})
        shown = last_published(start, first)
        self.assertEqual(shown[second], [])
        self.assertTrue(mentions(shown[first], "nowhere"), shown)
        self.assertFalse(mentions(shown[first], "elsewhere"), shown)
        self.finish(server)

    def test_a_closed_document_shows_what_a_fresh_server_shows_of_it(self):
        """Closed unchanged, a document shows what the project's analysis shows of a file that is
        not open: its errors, but none of its method bodies, which only an open document has
        resolved; the spelling it was open under shows nothing any more."""
        files = {"main.k": '#include "lib.k"\nmethod main()\n    int32 w = width\nend\n',
                 "lib.k": ("int32 width = 640\n"
                           "int32 wide = nowhere\n"
                           "method bounce()\n"
                           "    int32 q = elsewhere\n"
                           "end\n")}
        folder = self.folder(files)
        main, lib = (os.path.join(folder, name) for name in ("main.k", "lib.k"))
        spelt = SPELLINGS["as written"](lib)
        self.assertNotEqual(spelt, canonical(lib))

        def publications(server, opened):
            """An editor of the session with main.k open and lib.k under the spellings `opened`,
            once the project is analysed and published."""
            editor = Editor(self, server)
            editor.open(SPELLINGS["as written"](main), files["main.k"])
            for uri in opened:
                editor.open(uri, files["lib.k"])
            if opened:
                editor.until(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                             and m["params"]["uri"] == opened[0])
            # Answered once the analysis it waits for has published everything.
            self.ask(editor, "textDocument/documentSymbol", {"textDocument": {"uri": SPELLINGS["as written"](main)}})
            return editor

        def of_lib(editor, start=0):
            last = {}
            for message in editor.log[start:]:
                if message.get("method") == "textDocument/publishDiagnostics" and path_of(message["params"]["uri"]) == lib:
                    last[message["params"]["uri"]] = message["params"]["diagnostics"]
            return last

        fresh = publications(self.open_session(folder, "main.k"), [])
        expected = of_lib(fresh)[canonical(lib)]
        self.assertEqual([d["message"] for d in expected], ["Cannot find variable 'nowhere'"])

        editor = publications(self.open_session(folder, "main.k"), [spelt])
        open_state = of_lib(editor)[spelt]
        self.assertTrue(any("elsewhere" in d["message"] for d in open_state), open_state)
        start = len(editor.log)
        editor.server.notify("textDocument/didClose", {"textDocument": {"uri": spelt}})
        self.ask(editor, "textDocument/documentSymbol", {"textDocument": {"uri": SPELLINGS["as written"](main)}})
        closed = of_lib(editor, start)
        self.assertEqual(closed, {spelt: [], canonical(lib): expected})

    def test_every_answer_names_open_documents_as_the_editor_opened_them(self):
        for client_name, capabilities in CLIENTS:
            for spelling in SPELLINGS:
                with self.subTest(client=client_name, spelling=spelling):
                    self.session(client_name, capabilities, spelling)


if __name__ == "__main__":
    lsp_cases.main(UriSpellings)

"""Tiny broken and empty documents, each typed into the open start file of a small project and
asked for by every document request, by the formatting of each line, by the code actions of its
diagnostics, and at every position (and one past each line's end and the last line) by every
request at a position. One editor of each client kind serves the whole table: Visual Studio Code,
which gets every range in lines and characters, and another editor, which gets the offset form for
hovers and definition origins and asks for the highlighting notification. Both declare semantic
tokens without multi-line support, as Visual Studio Code, Neovim and eglot do. Beyond the meta
model (every number within the protocol's uinteger and integer), every range's end is not before
its start and lies in the document, no folding range ends before its start or past the last line,
and every semantic token and highlighting piece lies inside its line, never over its line break."""

import base64
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import OFFSET_FORM_LINE  # noqa: E402
from lsp_project import ProjectSession, project_files, uri_of  # noqa: E402

FILES = project_files("tiny_documents")

# (name, text): each a document an editor may hold while the user types.
DOCUMENTS = (
    ("empty", ""),
    ("a lone line break", "\n"),
    ("blank lines and blanks", "  \n\n\t\n   "),
    ("a lone case", "case 1"),
    ("a lone case and a line break", "case 1\n"),
    ("branches outside their statement", "if x\ncase 1\nelse\nend\n"),
    ("cases without a switch's end", "switch x\ncase 1\ncase 2\n"),
    ("a lone else", "else"),
    ("else and elseif alone", "else\nelseif y\ncase\n"),
    ("#else alone", "#else\n"),
    ("an #if without #end", "#if false\nint32 a = 1\n"),
    ("an inactive and an active branch", "#if false\nint32 a = 1\n#else\nint32 b = 2\n#end\n"),
    ("an active and an inactive branch", "#if true\nx = 1\n#else\ny = 2\nz = 3\n#end\n"),
    ("an inactive line continuation", "#if false\nx = 1 \\\n    + 2\n#end\n"),
    ("an inactive branch in CRLF", "#if false\r\nx = 1\r\n#else\r\ny = 2\r\n#end\r\n"),
    ("an unfinished define", "define stobj Player\n    property int32 lives\n"),
    ("a lone define", "define"),
    ("an unfinished method", "method m(int32 a,\n"),
    ("a method without end", "method m()\n    if a\n"),
    ("a lone end", "end"),
    ("a lone end and a line break", "end\n"),
    ("ends without statements", "end\nend\nend\n"),
    ("a lone loop", "loop\n"),
    ("a lone scope", "scope\n"),
    ("an unterminated string", 'string s = "abc'),
    ("an unterminated string over lines", "string s = 'abc\ndef\n"),
    ("an unterminated block comment", "/* a\nb"),
    ("an unterminated character literal", "int32 q = 'a"),
    ("an escape at the end of a string", 's = "a\\'),
    ("numbers being typed", "x = 0x\ny = 1e-\nz = 012"),
    ("a lone #", "#"),
    ("a character that starts no token", "x = 1 \u00e9 + 2\n"),
    ("lexical faults before a block comment left open", "x = 0b\n\"\\q\"\n/* a\n"),
    ("a block comment after code", "x = 1 /* a\nb\nc */ y\n"),
    ("CRLF lines", "int32 a = 1\r\n\r\nif a\r\n    a = 2\r\nend\r\n"),
    ("characters outside the basic plane",
     "string s = \"\U0001F600\u00e9\"\n// \U0001F3B5 notes\n/* \U0001F600\nx */\n"),
    ("a lone #include", "#include"),
    ("includes of a missing file", '#include "lib.k"\n#include "missing.k"\n'),
    ("a line continuation", "int32 x = 1 \\\n    + 2\n"),
    ("an unfinished list", "list[int32] v = [1,\n2"),
    ("lone CR", "x = 1\ry = 2\r\n/* a\rb */\n"),
)

# The inactive code of some documents: per line, the characters its disabled tokens cover, which
# end where the line's text ends.
DISABLED = {
    "an inactive and an active branch": {1: (0, 11)},
    "an active and an inactive branch": {3: (0, 5), 4: (0, 5)},
    "an inactive line continuation": {1: (0, 7), 2: (0, 7)},
    "an inactive branch in CRLF": {1: (0, 5)},
}
DISABLED_TYPE = lsp_cases.TOKEN_TYPES.index("disabled")

PROGRESS = {"window": {"workDoneProgress": True}}
# As Visual Studio Code, Neovim and eglot declare semantic tokens.
SEMANTIC_TOKENS = {"requests": {"full": True}, "tokenTypes": lsp_cases.TOKEN_TYPES,
                   "tokenModifiers": lsp_cases.TOKEN_MODIFIERS, "formats": ["relative"],
                   "multilineTokenSupport": False, "overlappingTokenSupport": False}
CLIENTS = (
    ("Visual Studio Code", {**PROGRESS, "textDocument": {"semanticTokens": SEMANTIC_TOKENS}}),
    ("Neovim", {**PROGRESS, "textDocument": {"semanticTokens": SEMANTIC_TOKENS,
                                             "semanticHighlightingCapabilities": {"semanticHighlighting": True}}}),
)
UINTEGER_MAX = 2**31 - 1
FORMATTING = {"tabSize": 4, "insertSpaces": True}
POSITION_REQUESTS = (
    ("textDocument/hover", {}),
    ("textDocument/definition", {}),
    ("textDocument/references", {"context": {"includeDeclaration": True}}),
    ("textDocument/documentHighlight", {}),
    ("textDocument/completion", {}),
)


def utf16_length(text):
    return sum(2 if ord(char) > 0xFFFF else 1 for char in text)


def line_lengths(text):
    """The length in UTF-16 units of each line as the editor counts them, line breaks left out."""
    return [utf16_length(line) for line in re.split("\r\n|\r|\n", text)]


def decode_tokens(data):
    """The absolute (line, character, length) of each entry of the relative form."""
    entries, line, character = [], 0, 0
    for i in range(0, len(data), 5):
        delta_line, delta_start, length = data[i:i + 3]
        line += delta_line
        character = character + delta_start if delta_line == 0 else delta_start
        entries.append((line, character, length))
    return entries


def is_range(value):
    return (isinstance(value, dict) and isinstance(value.get("start"), dict) and isinstance(value.get("end"), dict)
            and "line" in value["start"] and "character" in value["end"])


class Document:
    """A text the editor holds and what the checks need of it."""

    def __init__(self, uri, text):
        self.uri = uri
        self.lengths = line_lengths(text)

    def position_problems(self, position, path):
        line, character = position["line"], position["character"]
        if line >= len(self.lengths):
            return [f"{path}: line {line} past the document's {len(self.lengths)} lines"]
        if character > self.lengths[line]:
            return [f"{path}: character {character} past the end of line {line} ({self.lengths[line]})"]
        return []

    def range_problems(self, range_, path, own=True):
        start, end = range_["start"], range_["end"]
        if start["line"] == OFFSET_FORM_LINE and end["line"] == OFFSET_FORM_LINE:
            # The offset form (where the meta model admits it): characters are offsets.
            return [] if start["character"] <= end["character"] else [f"{path}: offset range ends before its start"]
        problems = []
        if (end["line"], end["character"]) < (start["line"], start["character"]):
            problems.append(f"{path}: range ends before its start")
        if own:
            problems += self.position_problems(start, path + ".start") + self.position_problems(end, path + ".end")
        return problems

    def problems(self, value, path="$", own=True):
        """The problems of every range in a JSON value; `own`: its ranges are of this document
        (a location in another file keeps only the order of its ends)."""
        if isinstance(value, list):
            return [p for i, element in enumerate(value) for p in self.problems(element, f"{path}[{i}]", own)]
        if not isinstance(value, dict):
            return []
        if is_range(value):
            return self.range_problems(value, path, own)
        target = value.get("uri", value.get("targetUri"))
        problems = []
        for key, element in value.items():
            in_own = own if target is None or key == "originSelectionRange" else target == self.uri
            if key == "changes" and isinstance(element, dict):
                for uri, edits in element.items():
                    problems += self.problems(edits, f"{path}.changes[{uri}]", uri == self.uri)
            else:
                problems += self.problems(element, f"{path}.{key}", in_own)
        return problems

    def folding_problems(self, ranges):
        last = len(self.lengths) - 1
        return [f"folding {r}: ends before its start or past line {last}" for r in ranges
                if not r["startLine"] <= r["endLine"] <= last]

    def piece_problems(self, what, line, character, length):
        if line >= len(self.lengths):
            return [f"{what} at line {line} past the document"]
        if character + length > self.lengths[line]:
            return [f"{what} {line}:{character}+{length} runs over the end of its line ({self.lengths[line]})"]
        return []

    def token_problems(self, data):
        problems = [] if len(data) % 5 == 0 else ["semantic tokens: not five numbers per entry"]
        for line, character, length in decode_tokens(data):
            problems += self.piece_problems("semantic token", line, character, length)
        return problems

    def highlighting_problems(self, lines):
        problems = []
        for entry in lines:
            pieces = base64.b64decode(entry["semanticHighlightingTokens"])
            if len(pieces) % 8 != 0:
                problems.append(f"highlighting line {entry['line']}: not 8 bytes per piece")
            for at in range(0, len(pieces) - len(pieces) % 8, 8):
                character, length, _ = struct.unpack(">IHH", pieces[at:at + 8])
                problems += self.piece_problems("highlighting piece", entry["line"], character, length)
        return problems


class TinyDocuments(ProjectSession):

    def pump(self, server, predicate, seen):
        """Waits for a message; the server's requests on the way (progress tokens) are granted."""
        def answering(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return predicate(message)
        return server.wait_for(answering, seen)

    def wait_parsed(self, server, seen):
        self.pump(server, lambda m: m.get("method") == "$/progress" and m["params"]["value"]["kind"] == "end"
                  and m["params"]["value"].get("message") == "Project parsed", seen)

    def ask(self, server, method, params, seen):
        request = server.request(method, params)
        response = self.pump(server, lambda m: "method" not in m and m.get("id") == request, seen)
        self.assertIn("result", response, f"{method} {params}")
        return response["result"]

    def check_document(self, server, document, seen):
        """Every answer for the document the editor now holds; returns the problems found."""
        uri = document.uri
        problems = []
        notes = []  # the messages that came before the answers
        for message in seen:
            params = message.get("params", {})
            if message.get("method") == "textDocument/publishDiagnostics" and params["uri"] == uri:
                problems += document.problems(params["diagnostics"], "diagnostics")
                notes.append(params["diagnostics"])
            elif message.get("method") == "textDocument/semanticHighlighting" and params["textDocument"]["uri"] == uri:
                problems += document.highlighting_problems(params["lines"])
        diagnostics = notes[-1] if notes else []
        own = {"textDocument": {"uri": uri}}
        later = []
        problems += document.token_problems(self.ask(server, "textDocument/semanticTokens/full", own, later)["data"])
        problems += document.problems(self.ask(server, "textDocument/documentSymbol", own, later), "symbols")
        problems += document.folding_problems(self.ask(server, "textDocument/foldingRange", own, later))
        problems += document.problems(
            self.ask(server, "textDocument/formatting", {**own, "options": FORMATTING}, later), "formatting")
        lengths = document.lengths
        last = len(lengths) - 1
        whole = {"start": {"line": 0, "character": 0}, "end": {"line": last, "character": lengths[last]}}
        for line, length in enumerate(lengths):
            each = {"start": {"line": line, "character": 0}, "end": {"line": line, "character": length}}
            problems += document.problems(self.ask(server, "textDocument/rangeFormatting",
                                                   {**own, "range": each, "options": FORMATTING}, later),
                                          f"range formatting of line {line}")
        problems += document.problems(self.ask(server, "textDocument/codeAction",
                                               {**own, "range": whole, "context": {"diagnostics": diagnostics}},
                                               later), "code actions")
        # Every place in the text, one past each line's end and past the last line, and the
        # largest numbers a position holds.
        places = [(line, character) for line in range(len(lengths) + 1)
                  for character in range((lengths[line] if line < len(lengths) else 0) + 2)]
        places += [(0, UINTEGER_MAX), (last, UINTEGER_MAX), (UINTEGER_MAX, 0), (UINTEGER_MAX, UINTEGER_MAX)]
        for line, character in places:
            at = {**own, "position": {"line": line, "character": character}}
            for method, extra in POSITION_REQUESTS:
                problems += document.problems(self.ask(server, method, {**at, **extra}, later),
                                              f"{method} at {line}:{character}")
        return problems

    def disabled_spans(self, server, path):
        """Per line, the first and the end character of the disabled tokens of the document."""
        data = self.ask(server, "textDocument/semanticTokens/full", {"textDocument": {"uri": uri_of(path)}}, [])["data"]
        spans = {}
        for (line, character, length), type_ in zip(decode_tokens(data), data[3::5]):
            if type_ == DISABLED_TYPE:
                first, end = spans.get(line, (character, character + length))
                spans[line] = (min(first, character), max(end, character + length))
        return spans

    def test_every_answer_for_every_tiny_document_stays_inside_it(self):
        for client_name, capabilities in CLIENTS:
            with self.subTest(client_name):
                folder = self.project(FILES)
                main = os.path.join(folder, "main.k")
                server = self.open_session(folder, "main.k", capabilities=capabilities, client_name=client_name)
                self.open_document(server, main, FILES["main.k"])
                self.wait_parsed(server, [])
                version = 1
                highlighted = 0
                found = []
                for name, text in DOCUMENTS:
                    version += 1
                    server.notify("textDocument/didChange", {
                        "textDocument": {"uri": uri_of(main), "version": version}, "contentChanges": [{"text": text}]})
                    # A request waits for the reparse the change asks for, if any (a change of
                    # lines of blanks alone takes none): the document's notifications come first.
                    seen = []
                    self.ask(server, "textDocument/documentSymbol", {"textDocument": {"uri": uri_of(main)}}, seen)
                    highlighted += any(m.get("method") == "textDocument/semanticHighlighting" for m in seen)
                    found += [f"{name} {text!r}: {problem}"
                              for problem in self.check_document(server, Document(uri_of(main), text), seen)]
                    if name in DISABLED:
                        self.assertEqual(self.disabled_spans(server, main), DISABLED[name], f"{client_name}, {name}")
                self.assertEqual(found, [], client_name)
                # The editor that asked for the highlighting notification got it for every text.
                self.assertEqual(highlighted, len(DOCUMENTS) if "semanticHighlightingCapabilities"
                                 in capabilities["textDocument"] else 0)
                self.finish(server)


if __name__ == "__main__":
    lsp_cases.main(TinyDocuments)

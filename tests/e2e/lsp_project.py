"""Sessions on a small project in a temporary folder: the files written, the server started and
taken through "initialize", "initialized" and the settings handshake that names the start file,
documents opened, and their diagnostics awaited."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402


# The projects of the sessions, a folder each with "main.k" as its start file. A test of the server
# keeps every diagnostic of the same folders as golden text, so the texts live there alone.
PROJECTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "lsp", "projects")


# What a client declares of the settings requests as Visual Studio Code does: the registration of
# configuration changes, the question for the settings and the refresh of semantic tokens. The
# server sends each of these requests only to a client that declares it.
SETTINGS_CAPABILITIES = {"workspace": {"configuration": True, "didChangeConfiguration": {"dynamicRegistration": True},
                                       "semanticTokens": {"refreshSupport": True}}}


def uri_of(path):
    return "file://" + path


def with_capabilities(base, extra):
    """The capabilities `base` with those of `extra` added, objects merged member by member."""
    merged = dict(base)
    for key, value in extra.items():
        both = isinstance(value, dict) and isinstance(merged.get(key), dict)
        merged[key] = with_capabilities(merged[key], value) if both else value
    return merged


def project_files(name):
    """The files of the project `name`: file name to text, as stored."""
    folder = os.path.join(PROJECTS, name)
    files = {}
    for entry in sorted(os.listdir(folder)):
        with open(os.path.join(folder, entry), encoding="utf-8", newline="") as f:
            files[entry] = f.read()
    return files


def project_text(name, file="main.k"):
    """The text of one file of the project `name`."""
    return project_files(name)[file]


class ProjectSession(lsp_cases.Session):
    """The common steps of a session on a project on disk."""

    def project(self, files):
        folder = tempfile.mkdtemp(prefix="kestro_e2e_")
        self.addCleanup(shutil.rmtree, folder, True)
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        return folder

    def answer(self, server, request, result=None):
        server.send({"jsonrpc": "2.0", "id": request["id"], "result": result})

    def open_session(self, folder, start, cooldown=0, capabilities=None, client_name="Visual Studio Code",
                     extra_args=(), root=None, seen=None, environment=None):
        """Starts a server (with the variables of `environment` added to its own), initializes it
        for a client that declares the settings requests and `capabilities`, and answers the
        settings handshake with `start` as the start file (the "root" setting is its URI unless
        `root` gives the value). Returns the server; the result of "initialize" is kept in
        `initialize_result`, the other messages read on the way go to `seen`."""
        server = self.start(extra_args=("--reparsing-cooldown", str(cooldown), *extra_args), environment=environment)
        params = lsp_cases.initialize_params(client_name=client_name,
                                             capabilities=with_capabilities(SETTINGS_CAPABILITIES, capabilities or {}),
                                             rootUri=uri_of(folder))
        response = server.response(server.request("initialize", params))
        self.assertIn("result", response)
        self.initialize_result = response["result"]
        server.notify("initialized")
        registration = server.wait_for(lambda m: m.get("method") == "client/registerCapability", seen)
        self.assertEqual(registration["params"], {"registrations": [{
            "id": "workspace/didChangeConfiguration", "method": "workspace/didChangeConfiguration",
            "registerOptions": {"section": "kestro"}}]})
        self.answer(server, registration)
        configuration = server.wait_for(lambda m: m.get("method") == "workspace/configuration", seen)
        self.assertEqual(configuration["params"], {"items": [{"section": "kestro"}]})
        self.answer(server, configuration, [{"root": uri_of(os.path.join(folder, start)) if root is None else root}])
        return server

    def open_document(self, server, path, text):
        server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri_of(path), "languageId": "kestro", "version": 1, "text": text}})

    def granting(self, server, predicate, seen=None):
        """Waits for a message on which `predicate` holds; the server's requests on the way
        (progress tokens) are granted."""
        def answering(message):
            if "method" in message and "id" in message:
                self.answer(server, message)
            return predicate(message)
        return server.wait_for(answering, seen)

    def change_and_reparse(self, server, path, version, text):
        """The open document `path` becomes `text` at `version`, sent whole; waits until what the
        change causes has happened (a document request after it waits for the reparse it asks for,
        and is answered after its publications; a change of blank lines alone is taken in place,
        published at once) and gives the messages on the way."""
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(path), "version": version}, "contentChanges": [{"text": text}]})
        seen = []
        request = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})
        self.granting(server, lambda m: "method" not in m and m.get("id") == request, seen)
        return seen

    def result_of(self, server, method, path, params=None):
        """The result of a request about the document `path` (asserted to be no error)."""
        request = server.request(method, {"textDocument": {"uri": uri_of(path)}, **(params or {})})
        response = self.granting(server, lambda m: "method" not in m and m.get("id") == request)
        self.assertIn("result", response, method)
        return response["result"]

    def diagnostics_of(self, server, path, predicate=lambda diagnostics: True, seen=None):
        message = server.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                                  and m["params"]["uri"] == uri_of(path)
                                  and predicate(m["params"]["diagnostics"]), seen)
        return message["params"]["diagnostics"]

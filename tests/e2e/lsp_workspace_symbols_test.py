"""Workspace symbols as editors ask for them over stdio: a request sent right after "initialized"
finds the library's classes; over a project the query language of each client (a subsequence,
a literal, a wildcard, a regular expression), the "filter" bits, null for an empty query and for
no match, and a regular expression that does not compile, answered null with one warning. Every
answer is checked against the protocol's meta model."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import SETTINGS_CAPABILITIES, ProjectSession, project_files, uri_of  # noqa: E402

# A class with a property, a method and a constant, and a global method, all named with one prefix
# written in several cases.
FILES = project_files("workspace_symbols_main")
MAIN = FILES["main.k"]


class WorkspaceSymbols(ProjectSession):

    def symbols(self, server, query, **extra):
        response = server.response(server.request("workspace/symbol", {"query": query, **extra}))
        self.assertIn("result", response, query)
        return response["result"]

    def names(self, server, query, path=None, **extra):
        """(kind, name) of the answer, only those in `path` when given; None for null."""
        result = self.symbols(server, query, **extra)
        if result is None:
            return None
        return [(s["kind"], s["name"]) for s in result if path is None or s["location"]["uri"] == uri_of(path)]

    def test_a_request_right_after_initialized_sees_the_library(self):
        folder = self.project(FILES)
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        self.assertIn("result", self.initialize(server, client_name="Neovim", capabilities=SETTINGS_CAPABILITIES,
                                                rootUri=uri_of(folder)))
        server.notify("initialized")
        # Sent before the settings handshake, when nothing has asked for an analysis yet: the
        # request asks for one and is answered from the library. Should the analysis of the start
        # file be scheduled before that one has ended, the request is answered -32801 and the
        # editor asks again.
        early = server.request("workspace/symbol", {"query": "/^visobj$"})
        # Its answer may come while the handshake goes on: keep what is read meanwhile.
        seen = []
        self.answer(server, server.wait_for(lambda m: m.get("method") == "client/registerCapability", seen))
        configuration = server.wait_for(lambda m: m.get("method") == "workspace/configuration", seen)
        self.answer(server, configuration, [{"root": uri_of(os.path.join(folder, "main.k"))}])
        answered = [m for m in seen if "method" not in m and m.get("id") == early]
        response = answered[0] if answered else server.response(early)
        if "error" in response:
            self.assertEqual(response["error"], lsp_cases.CONTENT_MODIFIED)
            result = self.symbols(server, "/^visobj$")
        else:
            result = response["result"]
        # The library's items in their places in the standard library text.
        self.assertEqual([(s["name"], s["kind"], s["containerName"]) for s in result], [("visobj", 5, "")])
        self.assertTrue(result[0]["location"]["uri"].endswith("/stdlib.k"), result[0])
        # Asked after the settings, a request waits for the start file's analysis and finds the
        # project's items too.
        self.assertEqual(self.names(server, "/^Wmb_Manager$"), [(5, "Wmb_Manager")])

    def test_without_a_start_file_or_document_a_request_is_answered(self):
        # Settings without a start file and no document open: no analysis would ever run, so the
        # first request that needs one asks for it instead of waiting for ever.
        server = self.start(extra_args=("--reparsing-cooldown", "0"))
        self.assertIn("result", self.initialize(server, client_name="Neovim", capabilities=SETTINGS_CAPABILITIES))
        server.notify("initialized")
        self.answer(server, server.wait_for(lambda m: m.get("method") == "client/registerCapability"))
        configuration = server.wait_for(lambda m: m.get("method") == "workspace/configuration")
        self.answer(server, configuration, [{}])
        result = self.symbols(server, "/^visobj$")
        self.assertEqual([(s["name"], s["kind"]) for s in result], [("visobj", 5)])
        # The next request finds the analysis done and is answered at once.
        self.assertEqual([s["name"] for s in self.symbols(server, "/^stobj$")], ["stobj"])

    def open_project(self, client_name):
        folder = self.project(FILES)
        self.main = os.path.join(folder, "main.k")
        server = self.open_session(folder, "main.k", client_name=client_name)
        self.open_document(server, self.main, MAIN)
        self.diagnostics_of(server, self.main)
        return server

    def test_the_query_language_of_other_clients(self):
        server = self.open_project("Neovim")
        # 'W.*m.*M.*::.*s.*t': the property through its qualified name; the method is searched by
        # its name and signature only.
        self.assertEqual(self.names(server, "WmM.st", self.main), [(7, "wmb_state")])
        state = self.symbols(server, "WmM.st")[0]
        self.assertEqual(state["containerName"], "int32 Wmb_Manager::wmb_state")
        self.assertEqual(state["location"]["range"], {"start": {"line": 1, "character": 4},
                                                      "end": {"line": 1, "character": 12}})
        self.assertEqual(self.names(server, "'Wmb_Manager::wmb_s'"), [(7, "wmb_state")])
        self.assertEqual(self.names(server, "wmb_get*Size"), [(12, "wmb_getWindowSize")])
        self.assertEqual(self.names(server, "/^wmb_st"), [(6, "wmb_start"), (7, "wmb_state")])
        self.assertEqual(self.names(server, "/[Ww][Mm][Bb]", filter=64), [(6, "wmb_start")])
        self.assertEqual(self.names(server, "/[Ww][Mm][Bb]", filter=16384 | 32),
                         [(5, "Wmb_Manager"), (14, "WMB_MAX")])
        for query in ("", "/^wmb_nothing$", "wmb_STATE"):
            self.assertIsNone(self.symbols(server, query), query)

        # A regular expression that does not compile: null, and one warning however many names
        # the library holds.
        self.assertIsNone(self.symbols(server, "/(wmb"))
        marker = self.symbols(server, "/^wmb_start$")
        self.assertEqual(len(marker), 1)
        warnings = [line for line in server.stderr_lines if "gives no valid regular expression" in line]
        self.assertEqual(len(warnings), 1, "".join(server.stderr_lines[-20:]))

    def test_visual_studio_code_searches_letters_in_order(self):
        server = self.open_project("Visual Studio Code")
        # 'W.*m.*M.*s.*t': the property through "Wmb_Manager::wmb_state", the method by its name.
        self.assertEqual(self.names(server, "WmM.st", self.main), [(7, "wmb_state")])
        self.assertEqual(self.names(server, "wmbstart", self.main), [(6, "wmb_start")])
        # Quotes, slashes and wildcards are no operators for this client.
        self.assertEqual(self.names(server, "'wmb_sta*", self.main), [(6, "wmb_start"), (7, "wmb_state")])
        for query in ("", "1234", "::", "/(("):
            self.assertIsNone(self.symbols(server, query), query)


if __name__ == "__main__":
    lsp_cases.main(WorkspaceSymbols)

"""Documents that an editor opens in a server of another project (an editor that starts one server
for every document of the language hands a second project's files to the first one's server): a
document outside the project folder, which the start file does not reach, is parsed but is no
part of the project, and a warning on its first line says so and names the project folder, so
that the user is not left with a document that looks served as part of the project; its own
findings still come. A document inside the folder, the start file and an included file are told
nothing of the kind. Every message is checked against the protocol's meta model."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession  # noqa: E402

# The project: a start file that includes lib.k, and a file in the folder that nothing includes.
PROJECT = {"main.k": '#include "lib.k"\nmethod main()\n\tint32 n = 1\nend\n', "lib.k": "int32 shared = 2\n",
           "loose.k": "int32 loose = 3\n"}
# The document of the other project: one finding of its own parse (a string left open).
OTHER = 'method other()\n\tstring s = "open\nend\n'
OWN_FINDING = "Unfinished string"
OUTSIDE = "File '{path}' is outside of the project folder '{root}'"


def has_own_finding(diagnostics):
    return OWN_FINDING in [d["message"] for d in diagnostics]


def outside_warnings(diagnostics):
    return [d for d in diagnostics if "is outside of the project folder" in d["message"]]


class OutsideDocuments(ProjectSession):
    def session(self, extra_args=()):
        """A server on the project with the start file, lib.k and loose.k open, and a document of
        another folder opened last; gives the folders, the server and the other document's path."""
        folder = self.project(PROJECT)
        other_folder = tempfile.mkdtemp(prefix="kestro_e2e_other_")
        self.addCleanup(shutil.rmtree, other_folder, True)
        other = os.path.join(other_folder, "main.k")
        with open(other, "w", encoding="utf-8") as f:
            f.write(OTHER)
        server = self.open_session(folder, "main.k", extra_args=extra_args)
        for name, text in PROJECT.items():
            self.open_document(server, os.path.join(folder, name), text)
        self.open_document(server, other, OTHER)
        return folder, server, other

    def test_a_document_outside_the_project_is_told_and_keeps_its_own_findings(self):
        folder, server, other = self.session()
        diagnostics = self.diagnostics_of(server, other, lambda found: has_own_finding(found))
        told = outside_warnings(diagnostics)
        self.assertEqual(len(told), 1, diagnostics)
        self.assertEqual(told[0]["message"], OUTSIDE.format(path=other, root=folder))
        self.assertEqual((told[0]["severity"], told[0]["code"]), (2, "diag-out-of-project-file"))
        self.assertEqual(told[0]["range"]["start"], {"line": 0, "character": 0})
        self.assertIn(OWN_FINDING, [d["message"] for d in diagnostics if d not in told])

    def test_documents_of_the_project_folder_are_told_nothing_of_it_beside_one_outside(self):
        folder, server, other = self.session()
        # Every publication until each document has had one after its analysis (the other one's
        # with its findings): the other one is told, none of the project's documents ever is.
        published = {}
        uris = ["file://" + os.path.join(folder, name) for name in PROJECT]

        def all_published(message):
            if message.get("method") == "textDocument/publishDiagnostics":
                published.setdefault(message["params"]["uri"], []).append(message["params"]["diagnostics"])
            return all(uri in published for uri in uris) and any(map(has_own_finding, published.get("file://" + other, [])))
        self.granting(server, all_published)
        self.assertEqual(len(outside_warnings(published["file://" + other][-1])), 1, published["file://" + other])
        for uri in uris:
            self.assertEqual([outside_warnings(found) for found in published[uri]], [[]] * len(published[uri]), uri)

    def test_the_option_of_out_of_project_files_sets_the_level(self):
        # The level of the option; None: nothing is told.
        for level, severity in (("error", 1), ("info", 3), ("quiet", None)):
            with self.subTest(level=level):
                _, server, other = self.session(extra_args=("--diag-out-of-project-file", level))
                diagnostics = self.diagnostics_of(server, other, has_own_finding)
                self.assertEqual([d["severity"] for d in outside_warnings(diagnostics)],
                                 [severity] if severity else [])


if __name__ == "__main__":
    lsp_cases.main(OutsideDocuments)

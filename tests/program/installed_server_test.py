#!/usr/bin/env python3
"""The server as `cmake --install` leaves it: `kestrols` in PREFIX/bin with the standard library
text `stdlib.k` beside it, the file that definitions of library names open. Started from there in
a folder that it cannot write (a system prefix), the server uses the installed text and says
nothing about it; when that text is missing or out of date, the server still answers and its log
names the file, why it stays as it is and what the editor shows meanwhile.

Root ignores the permissions of folders, so as root the server runs as the user "nobody".

Usage: installed_server_test.py <cmake> <build folder>"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import lsp_cases  # noqa: E402
from lsp_client import MetaModel, Server  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

CMAKE = BUILD = None
NOBODY = 65534
READ_ONLY = 0o555
OPEN = 0o755
# A start file that names a type of the library (`int32`): its definition is a line of stdlib.k.
MAIN = "method count()\n    int32 steps = 1\nend\n"
LIBRARY_LINE = "define PRIMITIVE_TYPE int32"
CONSEQUENCE = {"missing": "is missing and cannot be written (Permission denied): definitions of library names "
                          "open no file",
               "stale": "is out of date and cannot be replaced (Permission denied): definitions of library names "
                        "open lines of another version"}


def launcher():
    """What runs the server as a user for whom the folder's permissions count."""
    if os.geteuid() != 0:
        return ()
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        raise unittest.SkipTest("running as root without setpriv, so no user for whom a folder is read-only")
    return (setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups")


class InstalledServer(ProjectSession):

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="kestro_install_")
        os.chmod(cls.prefix, OPEN)
        installed = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], capture_output=True, text=True)
        if installed.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + installed.stdout + installed.stderr)
        cls.bin = os.path.join(cls.prefix, "bin")
        cls.server = os.path.join(cls.bin, "kestrols")
        cls.stdlib = os.path.join(cls.bin, "stdlib.k")
        # What the install left, before the sessions change it.
        cls.installed = sorted(os.listdir(cls.bin)) if os.path.isdir(cls.bin) else []
        cls.installed_text = None
        if os.path.isfile(cls.stdlib):
            with open(cls.stdlib, "rb") as f:
                cls.installed_text = f.read()

    @classmethod
    def tearDownClass(cls):
        if os.path.isdir(cls.bin):
            os.chmod(cls.bin, OPEN)
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def start(self, extra_args=(), environment=None):
        server = Server(self.server, lsp_cases.MODEL, extra_args=extra_args, launcher=launcher(),
                        environment=environment)
        self.addCleanup(self.finish, server)
        return server

    def project(self, files):
        folder = super().project(files)
        os.chmod(folder, OPEN)  # the server's user reads it
        return folder

    def with_stdlib(self, state):
        """Leaves the installed stdlib.k current, stale or missing in a folder the server cannot write."""
        os.chmod(self.bin, OPEN)
        self.addCleanup(os.chmod, self.bin, OPEN)
        shutil.copy(os.path.join(BUILD, "stdlib.k"), self.stdlib)
        if state == "stale":
            with open(self.stdlib, "w", encoding="utf-8") as f:
                f.write("// the text of an older server\n")
        elif state == "missing":
            os.remove(self.stdlib)
        os.chmod(self.bin, READ_ONLY)

    def session(self):
        """Asks for the definition of the library's class in the start file; gives the file and the
        line it leads to, and the server's log records at warning and above."""
        folder = self.project({"main.k": MAIN})
        server = self.open_session(folder, "main.k")
        main = os.path.join(folder, "main.k")
        self.open_document(server, main, MAIN)
        self.diagnostics_of(server, main)
        response = server.response(server.request("textDocument/definition", {
            "textDocument": {"uri": uri_of(main)}, "position": {"line": 1, "character": 6}}))
        [link] = response["result"]
        self.assertIn("result", server.response(server.request("shutdown")))
        server.notify("exit")
        self.assertEqual(server.wait_exit(), 0)
        records = [line.rstrip("\n").split("\t")[-1] for line in server.stderr_lines
                   if "\tWARNING\t" in line or "\tERROR\t" in line or "\tCRITICAL\t" in line]
        return unquote(urlparse(link["targetUri"]).path), link["targetRange"]["start"]["line"], records

    def test_installs_the_server_with_the_text_of_its_build(self):
        self.assertEqual(self.installed, ["kestrols", "stdlib.k"])
        self.assertTrue(os.access(self.server, os.X_OK))
        with open(os.path.join(BUILD, "stdlib.k"), "rb") as built:
            self.assertEqual(self.installed_text, built.read())
        version = subprocess.run([self.server, "--version"], capture_output=True, text=True)
        self.assertEqual(version.returncode, 0)
        self.assertIn("Kestro Language Server", version.stdout + version.stderr)

    def test_a_read_only_folder_with_the_installed_text(self):
        self.with_stdlib("current")
        path, line, records = self.session()
        self.assertEqual(path, self.stdlib)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read().split("\n")[line], LIBRARY_LINE)
        self.assertEqual(records, [])

    def test_a_read_only_folder_without_a_current_text(self):
        for state in ("stale", "missing"):
            with self.subTest(state=state):
                self.with_stdlib(state)
                before = sorted(os.listdir(self.bin))
                path, _, records = self.session()
                self.assertEqual(path, self.stdlib)
                self.assertEqual(records, [f"Standard library text not written: {self.stdlib} {CONSEQUENCE[state]}; "
                                           "install the stdlib.k built with this server beside it"])
                self.assertEqual(sorted(os.listdir(self.bin)), before, "nothing written or left behind")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: installed_server_test.py <cmake> <build folder> [unittest arguments]")
    CMAKE, BUILD = sys.argv.pop(1), os.path.abspath(sys.argv.pop(1))
    lsp_cases.MODEL = MetaModel()
    unittest.main(verbosity=2)

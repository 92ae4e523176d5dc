"""The configuration file beside the program ("kestro.cfg"), which each case writes beside its own
link to the server. What the server cannot take from it (bad lines, or a file that is no regular
text file) reaches the editor once, as one warning after "initialized" that names the file, each
line, its option and what the option takes, and the server goes on with the defaults: a project is
analysed although the file's cooldown is -1. A file it takes whole shows the editor nothing."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_client import Server  # noqa: E402
from lsp_project import SETTINGS_CAPABILITIES, ProjectSession, project_text, uri_of  # noqa: E402

BROKEN = project_text("analysis_broken")
HEADER = "The server started with the defaults in place of what it ignored in kestro.cfg:"


def write_text(text, encoding="utf-8"):
    def make(path):
        with open(path, "w", encoding=encoding, newline="") as f:
            f.write(text)
    return make


class ConfigurationFile(ProjectSession):
    """Servers started from a folder of their own, with the configuration file that `make` puts there."""

    def installed(self, make):
        """A link to the server (a copy where the folder is on another file system) in a folder of its
        own, and the path of its configuration file, made by `make`."""
        folder = tempfile.mkdtemp(prefix="kestro_e2e_program_")
        self.addCleanup(shutil.rmtree, folder, True)
        program = os.path.join(folder, "kestrols")
        try:
            os.link(lsp_cases.EXECUTABLE, program)
        except OSError:
            shutil.copy2(lsp_cases.EXECUTABLE, program)
        path = os.path.join(folder, "kestro.cfg")
        make(path)
        return program, path

    def running(self, program, folder, seen):
        """Starts the program and takes it through the handshake and the settings, main.k being the
        start file; the messages on the way go to `seen`."""
        server = Server(program, lsp_cases.MODEL, wait_percent=self.wait_percent)
        self.addCleanup(self.finish, server)
        params = lsp_cases.initialize_params(capabilities=SETTINGS_CAPABILITIES, rootUri=uri_of(folder))
        self.assertIn("result", server.response(server.request("initialize", params), seen))
        server.notify("initialized")
        registration = server.wait_for(lambda m: m.get("method") == "client/registerCapability", seen)
        self.answer(server, registration)
        configuration = server.wait_for(lambda m: m.get("method") == "workspace/configuration", seen)
        self.answer(server, configuration, [{"root": uri_of(os.path.join(folder, "main.k"))}])
        return server

    def warnings_of_an_analysed_session(self, make):
        """The messages shown to the user from the start to the diagnostics of the broken main.k,
        but for the log's records, and the server and the configuration file's path."""
        program, path = self.installed(make)
        folder = self.project({"main.k": BROKEN})
        main = os.path.join(folder, "main.k")
        seen = []
        server = self.running(program, folder, seen)
        self.open_document(server, main, BROKEN)
        self.diagnostics_of(server, main, lambda d: len(d) > 0, seen)
        # The log's warnings and errors (the broken file's among them) are forwarded as shown
        # messages too, each in the log's tab-separated form; one that named the file would be a
        # second telling.
        return [m["params"] for m in seen if m.get("method") == "window/showMessage"
                and ("\t" not in m["params"]["message"] or "kestro.cfg" in m["params"]["message"])], server, path

    def test_bad_lines_are_told_once_and_the_defaults_hold(self):
        text = "reparsing-cooldown=-1\nlog-level=bogus\n[server]\nmemory-budget=64\nreparsing-cooldown=4294967295\n"
        warnings, server, path = self.warnings_of_an_analysed_session(write_text(text))
        told = [
            f"Line 1 of config file \"{path}\" ignored: the argument ('-1') for option 'reparsing-cooldown' is "
            "invalid: expected a number of milliseconds from 0 to 60000 (default 1000)",
            f"Line 2 of config file \"{path}\" ignored: the argument ('bogus') for option 'log-level' is invalid: "
            "expected error, warning, info, debug or verbose, or the start of one (default info)",
            f"Line 3 of config file \"{path}\" ignored: '[server]' is a section header, and the options stand in none",
            f"Line 4 of config file \"{path}\" ignored: the argument ('64') for option 'memory-budget' is invalid: "
            "expected a number of MiB from 96 to 1048576 (default 2048)",
            f"Line 5 of config file \"{path}\" ignored: the argument ('4294967295') for option 'reparsing-cooldown' "
            "is invalid: expected a number of milliseconds from 0 to 60000 (default 1000)",
        ]
        self.assertEqual(warnings, [{"type": 2, "message": "\n".join([HEADER, *told])}])
        log = "".join(server.stderr_lines)
        for line in told:
            self.assertEqual(log.count(line), 1, log)
        self.assertNotIn("stack", log)
        self.assertNotIn(".cpp", log)

    def test_a_file_that_is_not_read_is_told_once(self):
        cases = (
            ("a named pipe", lambda path: os.mkfifo(path), "it is not a regular file"),
            ("a link to /dev/zero", lambda path: os.symlink("/dev/zero", path), "it is not a regular file"),
            ("UTF-16", write_text("reparsing-cooldown=-1\n", "utf-16"), "it is UTF-16 text; save it as UTF-8"),
        )
        for name, make, why in cases:
            with self.subTest(name):
                warnings, server, path = self.warnings_of_an_analysed_session(make)
                self.assertEqual(warnings, [{"type": 2, "message": f"{HEADER}\nConfig file \"{path}\" not read: {why}"}])

    def test_a_file_taken_whole_shows_nothing(self):
        # A byte-order mark, as some editors write it, is no part of the first option.
        warnings, server, path = self.warnings_of_an_analysed_session(
            write_text("\ufeffreparsing-cooldown=0\r\n# a comment\r\nlog-level=debug\r\n"))
        self.assertEqual(warnings, [])
        self.assertNotIn(path, "".join(server.stderr_lines))


if __name__ == "__main__":
    lsp_cases.main(ConfigurationFile)

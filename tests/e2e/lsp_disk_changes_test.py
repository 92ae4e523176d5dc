"""Files that the editor has not open and that change on disk, as a checkout changes them: the
server reads them again at once when the client reports the change ("workspace/didChangeWatchedFiles",
for the watcher the server registers with clients that declare it), and finds them itself when
the client watches nothing (the system's notification of the project's folders tells it, or where
there is none it looks at the files a slice at a time while idle; it logs "Files changed on disk"
when it found some: the tests wait for that record), or at once when a document is saved, opened
or closed; an open document keeps the editor's text; a deleted file gives what a fresh server gives
for the folder as it is, and a file that could not be read is read again once it is back. Every
message is checked against the protocol's meta model."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lsp_cases  # noqa: E402
from lsp_project import ProjectSession, uri_of  # noqa: E402

# What Visual Studio Code's client declares of the watched files.
WATCHED = {"workspace": {"didChangeWatchedFiles": {"dynamicRegistration": True, "relativePatternSupport": True}}}
WATCHER = {"registrations": [{"id": "workspace/didChangeWatchedFiles", "method": "workspace/didChangeWatchedFiles",
                              "registerOptions": {"watchers": [{"globPattern": "**/*.k"}]}}]}
CREATED, CHANGED, DELETED = 1, 2, 3

COUNT = 10
# The start file includes ten files and calls a method of each; a checkout gives each method
# another return type and each file a new method.
MAIN = ("".join(f'#include "lib{i}.k"\n' for i in range(COUNT)) + "method run()\n"
        + "".join(f"    lookup{i}(1)\n" for i in range(COUNT)) + "end\n")
FIRST_CALL_LINE = COUNT + 1


def library(index, checked_out):
    returned = "int64" if checked_out else "int32"
    text = f"method lookup{index}(int32 a) returns {returned}\n    return a\nend\n"
    return text + (f"method fresh{index}()\nend\n" if checked_out else "")


def files(checked_out=False):
    return {"main.k": MAIN, **{f"lib{i}.k": library(i, checked_out) for i in range(COUNT)}}


class DiskChanges(ProjectSession):

    def start_project(self, capabilities=None, open_start=True, environment=None):
        """A server on the project with its start file open (unless not `open_start`), analysed;
        the messages read on the way are kept in `self.seen`."""
        self.folder = self.project(files())
        self.main = self.path("main.k")
        self.seen = []
        server = self.open_session(self.folder, "main.k", capabilities=capabilities, seen=self.seen,
                                   environment=environment)
        if open_start:
            self.open_document(server, self.main, MAIN)
            self.assertEqual(self.diagnostics_of(server, self.main, seen=self.seen), [])
        return server

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)

    def check_out(self):
        for name, text in files(checked_out=True).items():
            if name != "main.k":
                self.write(name, text)

    def report(self, server, changes):
        server.notify("workspace/didChangeWatchedFiles",
                      {"changes": [{"uri": uri_of(self.path(name)), "type": type_} for name, type_ in changes]})

    def project_symbols(self, server, query, seen=None):
        """(name, signature) of the project's symbols that the query finds, sorted."""
        response = server.response(server.request("workspace/symbol", {"query": query}), seen)
        self.assertIn("result", response)
        return sorted((s["name"], s["containerName"]) for s in response["result"] or []
                      if s["location"]["uri"].startswith(uri_of(self.folder) + "/"))

    def returned_types(self, server):
        """The return type that the hover of each call in the start file names."""
        types = []
        for index in range(COUNT):
            place = {"line": FIRST_CALL_LINE + index, "character": 6}
            hover = server.response(server.request("textDocument/hover", {
                "textDocument": {"uri": uri_of(self.main)}, "position": place}))["result"]
            self.assertIsNotNone(hover, place)
            returns = hover["contents"]["value"].split("Returns: [", 1)[1]
            types.append(returns.split("]", 1)[0])
        return types

    def settled_diagnostics(self, server, name):
        """The diagnostics of the file last published once the analysis that is due has ended."""
        seen = []
        self.project_symbols(server, "lookup", seen)
        published = [m["params"]["diagnostics"] for m in seen if m.get("method") == "textDocument/publishDiagnostics"
                     and m["params"]["uri"] == uri_of(self.path(name))]
        self.assertTrue(published, name)
        return published[-1]

    def open_and_close(self, server, name):
        self.open_document(server, self.path(name), files()[name])
        self.diagnostics_of(server, self.path(name))
        server.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(self.path(name))}})

    def lookups(self, server, excluded=()):
        """The project's lookup methods as the server has them, and as they are on disk with every
        file read but those of `excluded` (names of libraries)."""
        expected = [(f"lookup{i}", f"lookup{i}(int32) -> int32") for i in range(COUNT) if f"lib{i}.k" not in excluded]
        return self.project_symbols(server, "lookup"), expected

    def eventually(self, server, mark, probe):
        """What `probe` gives once it gives what it expects (a pair): probed after each look at the
        disk that found changes since the log's `mark` (the server logs each), until one shows
        them all; nothing is typed meanwhile. The guard ends a wait for a look that never comes."""
        while True:
            mark = server.wait_log("Files changed on disk", mark)
            found, expected = probe()
            if found == expected:
                return found, expected

    def assert_seen_without_typing(self, server, change):
        """`change` made on disk gives the checked-out project, once the server's own look at the
        disk (nothing is typed) found it."""
        mark = server.log_mark()
        change()
        self.assertEqual(*self.eventually(server, mark, lambda: (self.project_symbols(server, "fresh"),
                                                                 [(f"fresh{i}", f"fresh{i}()") for i in range(COUNT)])))
        self.assert_checked_out(server)

    def assert_checked_out(self, server, seen=None):
        self.assertEqual(self.project_symbols(server, "fresh", seen), [(f"fresh{i}", f"fresh{i}()") for i in range(COUNT)])
        self.assertEqual(self.project_symbols(server, "lookup"),
                         [(f"lookup{i}", f"lookup{i}(int32) -> int64") for i in range(COUNT)])
        self.assertEqual(self.returned_types(server), ["int64"] * COUNT)

    def test_reported_changes_are_read_at_once(self):
        server = self.start_project(WATCHED)
        registration = next(m for m in self.seen if m.get("method") == "client/registerCapability"
                            and m["params"] == WATCHER)
        self.answer(server, registration)
        # A file opened and closed before the checkout keeps no text of its own.
        self.open_and_close(server, "lib3.k")
        self.assertEqual(self.project_symbols(server, "fresh"), [])
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)

        self.check_out()
        # The open start file changes on disk too: the editor's text stays the document's.
        self.write("main.k", "broken(\n\n" + MAIN)
        self.report(server, [(f"lib{i}.k", CHANGED) for i in range(COUNT)] + [("main.k", CHANGED)])
        after = []
        self.assert_checked_out(server, after)
        published = [m["params"]["diagnostics"] for m in after
                     if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri_of(self.main)]
        self.assertEqual(published[-1:], [[]])

    def test_the_next_reparse_reads_changed_files(self):
        # A client that watches nothing for the server (Neovim 0.7): typing in the start file
        # reparses, and the reparse finds the files that changed.
        server = self.start_project()
        self.open_and_close(server, "lib3.k")
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.check_out()
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": 2},
                                                 "contentChanges": [{"text": MAIN + "int32 typed = 1\n"}]})
        self.assert_checked_out(server)

    def test_a_deleted_file_gives_what_a_fresh_server_gives(self):
        cases = [
            # The include names a file that is not there, and the call finds no method.
            ("an included file", "lib9.k", "main.k", "main.k", "File 'lib9.k' does not exist"),
            # The start file, not open, can no longer be read.
            ("the start file", "main.k", "lib0.k", "main.k", "Unable to read file '{main}': No such file"),
        ]
        for name, deleted, opened, reported, first in cases:
            with self.subTest(name):
                server = self.start_project(WATCHED, open_start=False)
                self.open_document(server, self.path(opened), files()[opened])
                self.assertEqual(self.diagnostics_of(server, self.path(opened)), [])
                os.remove(self.path(deleted))
                self.report(server, [(deleted, DELETED)])
                changed = self.settled_diagnostics(server, reported)

                fresh = self.open_session(self.folder, "main.k", capabilities=WATCHED)
                self.open_document(fresh, self.path(opened), files()[opened])
                self.assertEqual(changed, self.settled_diagnostics(fresh, reported))
                self.assertTrue(changed and changed[0]["message"].startswith(first.format(main=self.main)), changed)

    def test_a_file_that_could_not_be_read_is_read_once_it_is_back(self):
        """A file of the project that the server holds as unreadable or missing is read again at the
        watcher's next report of it, whatever the report's kind: a "changed" for a file whose
        permissions came back, for the file in the place of a folder, for an include created."""
        def unreadable(name):
            os.chmod(self.path(name), 0)

        def readable(name):
            os.chmod(self.path(name), 0o644)

        def folder(name):
            os.remove(self.path(name))
            os.mkdir(self.path(name))

        def file_again(name):
            if os.path.isdir(self.path(name)):
                os.rmdir(self.path(name))
            self.write(name, files()[name])

        def removed(name):
            os.remove(self.path(name))

        # Permissions keep no superuser from reading: those cases need another user.
        as_root = os.geteuid() == 0
        cases = [
            # name, file, how it cannot be read, whether so from the start, how it comes back
            ("unreadable, then readable again", "lib3.k", unreadable, False, readable),
            ("a folder in its place, then the file again", "lib3.k", folder, False, file_again),
            ("the start file unreadable from the start", "main.k", unreadable, True, readable),
            ("the start file a folder from the start", "main.k", folder, True, file_again),
            ("an included file missing from the start, then created", "lib9.k", removed, True, file_again),
        ]
        for name, file, breaks, from_start, comes_back in cases:
            with self.subTest(name):
                if as_root and breaks is unreadable:
                    self.skipTest("the superuser reads a file whatever its permissions")
                server = self.start_project(WATCHED, open_start=False)
                if from_start:
                    breaks(file)
                # The start file is not open: an open library has the reparses published.
                self.open_document(server, self.path("lib0.k"), files()["lib0.k"])
                if not from_start:
                    self.assertEqual(*self.lookups(server))
                    breaks(file)
                    self.report(server, [(file, CHANGED)])
                # Without the start file the project has no methods.
                lost = [f"lib{i}.k" for i in range(COUNT)] if file == "main.k" else [file]
                self.assertEqual(*self.lookups(server, lost))
                comes_back(file)
                self.report(server, [(file, CHANGED)])
                self.assertEqual(*self.lookups(server))

    def test_a_client_without_a_watcher_sees_changes_on_disk_without_typing(self):
        # Neovim 0.7 watches nothing for the server: it looks at the files itself while idle.
        server = self.start_project()
        self.open_and_close(server, "lib3.k")
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.assert_seen_without_typing(server, self.check_out)

        # A file that goes, and comes back, is found too.
        log = []

        def first_error_of_main():
            self.project_symbols(server, "lookup", log)
            published = [m["params"]["diagnostics"] for m in log if m.get("method") == "textDocument/publishDiagnostics"
                         and m["params"]["uri"] == uri_of(self.main)]
            return [d["message"] for d in published[-1][:1]] if published else None

        mark = server.log_mark()
        os.remove(self.path("lib9.k"))
        self.assertEqual(*self.eventually(server, mark, lambda: (first_error_of_main(), ["File 'lib9.k' does not exist"])))
        mark = server.log_mark()
        self.write("lib9.k", library(9, True))
        self.assertEqual(*self.eventually(server, mark, lambda: (first_error_of_main(), [])))

    def test_after_a_build_the_watches_take_the_files_that_came_alone(self):
        """A build that reads one more file adds it to the watches, and watches the others no
        more than they were (their record, written each time all the files are watched again, does
        not come again); a change of the file that came is seen without typing."""
        server = self.start_project()
        mark = server.wait_log("Folders watched for changes")
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.write("extra.k", "method extra_one()\nend\n")
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": 2},
                                                 "contentChanges": [{"text": '#include "extra.k"\n' + MAIN}]})
        self.assertEqual(self.project_symbols(server, "extra"), [("extra_one", "extra_one()")])
        changed = server.log_mark()
        self.write("extra.k", "method extra_second()\nend\n")
        self.assertEqual(*self.eventually(server, changed, lambda: (self.project_symbols(server, "extra"),
                                                                    [("extra_second", "extra_second()")])))
        self.assertFalse([line for line in server.stderr_lines[mark:] if "Folders watched for changes" in line])

    def test_a_tool_that_writes_files_in_place_or_replaces_them_is_seen(self):
        """Without a watcher, the server hears of each change from the system's notification of
        the project's folder: a tool that writes into the file it opened (the same file stays), and
        one that writes another file beside it and renames that over it (as editors and version
        control save)."""
        def in_place(name, text):
            before = os.stat(self.path(name)).st_ino
            with open(self.path(name), "r+", encoding="utf-8") as f:
                f.truncate()
                f.write(text)
            self.assertEqual(os.stat(self.path(name)).st_ino, before)

        def by_rename(name, text):
            before = os.stat(self.path(name)).st_ino
            temporary = self.path(f".{name}.new")
            with open(temporary, "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(temporary, self.path(name))
            self.assertNotEqual(os.stat(self.path(name)).st_ino, before)

        for name, tool in (("written in place", in_place), ("replaced by a rename", by_rename)):
            with self.subTest(name):
                server = self.start_project()
                self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
                self.assert_seen_without_typing(server, lambda: [tool(f"lib{index}.k", library(index, True))
                                                                 for index in range(COUNT)])

    def test_without_notification_the_files_are_looked_at_in_turn(self):
        """Where the system gives no notification of the folder (forced here: no folder may be
        watched), the idle server looks at the files it read a slice at a time, and a checkout
        shows all the same."""
        server = self.start_project(environment={"KESTROLS_TEST_WATCH_LIMIT": "0"})
        # No folder is watched: every file is looked at in turn (the libraries, and the start file
        # too when the first analysis read it before the editor opened it).
        server.wait_log("Folders watched for changes: 0;")
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.assert_seen_without_typing(server, self.check_out)

    def test_saving_opening_or_closing_a_document_reads_what_changed_on_disk(self):
        """Without a watcher, each of these notifications has the server look at the files at once:
        the request after it waits for the reparse that brings them. The document itself is one
        that did not change on disk, so that nothing else asks for a reparse."""
        def saved(server):
            server.notify("textDocument/didSave", {"textDocument": {"uri": uri_of(self.main)}, "text": MAIN})

        def opened(server):
            self.open_document(server, self.path("lib9.k"), files()["lib9.k"])

        def closed(server):
            server.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(self.path("lib9.k"))}})

        for name, notification, open_before in (("saved", saved, False), ("opened", opened, False),
                                                 ("closed", closed, True)):
            with self.subTest(name):
                server = self.start_project()
                if open_before:
                    self.open_document(server, self.path("lib9.k"), files()["lib9.k"])
                    self.diagnostics_of(server, self.path("lib9.k"))
                self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
                for index in range(COUNT - 1):
                    self.write(f"lib{index}.k", library(index, True))
                notification(server)
                self.assertEqual(self.returned_types(server), ["int64"] * (COUNT - 1) + ["int32"])

    def test_the_watcher_is_registered_only_with_clients_that_declare_it(self):
        cases = [
            ("declared", WATCHED, [WATCHER]),
            ("declared without dynamic registration", {"workspace": {"didChangeWatchedFiles": {
                "dynamicRegistration": False}}}, []),
            ("not declared, as by Neovim 0.7", None, []),
        ]
        for name, capabilities, expected in cases:
            with self.subTest(name):
                server = self.start_project(capabilities)
                self.project_symbols(server, "lookup", self.seen)
                registrations = [m["params"] for m in self.seen if m.get("method") == "client/registerCapability"]
                self.assertEqual(registrations, expected)

    def test_a_refused_registration_changes_nothing_else(self):
        server = self.start_project(WATCHED)
        registration = next(m for m in self.seen if m.get("method") == "client/registerCapability")
        server.send({"jsonrpc": "2.0", "id": registration["id"],
                     "error": {"code": -32601, "message": "Unhandled method client/registerCapability"}})
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.check_out()
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": 2},
                                                 "contentChanges": [{"text": MAIN + "int32 typed = 1\n"}]})
        self.assert_checked_out(server)


    def disk_looked_at(self, server, seen=None):
        """Waits for the server's own look at the disk to find a change (its log record)."""
        server.wait_for(lambda m: m.get("method") == "window/logMessage"
                        and "Files changed on disk" in m["params"]["message"], seen)

    def test_a_declared_watcher_that_never_reports_leaves_the_files_to_the_server(self):
        # The client declares a watcher and takes the registration, but its watcher never
        # reports: the server looks at the files itself until a report comes.
        server = self.start_project(WATCHED)
        registration = next(m for m in self.seen if m.get("method") == "client/registerCapability"
                            and m["params"] == WATCHER)
        self.answer(server, registration)
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.check_out()
        self.disk_looked_at(server)
        self.assert_checked_out(server)

    def test_a_folder_link_switched_to_another_target_is_seen(self):
        """The start file includes a file through a folder that is a link: switched to another
        folder, the include names another file, although the file it named before is unchanged.
        The server sees it at its own look (a client that watches nothing) and at a report under
        the link's name (a client's watcher), and shows what a fresh server shows."""
        main = '#include "lib/shared.k"\nmethod run()\n    lookup0(1)\nend\n'
        first = library(0, False)
        second = library(0, True)

        def switched(server, watched):
            link = self.path("lib")
            os.remove(link)
            os.symlink("second", link)
            if watched:
                self.report(server, [("lib/shared.k", CHANGED)])
            else:
                self.disk_looked_at(server)

        for name, capabilities in (("the server's own look", None), ("a report under the link's name", WATCHED)):
            with self.subTest(name):
                self.folder = self.project({"main.k": main})
                for folder, text in (("first", first), ("second", second)):
                    os.mkdir(self.path(folder))
                    self.write(os.path.join(folder, "shared.k"), text)
                os.symlink("first", self.path("lib"))
                self.main = self.path("main.k")
                seen = []
                server = self.open_session(self.folder, "main.k", capabilities=capabilities, seen=seen)
                if capabilities:
                    self.answer(server, next(m for m in seen if m.get("method") == "client/registerCapability"
                                             and m["params"] == WATCHER))
                self.open_document(server, self.main, main)
                self.assertEqual(self.diagnostics_of(server, self.main), [])
                self.assertEqual(self.project_symbols(server, "lookup"), [("lookup0", "lookup0(int32) -> int32")])
                switched(server, capabilities is not None)
                found = (self.project_symbols(server, "lookup"), self.project_symbols(server, "fresh"))
                self.assertEqual(found, ([("lookup0", "lookup0(int32) -> int64")], [("fresh0", "fresh0()")]))

                fresh = self.open_session(self.folder, "main.k", capabilities=capabilities)
                self.open_document(fresh, self.main, main)
                self.diagnostics_of(fresh, self.main)
                self.assertEqual(found, (self.project_symbols(fresh, "lookup"), self.project_symbols(fresh, "fresh")))

    def test_an_open_document_deleted_on_disk_keeps_its_text(self):
        """An included file that the editor has open goes from disk: the editor's text stays what
        the include brings in, at every later reparse, as long as the document is open; a fresh
        server with the same tabs open shows the same."""
        tab = library(3, True)
        for name, capabilities in (("a client that watches nothing", None), ("a client's watcher", WATCHED)):
            with self.subTest(name):
                server = self.start_project(capabilities)
                lib3 = self.path("lib3.k")
                self.open_document(server, lib3, tab)
                self.diagnostics_of(server, lib3)
                os.remove(lib3)
                if capabilities:
                    self.report(server, [("lib3.k", DELETED)])
                # Typing in the start file reparses the project, twice.
                self.change_and_reparse(server, self.main, 2, MAIN + "int32 typed = 1\n")
                seen = self.change_and_reparse(server, self.main, 3, MAIN)
                published = [m["params"]["diagnostics"] for m in seen
                             if m.get("method") == "textDocument/publishDiagnostics"
                             and m["params"]["uri"] == uri_of(self.main)]
                self.assertEqual(published[-1:], [[]])
                changed = published[-1]
                self.assertEqual(self.returned_types(server), ["int32"] * 3 + ["int64"] + ["int32"] * (COUNT - 4))
                self.assertEqual(self.project_symbols(server, "fresh"), [("fresh3", "fresh3()")])

                fresh = self.open_session(self.folder, "main.k", capabilities=capabilities)
                self.open_document(fresh, self.main, MAIN)
                self.open_document(fresh, lib3, tab)
                self.assertEqual(changed, self.settled_diagnostics(fresh, "main.k"))
                self.assertEqual(self.returned_types(fresh), self.returned_types(server))

    def test_a_refused_registration_leaves_the_files_to_the_server(self):
        server = self.start_project(WATCHED)
        registration = next(m for m in self.seen if m.get("method") == "client/registerCapability"
                            and m["params"] == WATCHER)
        server.send({"jsonrpc": "2.0", "id": registration["id"],
                     "error": {"code": -32601, "message": "Unhandled method client/registerCapability"}})
        self.assertEqual(self.returned_types(server), ["int32"] * COUNT)
        self.assert_seen_without_typing(server, self.check_out)


if __name__ == "__main__":
    lsp_cases.main(DiskChanges)

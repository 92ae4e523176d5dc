#!/usr/bin/env python3
"""What an idle server costs while it watches the files it read itself, for a client that watches
none (as Neovim 0.7): for generated projects of N files (100 a folder, all included by the start
file, which is open), the server is started as such a client starts it, the first analysis is
awaited, and after a settling time (the release of freed memory, the first look at the files) its
processor time is read from /proc over a window:
  idle_ms_per_s  processor time a second of the window, every thread of the server (the sum of
                 their schedstat run times; the process's utime and stime beside it, in ticks)
Then checkouts (--checkouts, 6): one library gets another text with an error, written in place,
then its own text again, each after a pause of up to a second, and
  checkout_s     the median of the seconds from the write to the publication that shows it (the
                 error, then none), with the default reparsing cooldown, as an editor shows it;
                 their maximum beside it
With two executables (the build before a change and after it) the runs alternate, each project
measured with both, in the order given. --watch-limit sets the servers' KESTROLS_TEST_WATCH_LIMIT
(0: no folder watched, every file looked at in turn).

Usage: bench/idle_cpu.py [--files 2000,20000,100000] [--settle S] [--window S] [--checkouts N]
                         [--watch-limit N] <kestrols> [<other kestrols>]"""

import argparse
import os
import random
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e"))
from lsp_client import MetaModel, Server, initialize_params  # noqa: E402

PER_FOLDER = 100


def uri(path):
    return "file://" + path


def library(index, broken=False):
    if broken:
        # A grammar error, which the publication of a file that is not open shows.
        return f"method value{index}(int32 returns int32\n    return {index}\nend\n"
    return f"method value{index}() returns int32\n    return {index}\nend\n"


def write_project(folder, count):
    """The libraries in folders of PER_FOLDER and the start file that includes each; its path and
    text."""
    names = []
    for index in range(count):
        name = f"part{index // PER_FOLDER:04}/lib{index}.k"
        if index % PER_FOLDER == 0:
            os.mkdir(os.path.join(folder, os.path.dirname(name)))
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(library(index))
        names.append(name)
    start = "".join(f'#include "{name}"\n' for name in names) + "int32 total = value0()\n"
    main = os.path.join(folder, "main.k")
    with open(main, "w", encoding="utf-8") as f:
        f.write(start)
    return main, start, names


def run_time_ns(pid):
    """The processor time of every thread of the process, in nanoseconds (schedstat)."""
    total = 0
    tasks = f"/proc/{pid}/task"
    for thread in os.listdir(tasks):
        try:
            with open(f"{tasks}/{thread}/schedstat", encoding="ascii") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def measure(executable, model, folder, main, start, names, settle, window, checkouts, environment):
    server = Server(executable, model, extra_args=("--memory-budget", "1048576"), environment=environment)
    try:
        # As Neovim 0.7 declares: the settings question answered, no watcher of files, no progress.
        capabilities = {"workspace": {"configuration": True}}
        server.response(server.request("initialize", initialize_params(client_name="Neovim",
                                                                        capabilities=capabilities,
                                                                        rootUri=uri(folder))))
        server.notify("initialized")
        while True:
            message = server.next_message()
            if message.get("method") == "workspace/configuration":
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": [{"root": uri(main)}]})
                break
            if "method" in message and "id" in message:
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": None})
        server.notify("textDocument/didOpen", {"textDocument": {"uri": uri(main), "languageId": "kestro",
                                                                "version": 1, "text": start}})
        # A document request waits for the first analysis.
        began = time.monotonic()
        server.response(server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}}))
        analysed = time.monotonic() - began
        time.sleep(settle)
        pid = server.process.pid
        ticks_before, ns_before, at_before = server.cpu_seconds(), run_time_ns(pid), time.monotonic()
        time.sleep(window)
        ticks_after, ns_after, at_after = server.cpu_seconds(), run_time_ns(pid), time.monotonic()
        seconds = at_after - at_before
        idle = (ns_after - ns_before) / 1e6 / seconds
        idle_ticks = (ticks_after - ticks_before) * 1000 / seconds

        # The checkouts: one library written in place with an error in it, then without; each
        # after a pause of its own, so that the writes fall anywhere between two timed looks.
        index = len(names) // 2
        changed = os.path.join(folder, names[index])
        # The same pauses for every executable on a project.
        pauses = random.Random(len(names))
        times = []
        for turn in range(checkouts):
            time.sleep(pauses.random())
            broken = turn % 2 == 0
            with open(changed, "w", encoding="utf-8") as f:
                f.write(library(index, broken))
            written = time.monotonic()
            server.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                            and m["params"]["uri"] == uri(changed) and bool(m["params"]["diagnostics"]) == broken)
            times.append(time.monotonic() - written)
        if checkouts % 2 == 1:
            with open(changed, "w", encoding="utf-8") as f:
                f.write(library(index))
        server.response(server.request("shutdown"))
        server.notify("exit")
        return analysed, idle, idle_ticks, statistics.median(times), max(times)
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", default="2000,20000,100000")
    parser.add_argument("--settle", type=float, default=10.0)
    parser.add_argument("--window", type=float, default=10.0)
    parser.add_argument("--checkouts", type=int, default=6)
    parser.add_argument("--watch-limit", help="KESTROLS_TEST_WATCH_LIMIT for the servers (0: no folder watched)")
    parser.add_argument("executables", nargs="+")
    arguments = parser.parse_args()
    model = MetaModel()
    environment = {"KESTROLS_TEST_WATCH_LIMIT": arguments.watch_limit} if arguments.watch_limit is not None else None
    print(f"{'files':>7} {'server':40} {'analysis_s':>10} {'idle_ms_per_s':>13} {'(ticks)':>8} "
          f"{'checkout_s':>10} {'(max)':>6}")
    for count in (int(n) for n in arguments.files.split(",")):
        folder = tempfile.mkdtemp(prefix="kestro_idle_")
        try:
            main_path, start, names = write_project(folder, count)
            for executable in arguments.executables:
                analysed, idle, ticks, checkout, slowest = measure(executable, model, folder, main_path, start,
                                                                   names, arguments.settle, arguments.window,
                                                                   arguments.checkouts, environment)
                print(f"{count:7} {executable[-40:]:40} {analysed:10.2f} {idle:13.2f} {ticks:8.1f} {checkout:10.2f} "
                      f"{slowest:6.2f}", flush=True)
        finally:
            shutil.rmtree(folder, True)


if __name__ == "__main__":
    main()

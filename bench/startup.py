#!/usr/bin/env python3
"""Start-up time of kestrols: the median of N starts (20 unless --runs says otherwise) of
  initialize  from starting the process to its answer to "initialize" over stdio, and
  version     from starting `kestrols --version` to its exit.

Usage: bench/startup.py [--runs N] <path of kestrols>"""

import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import time

GUARD_SECONDS = 30


def frame(message) -> bytes:
    body = json.dumps(message, separators=(",", ":")).encode()
    return b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body


def read_body(stream):
    """The body of one framed message from the stream, or None at its end."""
    length = None
    while True:
        line = stream.readline()
        if not line:
            return None
        line = line.rstrip(b"\r\n")
        if not line:
            break
        name, _, value = line.partition(b": ")
        if name == b"Content-Length":
            length = int(value)
    if length is None:
        raise RuntimeError("a frame without Content-Length")
    return stream.read(length)


def read_message(stream):
    """One framed message from the stream, or None at its end."""
    body = read_body(stream)
    return None if body is None else json.loads(body)


INITIALIZE = frame({
    "jsonrpc": "2.0", "id": 1, "method": "initialize",
    "params": {"processId": os.getpid(), "rootUri": None, "capabilities": {},
               "clientInfo": {"name": "startup-bench", "version": "1.0"}},
})
SHUTDOWN = frame({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
EXIT = frame({"jsonrpc": "2.0", "method": "exit"})


def time_initialize(executable) -> float:
    """Seconds from starting the server to reading its answer to "initialize"."""
    start = time.perf_counter()
    process = subprocess.Popen([executable], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        # The request waits in the pipe until the server reads it, as an editor's would.
        process.stdin.write(INITIALIZE)
        process.stdin.flush()
        while True:
            message = read_message(process.stdout)
            if message is None:
                raise RuntimeError("the server ended before answering initialize")
            if message.get("id") == 1 and "method" not in message:
                elapsed = time.perf_counter() - start
                break
        if "result" not in message:
            raise RuntimeError(f"initialize failed: {message}")
        process.stdin.write(SHUTDOWN + EXIT)
        process.stdin.close()
        process.wait(timeout=GUARD_SECONDS)
        return elapsed
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def time_version(executable) -> float:
    """Seconds from starting `kestrols --version` to its exit."""
    start = time.perf_counter()
    # The version text goes to the console log, which is standard error.
    result = subprocess.run([executable, "--version"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=GUARD_SECONDS)
    elapsed = time.perf_counter() - start
    if result.returncode != 0 or b"Version" not in result.stdout:
        raise RuntimeError(f"--version failed with exit code {result.returncode}")
    return elapsed


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    # One start first that is not counted: it brings the executable and its libraries into the
    # page cache, so that every counted start is a warm one.
    time_initialize(args.executable)
    for name, measure in (("initialize", time_initialize), ("version", time_version)):
        samples, cpu = [], []
        for _ in range(args.runs):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            samples.append(measure(args.executable) * 1000)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            # The processor time of the whole run (the server's, to its exit), which a busy machine
            # changes less than the wall-clock time.
            cpu.append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
        samples.sort()
        print(f"{name:<11} median {statistics.median(samples):7.1f} ms   "
              f"min {samples[0]:7.1f} ms   max {samples[-1]:7.1f} ms   "
              f"processor time median {statistics.median(cpu):7.1f} ms   ({args.runs} starts)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

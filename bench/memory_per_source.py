#!/usr/bin/env python3
"""The memory an analysis takes per byte of source, which the memory budget's figure stands for:
for generated projects of three shapes and several sizes, the peak of the server's resident set
(VmHWM) over the first analysis and two reparses after edits of the start file, less that of the
server on an empty start file, over the bytes of source. Every file is analysed (the budget is
set to its largest value), unless --budget gives one: then the figure is that of the whole
project's source, and the files left out are counted, to see where the budget cuts. Shapes:
  classes    the project of the C++ benchmarks (bench/common/generated_project.h): classes with
             properties, constants, an instance member and method bodies, a global method each file
  methods    four-line methods, as tests/e2e/lsp_memory_budget_test.py writes them
  arithmetic method bodies of nothing but arithmetic on short names, the densest code measured

Usage: bench/memory_per_source.py [--shapes classes,methods] [--mib 4,16] [--budget MIB] <path of kestrols>"""

import argparse
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e"))
from lsp_client import MetaModel, Server, initialize_params  # noqa: E402


def classes_project(size):
    """The C++ benchmarks' generated project, 15 classes a file, up to about `size` bytes."""
    files, start, number, index = {}, "", 0, 0
    total = 0
    while total < size:
        text = ""
        for _ in range(15):
            name, base = f"Class{number}", "stobj" if number == 0 else f"Class{(number - 1) // 3}"
            text += f"define {base} {name}\n    constant int32 LIMIT{number} = {number} * 2\n" \
                    f"    property int32 size{number} = 1\n    property string label{number} = \"x\"\n" \
                    f"    int32 counter = 0\n    instance baseobj part{number}\n        property int32 weight = 2\n" \
                    "    end\n"
            for m in range(4):
                text += f"    method step{m}_{number}(int32 amount, string note) returns int32\n" \
                        f"        int32 total = amount + {m}\n        string where = .path()\n" \
                        "        bool known = system.io.file_exists(note + window.title)\n" \
                        "        if total > 10\n            total = total - 1\n        end\n" \
                        "        int32 turn = 0\n        loop turn < 3\n            total = total + 1\n" \
                        "            turn++\n        end\n        return total\n    end\n"
            text += "end\n"
            number += 1
        text += f"method helper{index}(int32 value) returns int32\n    if program.exe == \"\"\n" \
                f"        return value\n    end\n    return value * 2\nend\n" \
                f"int32 result{index} = helper{index}(3)\n"
        files[f"file{index}.k"] = text
        start += f"#include \"file{index}.k\"\n"
        total += len(text)
        index += 1
    return files, start


def files_of_methods(size, method):
    """Files of 40 kB of the methods `method(file, number)` writes, up to about `size` bytes."""
    files, start, index, total = {}, "", 0, 0
    while total < size:
        methods, length, m = [], 0, 0
        while length < 40000:
            written = method(index, m)
            methods.append(written)
            length += len(written)
            m += 1
        files[f"file{index}.k"] = "".join(methods)
        start += f"#include \"file{index}.k\"\n"
        total += length
        index += 1
    return files, start


def methods_project(size):
    """Files of 40 kB of four-line methods."""
    return files_of_methods(size, lambda index, m: f"method f{index}_m{m}(int32 amount) returns int32\n"
                                                   f"    int32 total = amount * 2\n    return total + {m}\nend\n")


def arithmetic_project(size):
    """Files of 40 kB of methods whose bodies are arithmetic on short names."""
    def method(index, m):
        lines = "".join(f"    a = a*b+c-a*{k}\n    b = b+a*c-{k}\n" for k in range(8))
        return f"method g{index}_{m}(int32 a, int32 b, int32 c) returns int32\n{lines}    return a+b\nend\n"
    return files_of_methods(size, method)


SHAPES = {"classes": classes_project, "methods": methods_project, "arithmetic": arithmetic_project}


def uri(path):
    return "file://" + path


def peak_kib(executable, model, files, start, budget="1048576"):
    """The peak of the resident set over the first analysis of the project and two reparses, and
    how many files the budget left out."""
    folder = tempfile.mkdtemp(prefix="kestro_memory_")
    try:
        for name, text in {**files, "main.k": start}.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        main = os.path.join(folder, "main.k")
        server = Server(executable, model, extra_args=("--memory-budget", budget, "--reparsing-cooldown", "0"))
        capabilities = {"workspace": {"configuration": True, "didChangeConfiguration": {"dynamicRegistration": True}}}
        server.response(server.request("initialize", initialize_params(capabilities=capabilities,
                                                                        rootUri=uri(folder))))
        server.notify("initialized")
        answered = set()
        while True:
            message = server.next_message()
            if message.get("method") in ("client/registerCapability", "workspace/configuration"):
                result = [{"root": uri(main)}] if message["method"] == "workspace/configuration" else None
                server.send({"jsonrpc": "2.0", "id": message["id"], "result": result})
                answered.add(message["method"])
                if "workspace/configuration" in answered:
                    break
        server.notify("textDocument/didOpen", {"textDocument": {"uri": uri(main), "languageId": "kestro",
                                                                "version": 1, "text": start}})
        text = start
        left_out = 0
        for version in range(1, 4):
            if version > 1:
                text = f"int32 edit{version} = {version}\n" + text
                server.notify("textDocument/didChange", {"textDocument": {"uri": uri(main), "version": version},
                                                         "contentChanges": [{"text": text}]})
            # A document request waits for the reparse that the change asks for.
            request = server.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})
            seen = []
            server.response(request, seen)
            for message in seen:
                found = re.search(r"reached: (\d+) files not analysed", message.get("params", {}).get("message", "")
                                  if message.get("method") == "window/logMessage" else "")
                if found:
                    left_out = int(found.group(1))
        peak = server.peak_resident_kib()
        server.response(server.request("shutdown"))
        server.notify("exit")
        server.wait_exit()
        return peak, left_out
    finally:
        shutil.rmtree(folder, True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--mib", default="4,16")
    parser.add_argument("--budget", default="1048576")
    parser.add_argument("executable")
    arguments = parser.parse_args()
    model = MetaModel()
    idle, _ = peak_kib(arguments.executable, model, {}, "int32 nothing = 0\n")
    print(f"idle server: peak {idle / 1024:.1f} MiB")
    for shape in arguments.shapes.split(","):
        for mib in (float(m) for m in arguments.mib.split(",")):
            files, start = SHAPES[shape](int(mib * (1 << 20)))
            source = sum(len(text) for text in files.values()) + len(start)
            lines = sum(text.count("\n") for text in files.values()) + start.count("\n")
            peak, left_out = peak_kib(arguments.executable, model, files, start, arguments.budget)
            print(f"{shape:10} {source / (1 << 20):6.1f} MiB of source, {lines:8} lines in {len(files) + 1} files: "
                  f"peak {peak / 1024:7.1f} MiB, {(peak - idle) * 1024 / source:5.0f} bytes per byte of source, "
                  f"{left_out} files left out")


if __name__ == "__main__":
    main()

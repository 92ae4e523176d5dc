#!/usr/bin/env python3
"""The server program built with its libraries' archives asks the dynamic loader for nothing but
the allocator and the C library: a shared Boost, ICU, pugixml or C++ runtime coming back (a new
dependency linked the usual way) would cost every start the time the archives saved.

Usage: linked_libraries_test.py <path of kestrols>"""

import re
import subprocess
import sys

# The shared libraries the program may still need, by name without the version suffix.
ALLOWED = {"libmimalloc.so", "libc.so", "libm.so", "ld-linux-x86-64.so"}


def needed_libraries(path):
    dynamic = subprocess.run(["readelf", "--dynamic", "--wide", path], check=True, capture_output=True,
                             text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)


def main():
    needed = needed_libraries(sys.argv[1])
    if not any(name.startswith("libc.so") for name in needed):
        print("no NEEDED entries read (not a dynamically linked program?):", needed)
        return 1
    unexpected = [name for name in needed if re.sub(r"(\.so)\..*$", r"\1", name) not in ALLOWED]
    if unexpected:
        print("shared libraries beyond the allocator and the C library:", ", ".join(unexpected))
        return 1
    print("needed:", ", ".join(needed))
    return 0


if __name__ == "__main__":
    sys.exit(main())

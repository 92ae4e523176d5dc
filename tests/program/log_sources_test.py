#!/usr/bin/env python3
"""Every log origin names a real file: a unit name given to KESTRO_LOG_SOURCE (for code split
over several files) is the path of one of the unit's sources, less its extension, so a record's
origin can be opened. A file moved or renamed without its unit name fails here.

Usage: log_sources_test.py <project source folder>"""

import pathlib
import re
import sys

UNIT = re.compile(r'KESTRO_LOG_SOURCE\(\s*\w+\s*,\s*"([^"]*)"\s*\)')
EXTENSIONS = (".cpp", ".h", ".inc")


def stale_units(root):
    """(file, line, unit) of every unit name that names no source file."""
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in EXTENSIONS:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for unit in UNIT.findall(line):
                if not any((root / (unit + extension)).is_file() for extension in EXTENSIONS):
                    yield path.relative_to(root), number, unit


def main():
    root = pathlib.Path(sys.argv[1])
    if not (root / "src" / "core" / "log_source.h").is_file():
        print("not the project's source folder:", root)
        return 1
    stale = list(stale_units(root))
    for path, number, unit in stale:
        print(f"{path}:{number}: the log origin \"{unit}\" names no source file")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

"""Names the cases of end-to-end scripts for CTest, one `SCRIPT_NAME Class.test_name` a line: each
script is run as `<script> --list` (see lsp_cases.main), all in this one process, so that the
configuration starts Python once. A script that cannot list its cases lists none; CTest then runs
it whole, where its error shows.

Run as: python3 lsp_case_list.py <script> ..."""

import contextlib
import io
import os
import runpy
import sys


def cases_of(script):
    out = io.StringIO()
    argv = sys.argv
    sys.argv = [script, "--list"]
    try:
        with contextlib.redirect_stdout(out):
            runpy.run_path(script, run_name="__main__")
    except SystemExit as ended:
        if ended.code not in (0, None):
            return []
    except Exception:  # noqa: BLE001 - the script's own error shows when CTest runs it whole
        return []
    finally:
        sys.argv = argv
    return [line for line in out.getvalue().split("\n") if line]


def main():
    for script in sys.argv[1:]:
        name = os.path.splitext(os.path.basename(script))[0]
        for case in cases_of(script):
            print(name, case)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The whole-project, huge-document and checkout benchmarks of kestro_bench (BM_LspProject,
BM_LspHugeDocument, BM_LspCheckout) run on several server programs in turn, so that one run compares builds on
the same machine load: each round runs every case once on each server, in the order given
(KESTROLS_BENCH_SERVER names the server to kestro_bench), and the figures printed are the
medians over the rounds of the counters chosen, per case and server.

By default the cases are the edit's reparse on the 100k- and 200k-line projects and the 4 MiB
document of four-line methods, with the first analysis, the edit to its diagnostics and the
processor time it took, the resident set after the analysis and after the edit, and the open to
the document's symbols. `--cases 'BM_LspCheckout/100000'` measures a checkout of 100 of 100,000
files (its time to the diagnostics, its processor time and the resident set after it).

Usage: bench/servers_side_by_side.py [--rounds N] [--cases REGEX] [--counters a,b] [--cpus 0-7]
                                     [--bench build/kestro_bench]
                                     <path of kestrols> [<path of another kestrols> ...]"""

import argparse
import json
import os
import statistics
import subprocess
import sys

DEFAULT_CASES = "BM_LspProject/100/15|BM_LspProject/200/15|BM_LspHugeDocument/0/4"
DEFAULT_COUNTERS = ("first_analysis_ms,edit_to_diagnostics_ms,edit_cpu_ms,edit_parse_ms,analysed_rss_mib,edit_rss_5s_mib,"
                    "open_to_symbols_ms,checkout_to_diagnostics_ms,checkout_cpu_ms,checkout_rss_5s_mib")
GUARD_SECONDS = 1800


def run_cases(bench, server, cases, cpus):
    """{case name: {counter: value}} of one run of the cases on `server`."""
    launcher = ["taskset", "-c", cpus] if cpus else []
    environment = dict(os.environ, KESTROLS_BENCH_SERVER=server)
    result = subprocess.run([*launcher, bench, f"--benchmark_filter={cases}", "--benchmark_format=json"],
                            env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=GUARD_SECONDS,
                            check=True)
    figures = {}
    for case in json.loads(result.stdout)["benchmarks"]:
        if case.get("error_occurred"):
            raise RuntimeError(f"{case['name']} on {server}: {case.get('error_message')}")
        figures[case["name"].split("/iterations")[0]] = case
    return figures


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executables", nargs="+")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cases", default=DEFAULT_CASES)
    parser.add_argument("--counters", default=DEFAULT_COUNTERS)
    parser.add_argument("--cpus", default="", help="the processors the benchmark and its servers run on")
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build",
                                                        "kestro_bench"))
    args = parser.parse_args()
    counters = args.counters.split(",")
    # samples[case][server index][counter]: one value a round.
    samples = {}
    for round_ in range(args.rounds):
        for index, executable in enumerate(args.executables):
            for case, figures in run_cases(args.bench, os.path.abspath(executable), args.cases, args.cpus).items():
                per_server = samples.setdefault(case, [{} for _ in args.executables])[index]
                for counter in counters:
                    if counter in figures:
                        per_server.setdefault(counter, []).append(figures[counter])
        print(f"round {round_ + 1} of {args.rounds}: " + "; ".join(
            f"{case} {counter} " + " ".join(f"#{index + 1} {per_server[index][counter][-1]:.1f}"
                                            for index in range(len(args.executables)))
            for case, per_server in samples.items() for counter in counters if counter in per_server[0]),
            file=sys.stderr, flush=True)
    for index, executable in enumerate(args.executables):
        print(f"#{index + 1}: {executable}")
    for case, per_server in samples.items():
        for counter in counters:
            if counter not in per_server[0]:
                continue
            medians = [statistics.median(figures[counter]) for figures in per_server]
            row = " ".join(f"#{index + 1} {value:9.1f}" for index, value in enumerate(medians))
            change = f" ({(medians[-1] / medians[0] - 1) * 100:+5.1f} % last to first)" if medians[0] else ""
            print(f"{case:<24} {counter:<24} {row}{change}")
    print(f"Medians over {args.rounds} rounds.")
    return 0


if __name__ == "__main__":
    sys.exit(main())

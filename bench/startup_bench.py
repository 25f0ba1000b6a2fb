#!/usr/bin/env python3
"""Start-up cost of the program against a bare Qt window with the same widgets.

Runs both probes alternately under the display in $DISPLAY, each at least --runs times, and
prints the medians of the time from process start to the window first shown and of the peak
resident memory, with the ratios program / bare.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(path):
    start = time.monotonic_ns()
    proc = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    shown = None
    for line in proc.stdout:
        if line.startswith(b"shown "):
            shown = int(line.split()[1])
    _, status, usage = os.wait4(proc.pid, 0)
    if shown is None or status != 0:
        sys.exit(f"{path} did not show its window (status {status})")
    return (shown - start) / 1e6, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("bare")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    # One untimed run each warms the disk cache for both.
    run_once(args.program)
    run_once(args.bare)
    times = {"program": [], "bare": []}
    memory = {"program": [], "bare": []}
    for _ in range(args.runs):
        for name, path in (("program", args.program), ("bare", args.bare)):
            ms, mib = run_once(path)
            times[name].append(ms)
            memory[name].append(mib)

    t_prog, t_bare = statistics.median(times["program"]), statistics.median(times["bare"])
    m_prog, m_bare = statistics.median(memory["program"]), statistics.median(memory["bare"])
    print(f"{args.runs} alternate runs each, medians:")
    print(f"  start to window shown: program {t_prog:.1f} ms, bare window {t_bare:.1f} ms, "
          f"ratio {t_prog / t_bare:.3f} (target <= 1.10)")
    print(f"  peak resident memory:  program {m_prog:.1f} MiB, bare window {m_bare:.1f} MiB, "
          f"ratio {m_prog / m_bare:.3f} (target <= 1.10)")


if __name__ == "__main__":
    main()

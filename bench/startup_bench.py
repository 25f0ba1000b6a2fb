#!/usr/bin/env python3
"""Start-up cost of the program against a bare Qt window with the same widgets.

Runs both probes alternately under the display in $DISPLAY, each at least --runs times, and
prints, for two moments, the median and the extremes of the time from process start, the ratio
of the medians and the median and extremes of the ratios of the alternating pairs: "first paint event", when the window's
first frame begins to be painted, and "first frame shown", when that frame (the widgets, the
logo and the banner's text included) is done. Then the same of the peak resident memory,
each probe's own. With --instructions, it counts instead the instructions each probe runs
until those moments, once each under callgrind: unlike times, they do not depend on what else
the machine is doing.
"""
import argparse
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

MOMENTS = (("painting", "first paint event"), ("shown", "first frame shown"))
TARGET = 1.10


def run_once(path):
    start = time.monotonic_ns()
    proc = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seen = {}
    for line in proc.stdout:
        words = line.split()
        if len(words) == 2 and words[0].decode() in ("painting", "shown", "peak"):
            seen[words[0].decode()] = int(words[1])
    status = proc.wait()
    if len(seen) != 3 or status != 0:
        sys.exit(f"{path} did not show its window (status {status})")
    times = {moment: (seen[moment] - start) / 1e6 for moment, _ in MOMENTS}
    # The probe's own peak (VmHWM): a spawned child's ru_maxrss starts from its parent's.
    return times, seen["peak"] / 1024.0


def instructions(path, folder):
    """The instructions until each moment, from the counts the probe writes under callgrind."""
    out = pathlib.Path(folder) / (pathlib.Path(path).name + ".callgrind")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    counts = []
    # One file per moment, each counting from the one before.
    for part in (1, 2):
        text = pathlib.Path(f"{out}.{part}").read_text()
        counts.append(next(int(line.split()[1]) for line in text.splitlines()
                           if line.startswith(("summary:", "totals:"))))
    return {"painting": counts[0], "shown": counts[0] + counts[1]}


def spread(values, decimals=1):
    """ "126.2 (120.4 to 140.9)": the median and the extremes of the runs."""
    return (f"{statistics.median(values):.{decimals}f} ({min(values):.{decimals}f} to "
            f"{max(values):.{decimals}f})")


def count_instructions(args):
    with tempfile.TemporaryDirectory() as folder:
        program = instructions(args.program, folder)
        bare = instructions(args.bare, folder)
    print("instructions under callgrind, one run each:")
    for moment, label in MOMENTS:
        print(f"  start to {label}: program {program[moment] / 1e6:.2f} M, bare window "
              f"{bare[moment] / 1e6:.2f} M, ratio {program[moment] / bare[moment]:.3f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("bare")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()
    if args.instructions:
        count_instructions(args)
        return

    # One untimed run each warms the disk cache for both.
    run_once(args.program)
    run_once(args.bare)
    times = {name: {moment: [] for moment, _ in MOMENTS} for name in ("program", "bare")}
    memory = {"program": [], "bare": []}
    for _ in range(args.runs):
        for name, path in (("program", args.program), ("bare", args.bare)):
            moments, mib = run_once(path)
            for moment, ms in moments.items():
                times[name][moment].append(ms)
            memory[name].append(mib)

    print(f"{args.runs} alternating pairs (program, then bare window); "
          "medians (min to max) over the runs:")
    for moment, label in MOMENTS:
        program, bare = times["program"][moment], times["bare"][moment]
        pairs = [p / b for p, b in zip(program, bare)]
        within = sum(ratio <= TARGET for ratio in pairs) / len(pairs)
        print(f"  start to {label}: program {spread(program)} ms, bare window {spread(bare)} ms, "
              f"ratio of the medians {statistics.median(program) / statistics.median(bare):.3f}; "
              f"pairs' ratios {spread(pairs, 3)}, {within:.0%} of pairs within {TARGET:.2f} "
              f"(target <= {TARGET:.2f})")
    m_prog, m_bare = statistics.median(memory["program"]), statistics.median(memory["bare"])
    print(f"  peak resident memory (each probe's own): program {spread(memory['program'])} MiB, "
          f"bare window {spread(memory['bare'])} MiB, ratio of the medians {m_prog / m_bare:.3f} "
          f"(target <= {TARGET:.2f})")

if __name__ == "__main__":
    main()

# SPDX-License-Identifier: MIT
"""Renames 3000 files in a fresh temporary directory with Tarvine and with a
minimal baseline (readdir plus renameat2 in a loop), alternating the two, and
prints the median ratio of their times: once with plain output, once drawing
live in an 80x25 tmux pane. Also prints Tarvine's peak memory, and its ratio
against the baseline renaming in sorted order, as Tarvine must, which tells
the file system's cost of that order apart from the program's own."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILES = 3000


def fresh_directory(root):
    directory = tempfile.mkdtemp(dir=root)
    for i in range(FILES):
        with open(os.path.join(directory, f"F{i}.DAT"), "w"):
            pass
    return directory


def read_result(path):
    with open(path) as f:
        elapsed, peak_kib, code = f.read().split()
    os.unlink(path)
    return float(elapsed), int(peak_kib), int(code)


class PlainRunner:
    """Runs a command under `timer` with its output going to /dev/null."""

    def __init__(self, timer):
        self.timer = timer

    def run(self, directory, command, result_file):
        subprocess.run([self.timer, result_file] + command, cwd=directory,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, TERM="xterm"), check=True)


class TmuxRunner:
    """Runs each command under `timer` in a new pane of one 80x25 tmux window."""

    def __init__(self, root, timer):
        self.timer = timer
        self.socket = os.path.join(root, "tmux")
        self.tmux("start-server", ";", "set-option", "-g", "status", "off", ";",
                  "new-session", "-d", "-x", "80", "-y", "25", "-s", "bench", "sleep 3600")

    def tmux(self, *args):
        subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args], check=True,
                       capture_output=True)

    def run(self, directory, command, result_file):
        quoted = " ".join(f"'{part}'" for part in [self.timer, result_file] + command)
        self.tmux("respawn-pane", "-k", "-t", "bench", "-c", directory,
                  f"env TERM=xterm-256color NO_COLOR= {quoted}; sleep 3600")
        deadline = time.monotonic() + 60
        while not os.path.exists(result_file):
            if time.monotonic() > deadline:
                raise RuntimeError("a run in tmux did not finish")
            time.sleep(0.005)
        time.sleep(0.01)  # the line is written in one call; let it land

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def measure(runner, root, program, baseline, rounds):
    program_times, baseline_times, ratios, peaks = [], [], [], []
    for round_number in range(rounds):
        # Alternate which goes first, so neither always meets a warmer cache.
        order = [("program", program), ("baseline", baseline)]
        if round_number % 2:
            order.reverse()
        times = {}
        for name, command in order:
            directory = fresh_directory(root)
            result_file = os.path.join(root, f"{name}.result")
            runner.run(directory, command, result_file)
            elapsed, peak_kib, code = read_result(result_file)
            if code != 0:
                raise RuntimeError(f"{name} exited with {code}")
            if len(os.listdir(directory)) != FILES or not all(
                    n.startswith("X") for n in os.listdir(directory)):
                raise RuntimeError(f"{name} did not rename every file")
            shutil.rmtree(directory)
            times[name] = elapsed
            if name == "program":
                peaks.append(peak_kib)
        program_times.append(times["program"])
        baseline_times.append(times["baseline"])
        ratios.append(times["program"] / times["baseline"])
    return program_times, baseline_times, ratios, peaks


def report(label, program_times, baseline_times, ratios, peaks, target):
    median_ratio = statistics.median(ratios)
    print(f"{label}: tarvine median {statistics.median(program_times) * 1000:.1f} ms, "
          f"baseline median {statistics.median(baseline_times) * 1000:.1f} ms, "
          f"median ratio {median_ratio:.3f} (target at most {target:.2f}), "
          f"peak memory {max(peaks) / 1024:.1f} MiB (target at most 8)")
    return median_ratio <= target and max(peaks) <= 8 * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--timer", required=True, help="the timed_run program")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--root", default=None,
                        help="where to make the temporary directories (default: the system's)")
    args = parser.parse_args()
    program = [os.path.abspath(args.program), "*.DAT", "X", "FRONT"]
    baseline = [os.path.abspath(args.baseline)]
    sorted_baseline = baseline + ["--sorted"]
    timer = os.path.abspath(args.timer)

    root = tempfile.mkdtemp(prefix="tarvine-bench-", dir=args.root)
    try:
        plain = PlainRunner(timer)
        ok = report("plain", *measure(plain, root, program, baseline, args.rounds), 1.10)
        _, _, sorted_ratios, _ = measure(plain, root, program, sorted_baseline, args.rounds)
        print(f"plain, against the baseline in sorted order: median ratio "
              f"{statistics.median(sorted_ratios):.3f}")
        tmux = TmuxRunner(root, timer)
        try:
            ok &= report("live ", *measure(tmux, root, program, baseline, args.rounds), 1.25)
        finally:
            tmux.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

# SPDX-License-Identifier: MIT
"""Measures Tarvine against the floor of the same work: a C program that
reads the directory and renames the matching files in ascending order (the
order Tarvine must keep), or for a run refused for too many matches, reads
the directory as far as the 3001st match and exits with 3, or for an undo,
renames them back, latest first. Each row runs
the two alternately in one directory, put back after each run (and for an
undo first renamed by an untimed run of the same side), and prints their
median times, the median ratio of pairs of rounds with the range that holds
the true median at 95 % confidence, and Tarvine's peak memory, with the
targets; a row whose range takes in its target runs more rounds. Given
the Windows build's program and floor, a last row runs them under wine, the
floor listing and renaming through the same calls as the program. Exits
with 1 when a row misses a target."""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TMPFS = "/dev/shm"


class Work:
    """What the two do each round: the arguments each side is timed with,
    the exit codes Tarvine and the floor must give, and whether the run
    leaves the matches renamed (else under their own names); and for the
    sides in `prepared`, the arguments of an untimed run that first puts the
    directory in the state the timed run starts from."""

    def __init__(self, timed, code, leaves_renamed, prepared=None, floor_code=0):
        self.timed, self.code, self.leaves_renamed = timed, code, leaves_renamed
        self.prepared, self.floor_code = prepared or {}, floor_code


RENAME_FRONT = {"tarvine": ["*.DAT", "X", "FRONT"], "floor": ["rename", ".DAT"]}
RENAMING = Work(RENAME_FRONT, 0, leaves_renamed=True)
REFUSING = Work({"tarvine": RENAME_FRONT["tarvine"], "floor": ["refuse", ".DAT"]}, 3,
                leaves_renamed=False, floor_code=3)
# The renames are real runs, so that Tarvine's undo finds its own record and
# the floor the file of the same size it kept.
UNDOING = Work({"tarvine": ["--undo"], "floor": ["back", "X"]}, 0, leaves_renamed=False,
               prepared=RENAME_FRONT)


class Row:
    def __init__(self, label, file_system, matches, others, work, ratio, peak_mib=None,
                 live=False, windows=False):
        self.label, self.file_system = label, file_system
        self.matches, self.others, self.work = matches, others, work
        self.ratio, self.peak_mib, self.live = ratio, peak_mib, live
        self.windows = windows


ROWS = [
    Row("10 files", "ext4", 10, 0, RENAMING, 1.25),
    Row("3000 files", "ext4", 3000, 0, RENAMING, 1.05),
    Row("3000 files", "tmpfs", 3000, 0, RENAMING, 1.10),
    Row("3000 files, drawn live in tmux", "ext4", 3000, 0, RENAMING, 1.10, live=True),
    Row("3000 matches among 100000 others", "ext4", 3000, 100000, RENAMING, 1.10, 3),
    Row("3000 matches among 100000 others", "tmpfs", 3000, 100000, RENAMING, 1.10, 3),
    Row("100000 matches, refused", "ext4", 100000, 0, REFUSING, 1.25),
    Row("100000 matches, refused", "tmpfs", 100000, 0, REFUSING, 1.25),
    Row("--undo of 3000 files", "ext4", 3000, 0, UNDOING, 1.10),
    Row("3000 files, Windows under wine", "ext4", 3000, 0, RENAMING, 1.10, windows=True),
]


def match_names(row):
    return [f"F{i}.DAT" for i in range(row.matches)]


def other_names(row):
    return [f"O{i}.OTH" for i in range(row.others)]


def fill(directory, row):
    for name in match_names(row) + other_names(row):
        open(os.path.join(directory, name), "w").close()


def counted(names):
    """How many `names` there are, and the first few."""
    first = ", ".join(sorted(names)[:3])
    return f"{len(names)} ({first}{', ...' if len(names) > 3 else ''})" if names else "none"


def check_and_put_back(directory, row, who):
    """Checks that a run left exactly the names it should, and undoes its
    renames for the next round."""
    matches = match_names(row)
    renamed = ["X" + name for name in matches]
    expected = set(renamed if row.work.leaves_renamed else matches) | set(other_names(row))
    found = set(os.listdir(directory))
    if found != expected:
        raise RuntimeError(f"{who} left unexpected names: {counted(found - expected)}; "
                           f"missing names: {counted(expected - found)} ({row.label})")
    if row.work.leaves_renamed:
        for name in renamed:
            os.rename(os.path.join(directory, name), os.path.join(directory, name[1:]))


def read_result(path):
    with open(path) as f:
        elapsed, peak_kib, code = f.read().split()
    os.unlink(path)
    return float(elapsed), int(peak_kib), int(code)


def run_quietly(directory, command):
    subprocess.run(command, cwd=directory, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, TERM="xterm"), check=True)


class PlainRunner:
    """Runs a command under `timer` with its output going to /dev/null."""

    def __init__(self, timer):
        self.timer = timer

    def run(self, directory, command, result_file):
        run_quietly(directory, [self.timer, result_file] + command)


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


class WineRunner:
    """Runs each command under `timer` through wine, in a wine prefix of its
    own whose server stays up from the first run to the last (and a minute
    after, should the bench stop short), so that each run starts in a wine
    already up: what both sides pay is a program's start in wine, not
    wine's."""

    def __init__(self, root, timer):
        self.timer = timer
        prefix = os.path.join(root, "wine")
        os.mkdir(prefix)
        self.environment = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                                WINEDLLOVERRIDES="mscoree=;mshtml=")
        # A console program needs no window.
        self.environment.pop("DISPLAY", None)
        self.environment.pop("WAYLAND_DISPLAY", None)
        for command in (["wineserver", "--persistent=60"], ["wineboot", "--init"]):
            subprocess.run(command, env=self.environment, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def run(self, directory, command, result_file):
        subprocess.run([self.timer, result_file, "wine", *command], cwd=directory,
                       env=self.environment, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.environment, capture_output=True)


def pair_ratios(ratios):
    """The ratio of each pair of rounds, one in each order: its geometric
    mean holds each side's run first and its run second once, so that what
    going first does to a run drops out."""
    return [math.sqrt(first * second) for first, second in zip(ratios[::2], ratios[1::2])]


def median_range(values):
    """The median of `values` and the range between the two order statistics
    that hold the true median at 95 % confidence, whatever the values'
    distribution: a ratio whose range takes in its target cannot be told
    from it in these rounds."""
    ordered = sorted(values)
    # The ranks n/2 - 0.98 sqrt(n) and 1 + n/2 + 0.98 sqrt(n), counted from 1,
    # rounded outwards.
    outer = max(0, math.floor(len(ordered) / 2 - 0.98 * math.sqrt(len(ordered))) - 1)
    return statistics.median(ordered), ordered[outer], ordered[-1 - outer]


def run_round(row, runner, root, directory, programs, order):
    """Each side's time in one round, run in `order`, and Tarvine's peak."""
    taken, peak = {}, None
    for who in order:
        if who in row.work.prepared:
            run_quietly(directory, [programs[who], *row.work.prepared[who]])
        result_file = os.path.join(root, f"{who}.result")
        runner.run(directory, [programs[who], *row.work.timed[who]], result_file)
        elapsed, peak_kib, code = read_result(result_file)
        expected = row.work.code if who == "tarvine" else row.work.floor_code
        if code != expected:
            raise RuntimeError(f"{who} exited with {code} ({row.label})")
        check_and_put_back(directory, row, who)
        taken[who] = elapsed
        if who == "tarvine":
            peak = peak_kib / 1024
    return taken, peak


def measure(row, runner, roots, programs, rounds, most_rounds):
    """Median times of Tarvine and the floor, the median ratio of pairs of
    rounds with its range, the peak, and how many rounds it took: `rounds`,
    and as many again while the range takes in the target, up to
    `most_rounds` in all."""
    root = roots[row.file_system]
    sides = list(programs)
    # One directory for both: two filled alike still differ. Of two tmpfs
    # directories of 103000 names, the floor ran 8 % slower in the one made
    # first, whichever side it was given to.
    directory = tempfile.mkdtemp(dir=root)
    fill(directory, row)
    times = {who: [] for who in sides}
    ratios, peaks = [], []
    try:
        while True:
            for round_number in range(len(ratios), len(ratios) + rounds):
                # Alternate which goes first, so neither always meets a warmer cache.
                order = sides if round_number % 2 == 0 else list(reversed(sides))
                taken, peak = run_round(row, runner, root, directory, programs, order)
                for who in sides:
                    times[who].append(taken[who])
                ratios.append(taken["tarvine"] / taken["floor"])
                peaks.append(peak)
            ratio, low, high = median_range(pair_ratios(ratios))
            if not low <= row.ratio <= high or len(ratios) + rounds > most_rounds:
                break
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return (statistics.median(times["tarvine"]), statistics.median(times["floor"]),
            (ratio, low, high), max(peaks), len(ratios))


def pairs_of_rounds(text):
    rounds = int(text)
    if rounds < 2 or rounds % 2 != 0:
        raise argparse.ArgumentTypeError("an even number of rounds, 2 or more")
    return rounds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--timer", required=True, help="the timed_run program")
    # A row's median moves from one run of the table to the next, by 1 % on
    # the crowded rows here and by 5 to 15 % on others, as the machine itself
    # drifts. More rounds narrow it only where single runs spread widely, as
    # on the tmpfs row of 3000 renames (by 8 % at 60 rounds, 2 % at 200), so
    # a row runs on only while its range takes in its target.
    parser.add_argument("--rounds", type=pairs_of_rounds, default=60,
                        help="an even number: half run each side first (default: 60)")
    parser.add_argument("--most-rounds", type=pairs_of_rounds, default=240,
                        help="the rounds a row may take in all, in steps of --rounds, while "
                             "the range of its ratio takes in its target (default: 240)")
    parser.add_argument("--root", default=None,
                        help="where to make the ext4 directories (default: the system's)")
    parser.add_argument("--only", default=None, help="run only the rows whose label holds this")
    parser.add_argument("--windows-program", default=None,
                        help="tarvine.exe for the row under wine (build-windows/bench/tarvine.exe)")
    parser.add_argument("--windows-floor", default=None,
                        help="floor.exe for the row under wine (build-windows/bench/floor.exe)")
    args = parser.parse_args()
    if args.most_rounds < args.rounds:
        parser.error("--most-rounds must be at least --rounds")
    if (args.windows_program is None) != (args.windows_floor is None):
        parser.error("--windows-program and --windows-floor go together")
    programs = {"tarvine": os.path.abspath(args.program), "floor": os.path.abspath(args.floor)}
    windows_programs = None
    if args.windows_program is not None:
        windows_programs = {"tarvine": os.path.abspath(args.windows_program),
                            "floor": os.path.abspath(args.windows_floor)}
    timer = os.path.abspath(args.timer)

    roots = {"ext4": tempfile.mkdtemp(prefix="tarvine-bench-", dir=args.root)}
    # Both keep their records of the renames in the user's state folder's
    # place, on the ext4 side: the program its undo records, the floor a file
    # of the same size.
    state = tempfile.mkdtemp(prefix="tarvine-bench-state-", dir=args.root)
    os.environ["XDG_STATE_HOME"] = state
    if os.path.isdir(TMPFS):
        roots["tmpfs"] = tempfile.mkdtemp(prefix="tarvine-bench-", dir=TMPFS)
    plain, tmux, wine = PlainRunner(timer), None, None
    ok = True
    print(f"{'work':<36} {'fs':<6} {'tarvine':>9} {'floor':>9} {'ratio':>6} {'95 % range':>13} "
          f"{'target':>6} {'rounds':>6} {'peak':>9} {'target':>7}")
    try:
        for row in ROWS:
            if row.file_system not in roots or (args.only and args.only not in row.label):
                continue
            if row.windows and windows_programs is None:
                continue
            if row.live and tmux is None:
                tmux = TmuxRunner(roots["ext4"], timer)
            if row.windows and wine is None:
                wine = WineRunner(roots["ext4"], timer)
            runner = wine if row.windows else tmux if row.live else plain
            tarvine_time, floor_time, (ratio, low, high), peak, rounds = measure(
                row, runner, roots, windows_programs if row.windows else programs,
                args.rounds, args.most_rounds)
            met = ratio <= row.ratio and (row.peak_mib is None or peak <= row.peak_mib)
            ok &= met
            peak_target = f"{row.peak_mib} MiB" if row.peak_mib else ""
            print(f"{row.label:<36} {row.file_system:<6} {tarvine_time * 1000:>6.2f} ms "
                  f"{floor_time * 1000:>6.2f} ms {ratio:>6.3f} {low:>6.3f}-{high:<6.3f} "
                  f"{row.ratio:>6.2f} {rounds:>6} "
                  f"{peak:>5.1f} MiB {peak_target:>7}{'' if met else '  missed'}", flush=True)
    finally:
        for runner in (tmux, wine):
            if runner is not None:
                runner.close()
        for folder in [*roots.values(), state]:
            shutil.rmtree(folder, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

# SPDX-License-Identifier: MIT
"""Helpers for the end-to-end tests: the built binary, temporary directories
of files and what their entries are, and a private tmux server with a pane
whose screen, colours, cursor and exit status are read back."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

BINARY = os.environ.get("TARVINE_BINARY", "")

# The help page as the program lays it out, rows 1 to 24.
HELP_PAGE = [
    " " * 33 + "Help Screen!",
    "",
    " " * 13 + "Example: Tarvine *.* AN- [FRONT,INSERT,END,NEW] [3]",
    "",
    " " * 8 + "AN- is example of whatever is to be added to each *.* file name",
    "",
    " " * 12 + "*.* is example of whichever file name(s) to be renamed",
    "",
    " " * 13 + "FRONT would place AN- in front of each *.* file name",
    "",
    " " * 10 + "INSERT would place AN- in position 3 of each *.* file name",
    " " * 20 + "(4th parameter is the insert position)",
    "",
    " " * 13 + "END would place AN- at the end of each *.* file name",
    "",
    " " * 9 + "NEW would give all *.* files new names starting at AN-00003.*",
    " " * 9 + "(4th parameter is the starting number padded to 8 characters)",
    "",
]

BANNER = [
    " " * 17 + "┌" + "─" * 44 + "┐",
    " " * 17 + "│ Tarvine   ♥ Wendelmarquist ♥   Version 1.2 │",
    " " * 17 + "│ 22 December 2026            Free software! │",
    " " * 17 + "└" + "─" * 44 + "┘",
]

NO_PARAMETERS_SCREEN = HELP_PAGE + [
    " " * 30 + "Options used: None",
    " " * 23 + "command line parameter(s) missing",
] + BANNER


# ANSI colour indexes as the terminal reports them.
RED, LIGHT_GREEN, YELLOW, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, WHITE = 1, 10, 11, 14, 9, 13, 15


_DOS_CHARACTER = r"[A-Za-z0-9!#$%&'()\-@^_`{}~]"
_DOS_NAME = re.compile(f"{_DOS_CHARACTER}{{1,8}}(\\.{_DOS_CHARACTER}{{1,3}})?")


def require_tools(test, *tools):
    """Skips `test`, saying why, when a tool it needs is not installed. Under
    CI=true a missing tool fails it instead, so that a missing install step
    shows rather than hides behind a skip."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if not missing:
        return
    reason = "needs " + ", ".join(missing)
    if os.environ.get("CI") == "true":
        test.fail(reason)
    test.skipTest(reason)


def is_dos_name(name):
    """Whether the program can see `name`: a valid 8.3 name."""
    return _DOS_NAME.fullmatch(name) is not None


def extension(name):
    return name[name.find("."):] if "." in name else ""


def snapshot(root):
    """Every entry under `root`, links not followed: its path and what it is
    (a directory, a link with its target, or a file with a hash of its
    content)."""
    entries = {}
    for directory, subdirectories, files in os.walk(root):
        for name in subdirectories + files:
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root)
            if os.path.isdir(path) and not os.path.islink(path):
                entries[relative] = ("directory",)
            else:
                entries[relative] = snapshot_entry(path)
    return entries


def identities(directory):
    """Each entry of `directory` by name, with what makes it itself: a link's
    target, a file's content, a directory's whole tree."""
    found = {}
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if os.path.islink(path) or not os.path.isdir(path):
            found[name] = snapshot_entry(path)
        else:
            found[name] = ("directory", tuple(sorted(snapshot(path).items())))
    return found


def snapshot_entry(path):
    if os.path.islink(path):
        return ("link", os.readlink(path))
    try:
        with open(path, "rb") as f:
            return ("file", hashlib.sha256(f.read()).hexdigest())
    except PermissionError:
        return ("file", "unreadable")


class DirectoryTestCase(unittest.TestCase):
    """A test with a fresh temporary directory of its own."""

    def setUp(self):
        if not BINARY:
            self.skipTest("TARVINE_BINARY is not set")
        self.directory = self.new_directory()

    def new_directory(self):
        directory = tempfile.mkdtemp(prefix="tarvine-e2e-")
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        return directory

    def make_files(self, *names, content="", directory=None):
        """Files whose content is their own name unless told."""
        for name in names:
            with open(os.path.join(directory or self.directory, name), "w") as f:
                f.write(content or name)

    def assertRenamedSafely(self, before, after, context=""):
        """`before` and `after` are the identities of a directory's entries
        around a run, each entry unlike the others. Nothing may be lost,
        doubled or replaced; an entry may only move from a valid 8.3 name to
        another with the same extension that no other entry has, in any
        case."""
        self.assertEqual(sorted(before.values()), sorted(after.values()), context)
        name_after = {identity: name for name, identity in after.items()}
        folded = [name.lower() for name in after]
        for old, identity in before.items():
            new = name_after[identity]
            if new == old:
                continue
            self.assertTrue(is_dos_name(old), f"{context}: {old!r} was renamed")
            self.assertTrue(is_dos_name(new), f"{context}: renamed to {new!r}")
            self.assertEqual(extension(old), extension(new), context)
            self.assertEqual(1, folded.count(new.lower()), f"{context}: {new!r} twice")

    def assertDryRunPredicts(self, dry, real, before, after, context=""):
        """`dry` and `real` are the results of one command line, with
        --dry-run and without, on two copies of a directory whose entries'
        identities were `before`; `after` is the real copy's once it ran.
        The dry run must have shown the same screen, listed each entry's fate
        as the real run met it, and ended with the same exit code."""
        self.assertEqual(real.returncode, dry.returncode, context)
        if real.stdout == "" and real.returncode == 2:  # an unknown option
            self.assertEqual(real.stderr, dry.stderr, context)
            return
        self.assertEqual(real.stdout, dry.stdout[:len(real.stdout)], context)
        lines = dry.stdout[len(real.stdout):].split("\n")
        self.assertEqual("", lines.pop(), context)
        closing = _DRY_RUN_CLOSING.fullmatch(lines.pop())
        self.assertIsNotNone(closing, context)
        entries = [_dry_run_entry(line) for line in lines]
        stopped = real.returncode == 4
        predicted = {old: new for old, new, note in entries if note is None and not stopped}
        self.assertEqual((len(predicted), len(entries)), (int(closing[1]), int(closing[2])),
                         context)

        name_after = {identity: name for name, identity in after.items()}
        for name, identity in before.items():
            self.assertEqual(predicted.get(name, name), name_after[identity],
                             f"{context}: {name}")
        refused = [f"tarvine: not renamed: {old} -> {new}: {note[len('not renamed: '):]}"
                   for old, new, note in entries if note and note.startswith("not renamed: ")]
        self.assertEqual(refused, [line for line in real.stderr.split("\n")
                                   if line.startswith("tarvine: not renamed: ")], context)
        if stopped:
            self.assertTrue(any(note and note.startswith("too long: ")
                                for _, _, note in entries), context)

    def listing(self, directory=None):
        return sorted(os.listdir(directory or self.directory))

    def start(self, *args, env=None, directory=None, **terminal):
        """Starts the program in a tmux pane, closed when the test ends."""
        require_tools(self, "tmux")
        run = TerminalRun(directory or self.directory, args, env, **terminal)
        self.addCleanup(run.close)
        return run

    def assertCells(self, screen, row, column, text, foreground, blink=False):
        cells = screen[row - 1][column - 1:column - 1 + len(text)]
        self.assertEqual(text, "".join(c.char for c in cells), f"row {row} column {column}")
        for offset, cell in enumerate(cells):
            if cell.char == " ":
                continue  # a blank looks alike in every colour, so none is sent
            where = f"row {row} column {column + offset}"
            self.assertEqual(foreground, cell.foreground, where)
            self.assertEqual(blink, cell.blink, where)

    def assertUsableAfterTheEnd(self, run):
        """The shell's next output (the marker the run's script prints) is
        right under the last screen, in the default colours, with the cursor
        shown after it."""
        column, row, visible = run.cursor()
        self.assertTrue(visible, "cursor shown")
        self.assertEqual(4, column)
        cells = run.screen()[row - 1][:3]
        self.assertEqual("END", "".join(cell.char for cell in cells))
        self.assertTrue(all(cell.foreground is None and not cell.blink for cell in cells))

    def run_plain(self, *args, env=None, directory=None):
        """Runs the program with its output through a pipe."""
        return subprocess.run([BINARY, *args], cwd=directory or self.directory,
                              capture_output=True, text=True, env=plain_environment(env),
                              timeout=60)


_DRY_RUN_CLOSING = re.compile(
    r"(\d+) of (\d+) entr(?:y|ies) would be renamed; nothing was renamed \(dry run\)\.")


def _dry_run_entry(line):
    """(old, new, note) of a line of a dry run's list; note is None for a
    rename that would be made. Neither name can hold a blank."""
    old, rest = line.split(" -> ", 1)
    new, _, note = rest.partition("  ")
    return old, new, note or None


def fingerprint(directory):
    """What any rename in `directory` would change: the directory's own
    times, and each entry's name, inode and times, links not followed."""
    entries = {}
    for name in os.listdir(directory):
        status = os.lstat(os.path.join(directory, name))
        entries[name] = (status.st_ino, status.st_mtime_ns, status.st_ctime_ns)
    status = os.lstat(directory)
    return status.st_mtime_ns, status.st_ctime_ns, entries


class FrontRunTestCase(DirectoryTestCase):
    """A test of `*.DAT X FRONT` over F0.DAT to F2999.DAT, a full table."""

    FILES = 3000
    WORDS = ("*.DAT", "X", "FRONT")

    def names(self):
        return [f"F{i}.DAT" for i in range(self.FILES)]

    def prepare(self):
        """The test's directory holding the files afresh."""
        for name in os.listdir(self.directory):
            os.unlink(os.path.join(self.directory, name))
        self.make_files(*self.names())

    def renamed_count(self):
        """How many files carry their new name; fails unless every file has
        exactly one of its two names."""
        present = set(os.listdir(self.directory))
        self.assertEqual(self.FILES, len(present))
        for old in self.names():
            self.assertNotEqual(old in present, "X" + old in present, old)
        return sum(name.startswith("X") for name in present)


# In a sanitizer build, a report ends the program with a status no run of
# it can have, so every check of the exit status catches it.
SANITIZER_EXIT = "exitcode=86"


def plain_environment(extra=None):
    env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR",)}
    env["TERM"] = "xterm-256color"
    env["ASAN_OPTIONS"] = SANITIZER_EXIT
    env["UBSAN_OPTIONS"] = f"halt_on_error=1:{SANITIZER_EXIT}"
    env.update(extra or {})
    return env


# Colour of a cell as tmux reports it: an ANSI colour index 0-15, or None
# for the terminal's default.
class Cell:
    def __init__(self, char, foreground, blink):
        self.char = char
        self.foreground = foreground
        self.blink = blink


_SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_capture(text):
    """Parses capture-pane -p -e output into rows of cells. The attributes
    carry over from one line to the next, as tmux writes only changes."""
    foreground, blink = None, False
    rows = []
    for line in text.split("\n"):
        cells = []
        position = 0
        for match in _SGR.finditer(line):
            for char in line[position:match.start()]:
                cells.append(Cell(char, foreground, blink))
            position = match.end()
            codes = [int(c) if c else 0 for c in match.group(1).split(";")]
            i = 0
            while i < len(codes):
                code = codes[i]
                if code == 0:
                    foreground, blink = None, False
                elif code == 5:
                    blink = True
                elif code == 25:
                    blink = False
                elif 30 <= code <= 37:
                    foreground = code - 30
                elif 90 <= code <= 97:
                    foreground = code - 90 + 8
                elif code == 39:
                    foreground = None
                elif code == 38 and i + 2 < len(codes) and codes[i + 1] == 5:
                    foreground = codes[i + 2]
                    i += 2
                i += 1
        for char in line[position:]:
            cells.append(Cell(char, foreground, blink))
        rows.append(cells)
    return rows


class TerminalRun:
    """One run of the program in a tmux pane (80x25 unless told) with a
    private server."""

    def __init__(self, directory, args, env=None, shell_setup=":", width=80, height=25,
                 job_control=False):
        self.height = height
        self.socket_dir = tempfile.mkdtemp(prefix="tarvine-tmux-")
        self.socket = os.path.join(self.socket_dir, "socket")
        self.status_file = os.path.join(self.socket_dir, "status")
        self.pid_file = os.path.join(self.socket_dir, "pid")
        self.sanitizer_log = os.path.join(self.socket_dir, "sanitizer")
        variables = {"TERM": "xterm-256color", "NO_COLOR": "",
                     "ASAN_OPTIONS": f"log_path={self.sanitizer_log}:{SANITIZER_EXIT}",
                     "UBSAN_OPTIONS": f"log_path={self.sanitizer_log}:halt_on_error=1:"
                                      f"{SANITIZER_EXIT}"}
        variables.update(env or {})
        exports = " ".join(f"{k}={shell_quote(v)}" for k, v in variables.items())
        # The program keeps the pid of the shell that writes it down.
        command = " ".join(shell_quote(a) for a in [
            "sh", "-c", f'echo $$ > {shell_quote(self.pid_file)}; exec "$@"', "sh",
            BINARY, *args])
        # The title, set once the program has ended, is the barrier: tmux has
        # then taken in everything the program wrote before it. `shell_setup`
        # runs first, for instance to keep the shell alive through a Ctrl-C.
        # With job control the program is a job of its own, and a stopped one
        # is brought back by `fg` once a line is typed.
        resume = ("if [ $s -eq 148 ]; then read line; fg >/dev/null; s=$?; fi; "
                  if job_control else "")
        script = (f"{'set -m; ' if job_control else ''}{shell_setup}; "
                  f"cd {shell_quote(directory)} && env {exports} {command}; s=$?; {resume}"
                  f"echo $s > {shell_quote(self.status_file)}; "
                  f"printf 'END'; printf '\\033]2;tarvine-done\\033\\\\'; exec sleep 120")
        try:
            self.tmux("start-server", ";", "set-option", "-g", "status", "off", ";",
                      "new-session", "-d", "-x", str(width), "-y", str(height), "-s", "run",
                      "sh", "-c", script)
        except BaseException:
            self.close()
            raise

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, check=True).stdout

    def pid(self, timeout=30):
        """The program's process id, once it has started."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.pid_file) as f:
                    return int(f.read())
            except (FileNotFoundError, ValueError):
                time.sleep(0.005)
        raise AssertionError("the program did not start in time")

    def send_keys(self, *keys):
        self.tmux("send-keys", "-t", "run", *keys)

    def done(self):
        """Whether the program has ended and tmux has shown all it wrote."""
        title = self.tmux("display-message", "-p", "-t", "run", "#{pane_title}").strip()
        return title == "tarvine-done"

    def wait(self, timeout=60):
        """Waits for the program to end; returns its exit status as the
        shell saw it (128 + n for a signal)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.done():
                with open(self.status_file) as f:
                    return int(f.read().strip())
            time.sleep(0.02)
        raise AssertionError("the program did not end in time")

    def screen(self):
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-t", "run"))

    def rows(self):
        return self.tmux("capture-pane", "-p", "-t", "run").split("\n")[:self.height]

    def cursor(self):
        """(column, row, visible), 1-based, of the terminal's cursor."""
        x, y, flag = self.tmux("display-message", "-p", "-t", "run",
                               "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(x) + 1, int(y) + 1, flag == "1"

    def sanitizer_reports(self):
        return [name for name in os.listdir(self.socket_dir) if name.startswith("sanitizer")]

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.socket_dir, ignore_errors=True)


def shell_quote(text):
    return "'" + str(text).replace("'", "'\\''") + "'"


def strip_trailing(rows):
    """Rows without trailing blanks, and without blank rows at the end."""
    rows = [row.rstrip(" ") for row in rows]
    while rows and not rows[-1]:
        rows.pop()
    return rows

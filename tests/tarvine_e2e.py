# SPDX-License-Identifier: MIT
"""Helpers for the end-to-end tests: the program under test (the built
binary, or the Windows program under wine), temporary directories
of files and what their entries are, and a private tmux server with a pane
whose screen, colours, cursor and exit status are read back."""

import atexit
import ctypes
import hashlib
import os
import platform
import pwd
import re
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from run_suite import NOT_APPLICABLE
from wine_prefix import wine_environment, wine_variables, without_wines_lines

BINARY = os.environ.get("TARVINE_BINARY", "")
# The Windows program (tarvine.exe), where the suites run against it under
# wine: then BINARY is unset, and LINUX_BINARY names the Linux program that
# the Windows one is compared with, where it is built.
WINDOWS_PROGRAM = os.environ.get("TARVINE_WINDOWS_PROGRAM", "")
ON_WINDOWS = bool(WINDOWS_PROGRAM)
LINUX_BINARY = os.environ.get("TARVINE_LINUX_BINARY", "")
# The command that starts the program under test: its first word a path,
# for a wrapper that runs it by execv.
if ON_WINDOWS:
    PROGRAM = [shutil.which("wine") or "wine", WINDOWS_PROGRAM]
else:
    PROGRAM = [BINARY] if BINARY else []
# A console cannot blink: the Windows program shows blinking text steady.
CAN_BLINK = not ON_WINDOWS
# Whether a symbolic link is an entry of its own. wine shows the Windows
# program a symbolic link as the entry it leads to, and a rename moves
# that entry, wherever it is; on Windows a link is a reparse point, which
# a rename moves as itself.
LINKS_ARE_ENTRIES = not ON_WINDOWS
# Built with the sanitizers, whose memory makes the program's peak mean nothing.
INSTRUMENTED = os.environ.get("TARVINE_INSTRUMENTED") == "1"

# Every real run keeps an undo record: the tests keep theirs out of the
# user's state folder, each test process in a folder of its own.
STATE_HOME = tempfile.mkdtemp(prefix="tarvine-state-")
atexit.register(shutil.rmtree, STATE_HOME, ignore_errors=True)
os.environ["XDG_STATE_HOME"] = STATE_HOME
# The preloaded shim that holds a run at a chosen rename (shims/hold_rename.c).
HOLD_SHIM = os.environ.get("TARVINE_HOLD_RENAME", "")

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

# What --help shows: the same screen, with nothing said to be missing.
HELP_ASKED_SCREEN = HELP_PAGE + [" " * 30 + "Options used: None", ""] + BANNER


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
    skip_or_fail(test, "needs " + ", ".join(missing))


def skip_or_fail(test, reason):
    if os.environ.get("CI") == "true":
        test.fail(reason)
    test.skipTest(reason)


def unless_linux(reason):
    """Skips a test or a class of them, saying why, where the suites run
    against the Windows program: for what only Linux has (a shim, a mount,
    another user) or only Linux does."""
    return unittest.skipIf(ON_WINDOWS, NOT_APPLICABLE + reason)


def run_program(args, cwd, env=None, wrapper=(), timeout=120, **options):
    """The program under test run with `args` in `cwd`, through `wrapper`
    (a command that ends by running its arguments), its input nothing, its
    output and error captured as text unless `options` (subprocess.run's)
    say otherwise. Under wine, standard error comes without wine's own
    lines."""
    options.setdefault("text", True)
    if "stdout" not in options and "stderr" not in options:
        options["capture_output"] = True
    result = subprocess.run([*wrapper, *PROGRAM, *args], cwd=cwd, env=plain_environment(env),
                            stdin=subprocess.DEVNULL, timeout=timeout, **options)
    if ON_WINDOWS and result.stderr is not None:
        result.stderr = without_wines_lines(result.stderr)
    return result


def require_private_mounts(test):
    """Skips `test`, saying why, unless this process can make a mount
    namespace of its own whose mounts stay private: it needs root, and a
    chroot cannot change the propagation of its root."""
    require_tools(test, "unshare")
    if os.geteuid() != 0:
        test.skipTest("needs root for a private mount namespace")
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        test.skipTest("cannot make a private mount namespace here: " +
                      (probe.stderr.strip() or f"unshare exited with {probe.returncode}"))


_CLONE_NEWNS = 0x00020000
_MS_REC, _MS_PRIVATE = 0x4000, 1 << 18
_in_private_mounts = False


def enter_private_mounts(test):
    """Moves this test process into a mount namespace of its own, once, so
    that a mount a failed test leaves behind goes with the process and none
    ever shows outside it, nor meets a desktop's automounter or indexer."""
    global _in_private_mounts
    require_private_mounts(test)
    if _in_private_mounts:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    if (libc.unshare(_CLONE_NEWNS) != 0 or
            libc.mount(b"none", b"/", None, _MS_REC | _MS_PRIVATE, None) != 0):
        skip_or_fail(test, "cannot make a private mount namespace: " +
                     os.strerror(ctypes.get_errno()))
    _in_private_mounts = True


def is_dos_name(name):
    """Whether the program can see `name`: a valid 8.3 name."""
    return _DOS_NAME.fullmatch(name) is not None


def extension(name):
    return name[name.find("."):] if "." in name else ""


def content_of(path):
    with open(path, "rb") as f:
        return f.read()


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


def wait_until(condition, what, timeout=60):
    """Polls `condition` until it holds; fails saying `what` did not happen.
    The timeout only ends a test that has already failed."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not happen in {timeout} s")
        time.sleep(0.005)


def process_state(pid):
    """The kernel's state letter for `pid` (R running, S sleeping in a call
    that a signal interrupts, T stopped, Z ended), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):  # gone before, or while, read
        return None


# write(2) by the number /proc/PID/syscall shows it under, on the machines
# whose numbers are known here.
_WRITE_SYSCALL = {"x86_64": 1, "aarch64": 64, "riscv64": 64, "loongarch64": 64}


def write_syscall_number(test):
    """The number of write(2) on this machine; skips `test` where unknown."""
    number = _WRITE_SYSCALL.get(platform.machine())
    if number is None:
        skip_or_fail(test, f"the number of write(2) on {platform.machine()} is not known here")
    return number


def blocked_in_write(pid, fd, number):
    """Whether `pid` sleeps in a write(2) to `fd` (`number` is the call's,
    from write_syscall_number): /proc/PID/syscall shows the call and its
    arguments only while the process is blocked in it."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except (FileNotFoundError, ProcessLookupError):
        return False
    return (len(fields) > 1 and fields[0] == str(number) and int(fields[1], 16) == fd
            and process_state(pid) == "S")


def as_a_foreground_command():
    """Sets up a program's process as a shell would for a command in the
    foreground (a preexec_fn): the tests may run in the background, where
    SIGINT and SIGQUIT are ignored, and a program keeps a signal ignored.
    SIGQUIT would leave a core file among the files being counted."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class RenameHold:
    """Holds a run at chosen renames, counted from 1, through the preloaded
    shim: `environment()` goes into the program's environment. Each held
    rename waits, not yet made, until `release()`, or until a signal comes
    (unless `through_signals`, when the shim tells of the signal and goes on
    waiting). `calls` are renameat2 calls. Where the file system lacks
    RENAME_NOREPLACE, `plain_renames` are rename(2) calls, and `looks` are
    claims of a new name (made with O_EXCL or mkdir) whose every look by
    name is held; both are counted on their own, for names of the current
    directory only."""

    def __init__(self, calls, through_signals=False, plain_renames=(), looks=()):
        self.directory = tempfile.mkdtemp(prefix="tarvine-hold-")
        paths = [os.path.join(self.directory, name) for name in ("held", "release")]
        for path in paths:
            os.mkfifo(path)
        # Open for reading and writing, so that neither end of either FIFO
        # ever meets an empty side: the shim never blocks opening them, and
        # a read never sees an end of file while the test lives.
        self.held, self.releases = (os.open(path, os.O_RDWR) for path in paths)
        self.pending = b""
        self.variables = {"LD_PRELOAD": HOLD_SHIM, "HOLD_RENAME_FIFOS": self.directory,
                          "HOLD_RENAME_AT": ",".join(str(call) for call in calls)}
        for variable, held in (("HOLD_PLAIN_RENAME_AT", plain_renames),
                               ("HOLD_LOOK_AT", looks)):
            if held:
                self.variables[variable] = ",".join(str(call) for call in held)
        if through_signals:
            self.variables["HOLD_RENAME_THROUGH_SIGNALS"] = "1"

    def environment(self):
        return dict(self.variables)

    def message(self, timeout=60):
        said = self.poll(timeout)
        if said is None:
            raise AssertionError("the shim said nothing in time")
        return said

    def poll(self, timeout):
        """The shim's next message, or None if it says nothing within
        `timeout` seconds."""
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.held], [], [], timeout)
            if not ready:
                return None
            self.pending += os.read(self.held, 256)
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def wait_held(self, call):
        """Waits until the run is held at rename `call`: `call` - 1 renames
        are made."""
        self.expect(f"held {call}")

    def expect(self, message, process=None):
        """Waits for the shim's next message, which must be `message`:
        "signal" once a signal has come to a held rename, "going on" once it
        is made. Given the run's `process`, fails as soon as it has ended
        without a word, as a run that never makes the held call does."""
        deadline = time.monotonic() + 60
        said = None
        while said is None:
            said = self.poll(0.05 if process else 60)
            if said is None and process is not None and process.poll() is not None:
                raise AssertionError(f"the run ended with {process.returncode} before the "
                                     f"shim said {message!r}")
            if said is None and time.monotonic() > deadline:
                raise AssertionError("the shim said nothing in time")
        if said != message:
            raise AssertionError(f"the shim said {said!r}, not {message!r}")

    def release(self):
        os.write(self.releases, b"r")

    def close(self):
        """Lets every hold go on."""
        for fd in (self.held, self.releases):
            os.close(fd)
        shutil.rmtree(self.directory, ignore_errors=True)


class DirectoryTestCase(unittest.TestCase):
    """A test with a fresh temporary directory of its own."""

    def setUp(self):
        if not PROGRAM:
            self.skipTest("TARVINE_BINARY is not set")
        if ON_WINDOWS:
            require_tools(self, "wine")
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

    def make_empty_files(self, names, directory=None):
        """Empty files, as many as a large directory holds: each made
        through one descriptor of the directory, not by its path."""
        fd = os.open(directory or self.directory, os.O_RDONLY | os.O_DIRECTORY)
        try:
            for name in names:
                os.close(os.open(name, os.O_CREAT | os.O_WRONLY, 0o600, dir_fd=fd))
        finally:
            os.close(fd)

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
        as the real run met it, and ended with the same exit code. An entry
        marked `may be refused` is predicted renamed, but the real run may
        have refused it: then only its own count of refusals on row 5 and
        its exit code of 1 tell it from the prediction."""
        if real.stdout == "" and real.returncode == 2:  # an unknown option
            self.assertEqual(real.returncode, dry.returncode, context)
            self.assertEqual(real.stderr, dry.stderr, context)
            return
        real_screen = real.stdout.split("\n")
        self.assertEqual("", real_screen.pop(), context)
        lines = dry.stdout.split("\n")
        self.assertEqual("", lines.pop(), context)
        dry_screen, lines = lines[:len(real_screen)], lines[len(real_screen):]
        closing = _DRY_RUN_CLOSING.fullmatch(lines.pop())
        self.assertIsNotNone(closing, context)
        entries = [_dry_run_entry(line) for line in lines]
        stopped = real.returncode == 4
        cautioned = {old for old, _, note in entries
                     if note and note.startswith("may be refused: ")}
        predicted = {old: new for old, new, note in entries
                     if (note is None or old in cautioned) and not stopped}
        self.assertEqual((len(predicted), len(entries), len(cautioned)),
                         (int(closing[1]), int(closing[2]), int(closing[3] or 0)), context)

        # Each refusal line of the real run, by the entry's old name.
        real_refused = {line[len(_REFUSAL):].split(" -> ", 1)[0]: line
                        for line in real.stderr.split("\n") if line.startswith(_REFUSAL)}
        name_after = {identity: name for name, identity in after.items()}
        for name, identity in before.items():
            fate = name if name in cautioned and name in real_refused else predicted.get(name, name)
            self.assertEqual(fate, name_after[identity], f"{context}: {name}")
        # A reason that holds for the whole directory is one line for the run,
        # "N entries: REASON", in place of a line for each.
        grouped, grouped_keys = {}, set()
        for line in real.stderr.split("\n"):
            match = _GROUPED_REFUSAL.fullmatch(line)
            if match:
                grouped[match[2]] = int(match[1])
                grouped_keys.add(line[len(_REFUSAL):])
        refused = [f"{_REFUSAL}{old} -> {new}: {note[len('not renamed: '):]}"
                   for old, new, note in entries if note and note.startswith("not renamed: ")
                   and note[len("not renamed: "):] not in grouped]
        for reason, count in grouped.items():
            self.assertEqual(count, sum(note == "not renamed: " + reason for _, _, note in entries),
                             f"{context}: {reason}")
        self.assertEqual(refused, [line for old, line in real_refused.items()
                                   if old not in cautioned and old not in grouped_keys],
                         context)
        if stopped:
            self.assertTrue(any(note and note.startswith("too long: ")
                                for _, _, note in entries), context)

        if cautioned & real_refused.keys():
            self.assertEqual((1 if refused else 0, 1), (dry.returncode, real.returncode), context)
            self.assertEqual(" " * 29 + f"   Not Renamed: {len(real_refused)}", real_screen[4],
                             context)
            del real_screen[4], dry_screen[4]
        else:
            self.assertEqual(real.returncode, dry.returncode, context)
        self.assertEqual(real_screen, dry_screen, context)

    def hold_renames(self, *calls, through_signals=False, plain_renames=(), looks=()):
        """A hold at the renames `calls` (and the other calls RenameHold
        takes), let go when the test ends."""
        if not HOLD_SHIM:
            skip_or_fail(self, "TARVINE_HOLD_RENAME is not set")
        hold = RenameHold(calls, through_signals, plain_renames, looks)
        self.addCleanup(hold.close)
        return hold

    def run_on_read_only_mount(self, *args):
        """The program run in the test's directory with `args`, the
        directory bind-mounted read-only on itself in a mount namespace of
        this one command."""
        require_private_mounts(self)
        script = ('mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && '
                  'shift && exec "$@"')
        return subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                               script, "sh", self.directory, BINARY, *args],
                              capture_output=True, text=True, env=plain_environment(),
                              timeout=120)

    def mount_without_rename_noreplace(self, *options, source=None):
        """`source`, or a fresh directory, seen through bindfs, which lacks
        the flag, with bindfs's `options`; the source and the mount."""
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            self.skipTest("needs /dev/fuse")
        require_tools(self, "bindfs")
        source, mount = source or self.new_directory(), self.new_directory()
        subprocess.run(["bindfs", *options, source, mount], check=True, timeout=30)
        unmount = shutil.which("fusermount3") or "fusermount"

        def unmount_it():
            # Lazily where a program of a failed test still has it open, so
            # that bindfs ends once that program has.
            if subprocess.run([unmount, "-u", mount], capture_output=True).returncode != 0:
                subprocess.run([unmount, "-u", "-z", mount], capture_output=True)

        self.addCleanup(unmount_it)
        return source, mount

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
            self.assertEqual(blink and CAN_BLINK, cell.blink, where)

    def assertUsableAfterTheEnd(self, run):
        """The shell's next output (the marker the run's script prints) is
        right under the last screen, in the default colours, with the cursor
        shown after it."""
        column, row, visible = run.cursor()
        self.assertTrue(visible, "cursor shown")
        self.assertEqual(4, column)
        cells = run.screen()[row - 1][:3]
        self.assertEqual("END", "".join(cell.char for cell in cells))
        # wine's console draws on the terminal from a process of its own,
        # which may still be drawing as the shell goes on: the colours the
        # shell's output gets are then wine's.
        if not ON_WINDOWS:
            self.assertTrue(all(cell.foreground is None and not cell.blink for cell in cells))

    def run_plain(self, *args, env=None, directory=None):
        """Runs the program with its output through a pipe."""
        return run_program(args, directory or self.directory, env=env)

    def run_with_peak(self, *args, env=None, directory=None):
        """The result of the program run as run_plain runs it, and its own
        peak resident memory in KiB, by GNU time: a child forked by the test
        process would be charged with all of the test's memory."""
        gnu_time = shutil.which("time") or "/usr/bin/time"
        if not os.access(gnu_time, os.X_OK):
            skip_or_fail(self, "needs GNU time to measure the program's own peak memory")
        report = os.path.join(self.new_directory(), "peak")
        result = subprocess.run([gnu_time, "-o", report, "-f", "%M", BINARY, *args],
                                cwd=directory or self.directory, capture_output=True, text=True,
                                env=plain_environment(env), timeout=120)
        with open(report) as f:
            return result, int(f.read().split()[-1])


_REFUSAL = "tarvine: not renamed: "
_GROUPED_REFUSAL = re.compile(r"tarvine: not renamed: (\d+) entries: (.+)")
_DRY_RUN_CLOSING = re.compile(
    r"(\d+) of (\d+) entr(?:y|ies) would be renamed"
    r"(?: \((\d+) may be refused(?:: the file system is full)?\))?"
    r"; nothing was renamed \(dry run\)\.")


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
# it can have, so every check of the exit status catches it. The runtime
# would refuse to start after a preloaded shim; the shim is not
# instrumented and replaces nothing the runtime intercepts.
SANITIZER_EXIT = "exitcode=86"
ASAN_OPTIONS = f"verify_asan_link_order=0:{SANITIZER_EXIT}"


# The prefix that runs a command as a user without rights of its own.
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def run_as_nobody(*command, cwd, user=AS_NOBODY):
    """`command` run in `cwd` by a user without rights to it (a setpriv
    prefix), who has a state folder of their own for the run's undo
    record."""
    with tempfile.TemporaryDirectory(prefix="tarvine-nobody-") as state:
        nobody = pwd.getpwnam("nobody")
        os.chown(state, nobody.pw_uid, nobody.pw_gid)
        return subprocess.run([*user, *command], cwd=cwd, capture_output=True, text=True,
                              env=plain_environment({"XDG_STATE_HOME": state}), timeout=120)


def plain_environment(extra=None):
    env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR",)}
    env["TERM"] = "xterm-256color"
    env["ASAN_OPTIONS"] = ASAN_OPTIONS
    env["UBSAN_OPTIONS"] = f"halt_on_error=1:{SANITIZER_EXIT}"
    env.update(extra or {})
    return wine_environment(env) if ON_WINDOWS else env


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
    private server. `program` is the command that starts it, the program
    under test unless told (for instance the Linux program that the Windows
    one is compared with)."""

    def __init__(self, directory, args, env=None, shell_setup=":", width=80, height=25,
                 job_control=False, background=False, program=None):
        self.height = height
        self.socket_dir = tempfile.mkdtemp(prefix="tarvine-tmux-")
        self.socket = os.path.join(self.socket_dir, "socket")
        self.status_file = os.path.join(self.socket_dir, "status")
        self.pid_file = os.path.join(self.socket_dir, "pid")
        self.sanitizer_log = os.path.join(self.socket_dir, "sanitizer")
        variables = {"TERM": "xterm-256color", "NO_COLOR": "", "XDG_STATE_HOME": STATE_HOME,
                     "ASAN_OPTIONS": f"log_path={self.sanitizer_log}:{ASAN_OPTIONS}",
                     "UBSAN_OPTIONS": f"log_path={self.sanitizer_log}:halt_on_error=1:"
                                      f"{SANITIZER_EXIT}"}
        if ON_WINDOWS:
            variables.update(wine_variables())
        variables.update(env or {})
        exports = " ".join(f"{k}={shell_quote(v)}" for k, v in variables.items())
        # The program keeps the pid of the shell that writes it down.
        command = " ".join(shell_quote(a) for a in [
            "sh", "-c", f'echo $$ > {shell_quote(self.pid_file)}; exec "$@"', "sh",
            *(program or PROGRAM), *args])
        # The title, set once the program has ended, is the barrier: tmux has
        # then taken in everything the program wrote before it. `shell_setup`
        # runs first, for instance to keep the shell alive through a Ctrl-C.
        # With job control the program is a job of its own, and a stopped one
        # is brought back by `fg` once a line is typed. A background job is
        # brought to the foreground by `fg` once a line is typed.
        launch = f"env {exports} {command}"
        if background:
            launch += " & read line; fg >/dev/null"
        resume = ("if [ $s -eq 148 ]; then read line; fg >/dev/null; s=$?; fi; "
                  if job_control else "")
        script = (f"{'set -m; ' if job_control or background else ''}{shell_setup}; "
                  f"cd {shell_quote(directory)} && {launch}; s=$?; {resume}"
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

    def hold_output(self):
        """Holds the program's output by Ctrl-S, and returns once the
        terminal has stopped taking output: the key reaches the terminal's
        line discipline some time after tmux sends it, so a write of a NUL
        (which the pane ignores) without blocking is tried until it is
        refused."""
        self.send_keys("C-s")
        tty = self.tmux("display-message", "-p", "-t", "run", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            def refused():
                try:
                    os.write(fd, b"\0")
                except BlockingIOError:
                    return True
                return False
            wait_until(refused, "Ctrl-S holding the output")
        finally:
            os.close(fd)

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

# SPDX-License-Identifier: MIT
"""Stop signals while what follows the screen waits on its reader, and as
its last write completes. The list after the screen (3000 entries, larger
than a pipe holds) and the lines on standard error (refusals, undo's
entries not taken back) block a program whose reader reads nothing:
SIGINT, SIGTERM, SIGHUP and SIGQUIT must then end it by that signal at
once, and the renames made stand. The undo record says what became of each
entry before the first refusal line is written, so a supervisor's SIGKILL
there still leaves a run that undo can tie to its files. A signal that
comes just as the last bytes are written ends the program by that signal
too, through a preloaded shim that sends it at that very write."""

import os
import signal
import subprocess
import tempfile
import unittest

from tarvine_e2e import (BINARY, FrontRunTestCase, as_a_foreground_command, blocked_in_write,
                         plain_environment, skip_or_fail, wait_until, write_syscall_number)

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# How soon a stop signal must end the program: a user who presses Ctrl-C
# waits no longer.
ENDS_WITHIN = 1.0  # seconds
# The shim that sends a signal as a chosen write completes
# (shims/signal_at_write.c).
SIGNAL_SHIM = os.environ.get("TARVINE_SIGNAL_AT_WRITE", "")
PAGE = os.sysconf("SC_PAGESIZE")
# Room left in a pipe nobody reads: none, where the program's first write
# waits with nothing written, and a page, where it writes that much and
# then waits for the rest.
ROOMS = (0, PAGE)
# Entries refused because their new name is taken: F0.DAT to F299.DAT
# beside XF0.DAT to XF299.DAT, 17 kB of refusal lines, more than a page.
REFUSED = 300


def pipe_with_room(room):
    """A pipe that takes `room` more bytes (whole pages) before a writer
    waits: its read end and its write end."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x")
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    while room > 0:
        room -= len(os.read(read_end, room))
    return read_end, write_end


def refusal_line(name):
    return f"tarvine: not renamed: {name} -> X{name}: taken by X{name}\n"


def record_outcomes(state):
    """The outcome the one undo record in the state folder `state` gives
    each entry, by its old name."""
    folder = os.path.join(state, "tarvine")
    (name,) = [name for name in os.listdir(folder) if name.endswith(".undo")]
    with open(os.path.join(folder, name)) as f:
        entries = [line.split() for line in f if line.startswith("entry ")]
    return {fields[7]: fields[1] for fields in entries}


class BlockedOutputTest(FrontRunTestCase):
    def names(self):
        # Base names of seven characters, the most that X fits in front of:
        # lines of 28 bytes, 84 kB for the list, where a pipe holds 64 KiB.
        return [f"F{i:06}.DAT" for i in range(self.FILES)]

    def setUp(self):
        super().setUp()
        self.write = write_syscall_number(self)
        self.state = self.new_directory()

    def environment(self, extra=None):
        return plain_environment({"XDG_STATE_HOME": self.state, **(extra or {})})

    def run_quietly(self, *words, code=0):
        result = subprocess.run([BINARY, *words], cwd=self.directory, capture_output=True,
                                text=True, timeout=120, env=self.environment())
        self.assertEqual(code, result.returncode, result.stderr)

    def prepare_refusals(self, taken=range(REFUSED)):
        """F0.DAT to F299.DAT, the new names of those numbered in `taken`
        already there: `F*.DAT X FRONT` refuses those."""
        for name in os.listdir(self.directory):
            os.unlink(os.path.join(self.directory, name))
        self.make_empty_files([f"F{i}.DAT" for i in range(REFUSED)] +
                              [f"XF{i}.DAT" for i in taken])

    def start_blocked(self, words, fd, stdout, stderr):
        """Starts the program and waits until it blocks writing to `fd`."""
        process = subprocess.Popen([BINARY, *words], cwd=self.directory, stdout=stdout,
                                   stderr=stderr, preexec_fn=as_a_foreground_command,
                                   env=self.environment())
        self.addCleanup(process.wait)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        wait_until(lambda: process.poll() is not None or
                   blocked_in_write(process.pid, fd, self.write), "a blocked write")
        self.assertIsNone(process.returncode, "ended with nothing to hold its output")
        return process

    def assertEndsBy(self, number, process, errors=None):
        """Sends `number` to `process`, which must end by it within
        ENDS_WITHIN seconds; `errors` is where its standard error went, for
        the message."""
        process.send_signal(number)
        try:
            process.wait(timeout=ENDS_WITHIN)
        except subprocess.TimeoutExpired:
            try:
                with open(f"/proc/{process.pid}/syscall") as f:
                    where = f.read().split()
            except OSError:
                where = ["unknown"]
            self.fail(f"still running {ENDS_WITHIN} s after {number!r}, in system call "
                      f"{' '.join(where[:4])}")
        said = ""
        if errors is not None:
            errors.seek(0)
            said = errors.read()
        self.assertEqual(-number, process.returncode, said)

    def signal_while_the_list_is_blocked(self, number, *words):
        """The program with its standard output a pipe nobody reads."""
        errors = tempfile.TemporaryFile(mode="w+")
        self.addCleanup(errors.close)
        process = self.start_blocked(words, 1, subprocess.PIPE, errors)
        self.addCleanup(process.stdout.close)
        self.assertEndsBy(number, process, errors)

    def signal_while_standard_error_is_blocked(self, number, room, *words):
        """The program with its standard error a pipe nobody reads that
        has `room` left."""
        read_end, write_end = pipe_with_room(room)
        self.addCleanup(os.close, read_end)
        try:
            process = self.start_blocked(words, 2, subprocess.DEVNULL, write_end)
        finally:
            os.close(write_end)
        self.assertEndsBy(number, process)

    def test_each_stop_signal_ends_a_dry_run_whose_list_is_not_read(self):
        self.prepare()
        for number in SIGNALS:
            with self.subTest(signal=number):
                self.signal_while_the_list_is_blocked(number, *self.WORDS, "--dry-run")
                self.assertEqual(0, self.renamed_count())

    def test_a_stop_signal_ends_a_verbose_run_whose_list_is_not_read_and_its_renames_stand(self):
        self.prepare()
        self.signal_while_the_list_is_blocked(signal.SIGTERM, *self.WORDS, "--verbose")
        self.assertEqual(self.FILES, self.renamed_count())

    def test_a_stop_signal_ends_an_undo_whose_list_is_not_read_and_its_renames_stand(self):
        self.prepare()
        self.run_quietly(*self.WORDS)
        self.assertEqual(self.FILES, self.renamed_count())
        self.signal_while_the_list_is_blocked(signal.SIGTERM, "--undo")
        self.assertEqual(0, self.renamed_count())

    def test_each_stop_signal_ends_a_run_whose_refusals_are_not_read(self):
        # Every rename is refused, so each case finds the directory as the
        # last left it.
        self.prepare_refusals()
        before = self.listing()
        for number in SIGNALS:
            for room in ROOMS:
                with self.subTest(signal=number, room=room):
                    self.signal_while_standard_error_is_blocked(number, room, "F*.DAT", "X",
                                                                "FRONT")
                    self.assertEqual(before, self.listing())

    def test_a_stop_signal_ends_an_undo_whose_refusals_are_not_read(self):
        # Each old name is taken again, so every undo leaves every entry.
        self.prepare_refusals(taken=())
        self.run_quietly("F*.DAT", "X", "FRONT")
        self.make_empty_files([f"F{i}.DAT" for i in range(REFUSED)])
        before = self.listing()
        for room in ROOMS:
            with self.subTest(room=room):
                self.signal_while_standard_error_is_blocked(signal.SIGTERM, room, "--undo")
                self.assertEqual(before, self.listing())

    def test_the_undo_record_says_what_became_of_each_entry_before_any_refusal_is_written(self):
        # The even-numbered entries are refused, the others renamed.
        self.prepare_refusals(taken=range(0, REFUSED, 2))
        read_end, write_end = pipe_with_room(0)
        self.addCleanup(os.close, read_end)
        try:
            process = self.start_blocked(["F*.DAT", "X", "FRONT"], 2, subprocess.DEVNULL,
                                         write_end)
        finally:
            os.close(write_end)
        expected = {f"F{i}.DAT": "refused" if i % 2 == 0 else "renamed" for i in range(REFUSED)}
        self.assertEqual(expected, record_outcomes(self.state))
        # The write it waits in is that of the refusal lines.
        said = b""
        while chunk := os.read(read_end, 65536):
            said += chunk
        self.assertEqual(1, process.wait(timeout=60))
        self.assertEqual(sorted(refusal_line(f"F{i}.DAT") for i in range(0, REFUSED, 2)),
                         sorted(said.lstrip(b"x").decode().splitlines(keepends=True)))

    def test_a_stop_signal_as_the_last_line_is_written_is_not_forgotten(self):
        if not SIGNAL_SHIM:
            skip_or_fail(self, "TARVINE_SIGNAL_AT_WRITE is not set")
        # B.TXT is refused, A.TXT renamed: whatever the list, the program
        # must end by the signal, with every line written.
        refusal = refusal_line("B.TXT")
        cases = [  # name, words, descriptor, its whole output ends with, names after
            ("dry run", ("?.TXT", "X", "FRONT", "--dry-run"), 1,
             "1 of 2 entries would be renamed; nothing was renamed (dry run).\n",
             ["A.TXT", "B.TXT", "XB.TXT"]),
            ("verbose", ("?.TXT", "X", "FRONT", "--verbose"), 1, "1 of 2 entries renamed.\n",
             ["B.TXT", "XA.TXT", "XB.TXT"]),
            ("refusals", ("?.TXT", "X", "FRONT"), 2, refusal, ["B.TXT", "XA.TXT", "XB.TXT"]),
            ("undo", ("--undo",), 1, "1 of 1 entry renamed back.\n",
             ["A.TXT", "B.TXT", "XB.TXT"]),
        ]
        for name, words, fd, ending, after in cases:
            with self.subTest(name):
                self.directory = self.new_directory()
                self.make_files("A.TXT", "B.TXT", "XB.TXT")
                if words == ("--undo",):
                    self.run_quietly("?.TXT", "X", "FRONT", code=1)
                shim = {"LD_PRELOAD": SIGNAL_SHIM, "SIGNAL_AT_WRITE_FD": str(fd),
                        "SIGNAL_AT_WRITE_ENDING": ending,
                        "SIGNAL_AT_WRITE_NUMBER": str(int(signal.SIGTERM))}
                result = subprocess.run([BINARY, *words], cwd=self.directory,
                                        capture_output=True, text=True, timeout=60,
                                        preexec_fn=as_a_foreground_command,
                                        env=self.environment(shim))
                self.assertEqual(-signal.SIGTERM, result.returncode, result.stderr)
                self.assertTrue((result.stdout, result.stderr)[fd - 1].endswith(ending),
                                (result.stdout, result.stderr))
                self.assertEqual(after, self.listing())


if __name__ == "__main__":
    unittest.main()

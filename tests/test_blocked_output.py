# SPDX-License-Identifier: MIT
"""A stop signal while the list after the screen waits on its reader: the
list of 3000 entries is larger than a pipe holds, so with nobody reading
the program blocks in its write. SIGINT, SIGTERM, SIGHUP and SIGQUIT must
then end it by that signal at once, after a dry run, a real run with
--verbose and --undo alike, and the renames made stand."""

import signal
import subprocess
import tempfile
import unittest

from tarvine_e2e import (BINARY, FrontRunTestCase, as_a_foreground_command, blocked_in_write,
                         plain_environment, wait_until, write_syscall_number)

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# How soon a stop signal must end the program: a user who presses Ctrl-C
# waits no longer.
ENDS_WITHIN = 1.0  # seconds


class BlockedOutputTest(FrontRunTestCase):
    def names(self):
        # Base names of seven characters, the most that X fits in front of:
        # lines of 28 bytes, 84 kB for the list, where a pipe holds 64 KiB.
        return [f"F{i:06}.DAT" for i in range(self.FILES)]

    def setUp(self):
        super().setUp()
        self.write = write_syscall_number(self)
        self.state = self.new_directory()

    def run_quietly(self, *words):
        result = subprocess.run([BINARY, *words], cwd=self.directory, capture_output=True,
                                text=True, timeout=120,
                                env=plain_environment({"XDG_STATE_HOME": self.state}))
        self.assertEqual(0, result.returncode, result.stderr)

    def signal_while_blocked(self, number, *words):
        """Runs the program with its standard output a pipe nobody reads,
        waits until it blocks writing to it, sends `number`, and checks that
        the signal ends the program within ENDS_WITHIN seconds."""
        errors = tempfile.TemporaryFile(mode="w+")
        self.addCleanup(errors.close)
        process = subprocess.Popen([BINARY, *words], cwd=self.directory, stdout=subprocess.PIPE,
                                   stderr=errors, preexec_fn=as_a_foreground_command,
                                   env=plain_environment({"XDG_STATE_HOME": self.state}))
        try:
            wait_until(lambda: process.poll() is not None or
                       blocked_in_write(process.pid, 1, self.write), "a blocked write")
            self.assertIsNone(process.returncode, "ended with nothing to hold its output")
            process.send_signal(number)
            try:
                process.wait(timeout=ENDS_WITHIN)
            except subprocess.TimeoutExpired:
                pass
            if process.returncode is None:
                try:
                    with open(f"/proc/{process.pid}/syscall") as f:
                        where = f.read().split()
                except OSError:
                    where = ["unknown"]
                self.fail(f"still running {ENDS_WITHIN} s after {number!r}, in system call "
                          f"{' '.join(where[:4])}")
            errors.seek(0)
            self.assertEqual(-number, process.returncode, errors.read())
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stdout.close()

    def test_each_stop_signal_ends_a_dry_run_whose_list_is_not_read(self):
        self.prepare()
        for number in SIGNALS:
            with self.subTest(signal=number):
                self.signal_while_blocked(number, *self.WORDS, "--dry-run")
                self.assertEqual(0, self.renamed_count())

    def test_a_stop_signal_ends_a_verbose_run_whose_list_is_not_read_and_its_renames_stand(self):
        self.prepare()
        self.signal_while_blocked(signal.SIGTERM, *self.WORDS, "--verbose")
        self.assertEqual(self.FILES, self.renamed_count())

    def test_a_stop_signal_ends_an_undo_whose_list_is_not_read_and_its_renames_stand(self):
        self.prepare()
        self.run_quietly(*self.WORDS)
        self.assertEqual(self.FILES, self.renamed_count())
        self.signal_while_blocked(signal.SIGTERM, "--undo")
        self.assertEqual(0, self.renamed_count())


if __name__ == "__main__":
    unittest.main()

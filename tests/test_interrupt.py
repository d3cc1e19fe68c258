# SPDX-License-Identifier: MIT
"""Stop signals in the middle of a run of 3000 files, end to end: Ctrl-C,
SIGTERM, SIGHUP and SIGQUIT while a chosen rename is under way (held there
by the preloaded shim), through a pipe and in a terminal. The program ends
by that signal once that rename is made, each file has either its old or
its new name, the screen counts every rename made, and a terminal is usable
again below the screen."""

import os
import re
import resource
import signal
import subprocess
import unittest

from tarvine_e2e import BANNER, BINARY, FrontRunTestCase, plain_environment, wait_until

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# The renames under way when the signal comes: the first, one mid-way, the
# last.
HELD_RENAMES = (1, 1500, 3000)


def as_a_foreground_command():
    """Sets up the program's process as a shell would for a command in the
    foreground: the tests may run in the background, where SIGINT and
    SIGQUIT are ignored, and a program keeps a signal ignored. SIGQUIT
    would leave a core file among the files being counted."""
    for number in SIGNALS:
        signal.signal(number, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class InterruptTest(FrontRunTestCase):
    def start_piped(self, env):
        return subprocess.Popen([BINARY, *self.WORDS], cwd=self.directory,
                                stdout=subprocess.PIPE, env=plain_environment(env),
                                preexec_fn=as_a_foreground_command)

    def assertCountShown(self, rows, renamed, where):
        """Row 4 counts every rename made: none are refused here."""
        match = re.search(r"Renaming Files: (\d+)", rows[3])
        self.assertEqual(renamed, int(match.group(1)) if match else 0, where)

    def test_each_signal_while_a_rename_is_under_way_through_a_pipe(self):
        for number in SIGNALS:
            for call in HELD_RENAMES:
                with self.subTest(signal=number, rename=call):
                    self.prepare()
                    hold = self.hold_renames(call)
                    process = self.start_piped(hold.environment())
                    hold.wait_held(call)
                    self.assertEqual(call - 1, self.renamed_count())
                    process.send_signal(number)
                    hold.expect("going on")
                    output, _ = process.communicate(timeout=60)
                    self.assertEqual(-number, process.returncode)
                    self.assertEqual(call, self.renamed_count())
                    self.assertCountShown(output.decode().split("\n"), call, "pipe")

    def test_the_refusals_made_before_a_signal_are_explained(self):
        # A.TXT is refused before any rename is made; B.TXT's is held.
        for name in os.listdir(self.directory):
            os.unlink(os.path.join(self.directory, name))
        self.make_files("A.TXT", "B.TXT", "XA.TXT")
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number):
                hold = self.hold_renames(1)
                process = subprocess.Popen([BINARY, "*.TXT", "X", "FRONT"], cwd=self.directory,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                           env=plain_environment(hold.environment()),
                                           preexec_fn=as_a_foreground_command, text=True)
                hold.wait_held(1)
                process.send_signal(number)
                _, errors = process.communicate(timeout=60)
                self.assertEqual(-number, process.returncode)
                self.assertEqual("tarvine: not renamed: A.TXT -> XA.TXT: taken by XA.TXT\n",
                                 errors)
                os.rename(os.path.join(self.directory, "XB.TXT"),
                          os.path.join(self.directory, "B.TXT"))

    def interrupt_in_a_terminal(self, number, interrupt, echo=None):
        """Holds the run at rename 1000, interrupts it there and checks the
        end. A key's signal comes with the terminal's echo of the key
        (`echo`), written wherever the terminal's cursor stands: the held
        rename goes on only once the echo shows, so the last screen must
        be drawn over it."""
        self.prepare()
        hold = self.hold_renames(1000, through_signals=echo is not None)
        terminal = self.start(*self.WORDS, env=hold.environment(),
                              shell_setup="trap : INT QUIT; ulimit -c 0")
        hold.wait_held(1000)
        interrupt(terminal)
        if echo is not None:
            hold.expect("signal")
            wait_until(lambda: any(echo in row for row in terminal.rows()), "the echo")
            hold.release()
        hold.expect("going on")
        self.assertEqual(128 + number, terminal.wait())
        self.assertEqual(1000, self.renamed_count())
        self.assertUsableAfterTheEnd(terminal)
        rows = terminal.rows()
        self.assertCountShown(rows, 1000, "terminal")
        self.assertEqual(BANNER, rows[5:9])
        if echo is not None:
            self.assertFalse(any(echo in row for row in rows[:9]), rows)
        # Right below the banner, or below the line on which the shell
        # reports the signal.
        self.assertIn((terminal.cursor()[1], rows[9][:3] == "END"), ((10, True), (11, False)))
        self.assertEqual([], terminal.sanitizer_reports())

    def test_ctrl_c_and_ctrl_backslash_in_a_terminal_restore_it_before_the_end(self):
        for number, key, echo in ((signal.SIGINT, "C-c", "^C"), (signal.SIGQUIT, "C-\\", "^\\")):
            with self.subTest(signal=number):
                self.interrupt_in_a_terminal(
                    number, lambda terminal: terminal.send_keys(key), echo)

    def test_sigterm_and_sighup_in_a_terminal_restore_it_before_the_end(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                self.interrupt_in_a_terminal(
                    number, lambda terminal: os.kill(terminal.pid(), number))


if __name__ == "__main__":
    unittest.main()

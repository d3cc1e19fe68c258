# SPDX-License-Identifier: MIT
"""Stop signals in the middle of a run of 3000 files, end to end: Ctrl-C,
SIGTERM, SIGHUP and SIGQUIT at points spread over the whole run, through a
pipe and in a terminal. The program ends by that signal (or, after its last
rename, not at all), each file has either its old or its new name, the
screen counts every rename made, and a terminal is usable again below the
screen."""

import os
import re
import resource
import signal
import subprocess
import time
import unittest

from tarvine_e2e import (BANNER, BINARY, FrontRunTestCase, TerminalRun, plain_environment,
                         require_tools)

ATTEMPTS = 10
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
POINTS = 12  # for each signal, spread over the run's length


class InterruptTest(FrontRunTestCase):
    def start_piped(self):
        # SIGQUIT would leave a core file among the files being counted.
        return subprocess.Popen([BINARY, *self.WORDS], cwd=self.directory,
                                stdout=subprocess.PIPE, env=plain_environment(),
                                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE,
                                                                      (0, 0)))

    def assertCountShown(self, rows, renamed, where):
        """Row 4 counts every rename made: none are refused here."""
        match = re.search(r"Renaming Files: (\d+)", rows[3])
        self.assertEqual(renamed, int(match.group(1)) if match else 0, where)

    def wait_for_first_rename(self, deadline):
        while time.monotonic() < deadline:
            with os.scandir(self.directory) as entries:
                if any(entry.name.startswith("X") for entry in entries):
                    return
        self.fail("no file was renamed in time")

    def test_each_signal_at_points_over_the_whole_run(self):
        self.prepare()
        started = time.monotonic()
        whole = self.start_piped()
        whole.communicate(timeout=60)
        length = time.monotonic() - started
        self.assertEqual(0, whole.returncode)

        landed = {"before the first rename": 0, "mid-way": 0, "after the last rename": 0}
        for number in SIGNALS:
            for point in range(POINTS):
                self.prepare()
                process = self.start_piped()
                time.sleep(length * point / (POINTS - 1))
                process.send_signal(number)
                output, _ = process.communicate(timeout=60)
                renamed = self.renamed_count()
                where = f"signal {number} at point {point}"
                self.assertIn(process.returncode, (0, -number), where)
                if process.returncode == 0:
                    self.assertEqual(self.FILES, renamed, where)
                elif output:  # a signal before the handlers is the default end
                    self.assertCountShown(output.decode().split("\n"), renamed, where)
                landed["before the first rename" if renamed == 0 else
                       "after the last rename" if renamed == self.FILES else "mid-way"] += 1
        self.assertGreater(landed["mid-way"], 0, landed)

    def interrupt_until_mid_way(self, interrupt_one_run):
        """Repeats a run until an interrupt lands between the first and the
        last rename (a fast machine may finish first), checking every run."""
        for _ in range(ATTEMPTS):
            self.prepare()
            interrupt_one_run()
            if 0 < self.renamed_count() < self.FILES:
                return
        self.fail(f"no interrupt landed mid-way in {ATTEMPTS} runs")

    def interrupt_in_a_terminal(self, number, interrupt):
        require_tools(self, "tmux")

        def run():
            terminal = TerminalRun(self.directory, self.WORDS,
                                   shell_setup="trap : INT QUIT; ulimit -c 0")
            try:
                self.wait_for_first_rename(time.monotonic() + 30)
                interrupt(terminal)
                status = terminal.wait()
                if status != 0:
                    self.assertEqual(128 + number, status)
                    self.assertUsableAfterTheEnd(terminal)
                    # Below the banner, where the shell may first report the
                    # signal on a line of its own.
                    rows = terminal.rows()
                    self.assertEqual(BANNER, rows[5:9])
                    self.assertIn((terminal.cursor()[1], rows[9][:3] == "END"),
                                  ((10, True), (11, False)))
                    self.assertCountShown(rows, self.renamed_count(), "terminal")
            finally:
                terminal.close()
        self.interrupt_until_mid_way(run)

    def test_ctrl_c_and_ctrl_backslash_in_a_terminal_restore_it_before_the_end(self):
        for number, key in ((signal.SIGINT, "C-c"), (signal.SIGQUIT, "C-\\")):
            with self.subTest(signal=number):
                self.interrupt_in_a_terminal(number, lambda terminal: terminal.send_keys(key))

    def test_sigterm_and_sighup_in_a_terminal_restore_it_before_the_end(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                self.interrupt_in_a_terminal(
                    number, lambda terminal: os.kill(terminal.pid(), number))


if __name__ == "__main__":
    unittest.main()

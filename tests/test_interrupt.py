"""Ctrl-C in the middle of a run: the program ends by SIGINT, each file has
either its old or its new name, and the terminal is usable again."""

import os
import signal
import subprocess
import time
import unittest

from tarvine_e2e import BINARY, DirectoryTestCase, TerminalRun, plain_environment

FILES = 3000
ATTEMPTS = 10


class InterruptTest(DirectoryTestCase):
    def prepare(self):
        for name in os.listdir(self.directory):
            os.unlink(os.path.join(self.directory, name))
        self.make_files(*(f"F{i}.DAT" for i in range(FILES)))

    def renamed_count(self):
        """How many files carry their new name; fails unless every file has
        exactly one of its two names."""
        names = set(os.listdir(self.directory))
        self.assertEqual(FILES, len(names))
        renamed = 0
        for i in range(FILES):
            old, new = f"F{i}.DAT", f"XF{i}.DAT"
            self.assertNotEqual(old in names, new in names, f"file {i}")
            renamed += new in names
        return renamed

    def wait_for_first_rename(self, deadline):
        while time.monotonic() < deadline:
            with os.scandir(self.directory) as entries:
                if any(entry.name.startswith("X") for entry in entries):
                    return
        self.fail("no file was renamed in time")

    def interrupt_until_mid_way(self, interrupt_one_run):
        """Repeats a run until an interrupt lands between the first and the
        last rename (a fast machine may finish first), checking every run."""
        for _ in range(ATTEMPTS):
            self.prepare()
            interrupt_one_run()
            if 0 < self.renamed_count() < FILES:
                return
        self.fail(f"no interrupt landed mid-way in {ATTEMPTS} runs")

    def test_sigint_through_a_pipe_ends_the_run_by_the_signal(self):
        def run():
            process = subprocess.Popen([BINARY, "*.DAT", "X", "FRONT"], cwd=self.directory,
                                       stdout=subprocess.PIPE, env=plain_environment())
            self.wait_for_first_rename(time.monotonic() + 30)
            process.send_signal(signal.SIGINT)
            output, _ = process.communicate(timeout=60)
            if process.returncode != 0:
                self.assertEqual(-signal.SIGINT, process.returncode)
                self.assertIn(b"Renaming Files:", output)  # the final screen, shown
        self.interrupt_until_mid_way(run)

    def test_ctrl_c_in_a_terminal_restores_it_before_the_end(self):
        def run():
            terminal = TerminalRun(self.directory, ["*.DAT", "X", "FRONT"],
                                   shell_setup="trap : INT")
            try:
                self.wait_for_first_rename(time.monotonic() + 30)
                terminal.send_keys("C-c")
                status = terminal.wait()
                if status != 0:
                    self.assertEqual(128 + signal.SIGINT, status)
                    self.assertTrue(terminal.cursor()[2], "cursor shown")
                    # What the shell writes next is in the default colours.
                    column, row, _ = terminal.cursor()
                    cells = terminal.screen()[row - 1][column - 4:column - 1]
                    self.assertEqual("END", "".join(cell.char for cell in cells))
                    self.assertTrue(all(cell.foreground is None and not cell.blink
                                        for cell in cells))
            finally:
                terminal.close()
        self.interrupt_until_mid_way(run)


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The Windows program under wine: its screen in a console (a tmux pane of
80x25, which wine's console draws on), the same bytes as the Linux program
through a pipe, Ctrl+C ending a run, and the words as typed.

It runs the program TARVINE_WINDOWS_PROGRAM names (tarvine.exe of the
windows preset's build), and compares it with the Linux program
TARVINE_LINUX_BINARY names."""

import os
import shutil
import subprocess
import tempfile
import unittest

from tarvine_e2e import (LINUX_BINARY, ON_WINDOWS, STATE_HOME, TerminalRun,
                         plain_environment, require_tools, run_program, skip_or_fail,
                         strip_trailing, wait_until)

# wine reports a process that ended with STATUS_CONTROL_C_EXIT (0xC000013A)
# by the low byte of its code.
CONTROL_C_EXIT = 0x3A


class WindowsTestCase(unittest.TestCase):
    def setUp(self):
        if not ON_WINDOWS:
            skip_or_fail(self, "TARVINE_WINDOWS_PROGRAM is not set")
        require_tools(self, "wine", "tmux")
        self.root = tempfile.mkdtemp(prefix="tarvine-windows-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)

    def require_linux_program(self):
        if not os.access(LINUX_BINARY, os.X_OK):
            skip_or_fail(self, "needs the Linux program to compare with (TARVINE_LINUX_BINARY, "
                               "the test preset's build)")

    def folder(self, name, *files):
        path = os.path.join(self.root, name)
        os.mkdir(path)
        for file in files:
            with open(os.path.join(path, file), "w") as f:
                f.write(file)
        return path

    def run_windows(self, directory, *args, **streams):
        return run_program(args, directory, text=False, **streams)

    def run_linux(self, directory, *args):
        self.require_linux_program()
        return subprocess.run([LINUX_BINARY, *args], cwd=directory, capture_output=True,
                              stdin=subprocess.DEVNULL, env=plain_environment(), timeout=60)

    def terminal(self, directory, *args, env=None, width=80):
        run = TerminalRun(directory, list(args), env=env, shell_setup="trap : INT", width=width)
        self.addCleanup(run.close)
        return run


class PipeTest(WindowsTestCase):
    """Standard output that is no console gets the very bytes Linux writes:
    UTF-8, each line ended by a line feed alone."""

    def test_each_screen_and_list_is_the_linux_programs_byte_for_byte(self):
        files = ("CHAP1.DOC", "CHAP2.DOC", "INDEX.TXT", "XINDEX.TXT")
        cases = [
            ("progress screen", ("*.DOC", "AN-", "NEW", "3")),
            ("a refusal", ("INDEX.TXT", "X", "FRONT")),
            ("help screen", ("*.TXT", "X", "SIDEWAYS")),
            ("no match", ("*.JPG", "X", "FRONT")),
            ("name too long", ("*.*", "LONGER", "FRONT")),
            ("dry run", ("*.*", "X", "FRONT", "--dry-run")),
            ("verbose", ("*.DOC", "X", "END", "--verbose")),
            ("help", ("--help",)),
            ("version", ("--version",)),
            ("look-alike option", ("*.DOC", "X", "FRONT", "\u2010\u2010dry-run")),
        ]
        for name, args in cases:
            windows_folder = self.folder("windows-" + name, *files)
            linux_folder = self.folder("linux-" + name, *files)
            windows = self.run_windows(windows_folder, *args)
            linux = self.run_linux(linux_folder, *args)
            self.assertEqual(linux.returncode, windows.returncode, f"case {name}")
            self.assertEqual(linux.stdout, windows.stdout, f"case {name}")
            self.assertNotIn(b"\r", windows.stdout, f"case {name}")
            self.assertEqual(linux.stderr, windows.stderr, f"case {name}")
            self.assertEqual(sorted(os.listdir(linux_folder)), sorted(os.listdir(windows_folder)),
                             f"case {name}")

    def test_output_that_cannot_be_written_ends_with_5(self):
        directory = self.folder("full", "A.TXT")
        cases = [("version", ("--version",), "the version"),
                 ("screen of a run", ("*.TXT", "X", "FRONT"), "the screen")]
        for name, args, what in cases:
            with open("/dev/full", "w") as full:
                result = self.run_windows(directory, *args, stdout=full, stderr=subprocess.PIPE)
            self.assertEqual(5, result.returncode, f"case {name}")
            # The reason in the system's own words.
            self.assertRegex(result.stderr.decode(), f"tarvine: cannot write {what}: .+\n$",
                             f"case {name}")

    def test_a_mask_reaches_the_program_as_typed(self):
        # Expanded by the C runtime, `*.TXT` would be the words A.TXT B.TXT,
        # and B.TXT no mode.
        directory = self.folder("masks", "A.TXT", "B.TXT")
        result = self.run_windows(directory, "*.TXT", "X", "FRONT")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["XA.TXT", "XB.TXT"], sorted(os.listdir(directory)))


class ConsoleTest(WindowsTestCase):
    """The screen drawn in wine's console, cell by cell in colour."""

    def linux_screen(self, directory, *args, env=None):
        self.require_linux_program()
        run = TerminalRun(directory, list(args), env={"XDG_STATE_HOME": STATE_HOME, **(env or {})},
                          program=[LINUX_BINARY])
        self.addCleanup(run.close)
        run.wait()
        return run.screen()

    def assert_same_cells(self, linux, windows, case):
        """Each cell that is not blank has the Linux screen's glyph and
        colour; nothing blinks, as a console cannot."""
        for number, (linux_row, windows_row) in enumerate(zip(linux, windows), 1):
            for column, (want, got) in enumerate(zip(linux_row, windows_row), 1):
                where = f"case {case}, row {number}, column {column}"
                self.assertEqual(want.char, got.char, where)
                if want.char != " ":
                    self.assertEqual(want.foreground, got.foreground, where)
                self.assertFalse(got.blink, where)

    def test_the_screens_show_as_on_a_linux_terminal_without_blinking(self):
        # The rows of each screen, and what the shell writes below it once
        # the program has ended (the wrapper's END): on the help screen,
        # which leaves no room for a prompt below it, on its last row.
        # NO_COLOR asks for the monochrome screen on both systems.
        cases = [
            ("progress screen", ("*.*", "AN-", "NEW", "3"), {}, 0, 9, ["END"]),
            ("help screen", ("*.TXT", "X", "SIDEWAYS"), {}, 2, 24, ["END"]),
            ("monochrome", ("*.*", "AN-", "NEW", "3"), {"NO_COLOR": "1"}, 0, 9, ["END"]),
        ]
        for name, args, env, status, screen_rows, below in cases:
            files = ("CHAP1.DOC", "CHAP2.DOC", "INDEX.TXT")
            run = self.terminal(self.folder("windows-" + name, *files), *args, env=env)
            self.assertEqual(status, run.wait(), f"case {name}")
            windows = run.screen()
            linux = self.linux_screen(self.folder("linux-" + name, *files), *args, env=env)
            self.assert_same_cells(linux[:screen_rows], windows[:screen_rows], name)
            self.assertEqual(below, strip_trailing(run.rows())[screen_rows:], f"case {name}")
            # The cursor is shown again.
            self.assertEqual((4, screen_rows + len(below), True), run.cursor(), f"case {name}")

    def test_a_console_too_narrow_gets_the_plain_text(self):
        # Written as text, the help screen leaves the reason a line below it,
        # which a screen drawn live would have no room for, and scrolls up.
        args = ("*.TXT", "X", "SIDEWAYS")
        run = self.terminal(self.folder("narrow", "A.TXT"), *args, width=79)
        self.assertEqual(2, run.wait())
        plain = self.run_linux(self.folder("linux", "A.TXT"), *args)
        text = plain.stdout.decode().split("\n")[:-1] + [plain.stderr.decode().rstrip("\n"), "END"]
        self.assertEqual(text[-25:], [row.rstrip(" ") for row in run.rows()])

    def test_the_help_screens_fault_shows_in_its_colour(self):
        run = self.terminal(self.folder("help", "A.TXT"), "*.TXT", "X", "SIDEWAYS")
        self.assertEqual(2, run.wait())
        rows = run.screen()
        line = "".join(cell.char for cell in rows[18])
        self.assertIn("Options used: Tarvine *.TXT X SIDEWAYS", line)
        fault = rows[20][line.index("SIDEWAYS")]
        self.assertEqual(13, fault.foreground)  # light magenta, the colour 141 shows
        self.assertFalse(fault.blink)


class StopTest(WindowsTestCase):
    def test_ctrl_c_ends_a_run_with_the_renames_made_standing(self):
        names = [f"F{i:04d}.TXT" for i in range(3000)]
        directory = self.folder("stop", *names)
        run = self.terminal(directory, "*.TXT", "X", "FRONT")
        # Caught while it renames: the count shows on the screen.
        wait_until(lambda: "Renaming Files:" in "\n".join(run.rows()), "the renames under way")
        run.send_keys("C-c")
        self.assertEqual(CONTROL_C_EXIT, run.wait())
        after = os.listdir(directory)
        renamed = [name for name in after if name.startswith("X")]
        self.assertLess(len(renamed), len(names), "the run ended before the Ctrl+C")
        # Each file has either its old name or its new one, and the screen
        # counts the renames made.
        self.assertEqual(sorted(names),
                         sorted(name[1:] if name.startswith("X") else name for name in after))
        count = [row for row in run.rows() if "Renaming Files:" in row][0].split()[-1]
        self.assertEqual(len(renamed), int(count))
        _, _, visible = run.cursor()
        self.assertTrue(visible)


if __name__ == "__main__":
    unittest.main()

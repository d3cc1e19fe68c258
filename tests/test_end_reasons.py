# SPDX-License-Identifier: MIT
"""Where the line that says why a run ended goes: below the screen unless
standard error is the very terminal the screen stands on live, which
already shows it; and refusals for the whole directory told once."""

import fcntl
import os
import select
import struct
import subprocess
import termios
import unittest

from tarvine_e2e import (BINARY, HELP_PAGE, DirectoryTestCase, plain_environment, require_tools,
                         run_as_nobody, run_program, unless_linux)

NOT_A_MODE = "tarvine: SIDEWAYS is not a mode: FRONT, INSERT, END or NEW\n"
# The help screen's title as a live screen draws it, word by word.
LIVE_HELP_SCREEN = "\x1b[1;34H\x1b[0;92mHelp\x1b[1;39HScreen!"


def open_terminal(rows=25, columns=80):
    """A pseudo-terminal of that size: (the side the test reads, the side
    the program writes to)."""
    reader, writer = os.openpty()
    fcntl.ioctl(writer, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    return reader, writer


def run_on(directory, words, stdout, stderr):
    """Runs the program with the given standard output and error, each a
    pseudo-terminal (its pair) or PIPE, draining every terminal while it
    runs; what each showed, as text."""
    fds = {name: side for name, side in (("stdout", stdout), ("stderr", stderr))
           if side is not subprocess.PIPE}
    process = subprocess.Popen([BINARY, *words], cwd=directory, env=plain_environment(),
                               stdout=fds["stdout"][1] if "stdout" in fds else subprocess.PIPE,
                               stderr=fds["stderr"][1] if "stderr" in fds else subprocess.PIPE)
    writers = {pair[1] for pair in fds.values()}
    for writer in writers:
        os.close(writer)
    shown = {pair[0]: b"" for pair in fds.values()}
    # A terminal not read would block the program once its buffer is full.
    open_readers = set(shown)
    while open_readers:
        ready, _, _ = select.select(list(open_readers), [], [], 60)
        if not ready:
            process.kill()
            raise AssertionError("the program did not end in time")
        for reader in ready:
            try:
                chunk = os.read(reader, 65536)
            except OSError:
                chunk = b""
            if chunk:
                shown[reader] += chunk
            else:
                open_readers.discard(reader)
    out, err = process.communicate(timeout=60)
    for reader in shown:
        os.close(reader)
    result = {"stdout": out, "stderr": err}
    for name, pair in fds.items():
        result[name] = shown[pair[0]]
    return process.returncode, result["stdout"].decode(), result["stderr"].decode()


class EndReasonTest(DirectoryTestCase):
    def test_the_live_screen_keeps_its_first_row_and_gets_no_line(self):
        self.make_files("A.TXT")
        run = self.start("*.TXT", "X", "SIDEWAYS")
        self.assertEqual(2, run.wait())
        rows = run.rows()
        self.assertEqual(HELP_PAGE[0], rows[0].rstrip())
        self.assertFalse(any("tarvine:" in row for row in rows))
        self.assertEqual("END", rows[24].rstrip())
        self.assertUsableAfterTheEnd(run)

    def test_a_standard_error_that_is_not_the_live_screen_gets_the_line(self):
        self.make_files("A.TXT")
        reasons = os.path.join(self.new_directory(), "reasons")
        # The screen stands live in the pane; standard error goes to a file.
        run = self.start("*.TXT", "X", "SIDEWAYS", shell_setup=f"exec 2>{reasons}")
        self.assertEqual(2, run.wait())
        self.assertEqual(HELP_PAGE[0], run.rows()[0].rstrip())
        with open(reasons) as f:
            self.assertEqual(NOT_A_MODE, f.read())

    @unless_linux("wine stands between the program and a terminal, as a console of its own")
    def test_the_line_goes_to_any_terminal_but_the_one_the_screen_is_live_on(self):
        words = ["*.TXT", "X", "SIDEWAYS"]
        self.make_files("A.TXT")

        screen = open_terminal()
        code, shown, _ = run_on(self.directory, words, screen, screen)
        self.assertEqual(2, code)
        self.assertIn(LIVE_HELP_SCREEN, shown)
        self.assertNotIn("tarvine:", shown)

        screen, other = open_terminal(), open_terminal()
        code, shown, told = run_on(self.directory, words, screen, other)
        self.assertEqual(2, code)
        self.assertIn(LIVE_HELP_SCREEN, shown)
        self.assertNotIn("tarvine:", shown)
        self.assertEqual(NOT_A_MODE.replace("\n", "\r\n"), told)

        # A screen written as text is no live screen: to a pipe, with standard
        # error a terminal, or to a terminal too small for the screen.
        code, shown, told = run_on(self.directory, words, subprocess.PIPE, open_terminal())
        self.assertEqual((2, NOT_A_MODE.replace("\n", "\r\n")), (code, told))
        self.assertIn("Help Screen!", shown)
        small = open_terminal(rows=20)
        code, shown, _ = run_on(self.directory, words, small, small)
        self.assertEqual(2, code)
        self.assertTrue(shown.endswith(NOT_A_MODE.replace("\n", "\r\n")), shown)

    def test_a_mask_the_shell_expanded_is_named_as_the_likely_fault(self):
        self.make_files("A.TXT", "B.TXT", "C.TXT")
        unquoted = run_program([], self.directory,
                               wrapper=["sh", "-c", 'exec "$@" *.TXT X FRONT', "sh"])
        self.assertEqual((2, "tarvine: C.TXT is not a mode: FRONT, INSERT, END or NEW; the shell "
                             "may have expanded the mask: quote it, as in '*.TXT'\n"),
                         (unquoted.returncode, unquoted.stderr))
        self.assertEqual(["A.TXT", "B.TXT", "C.TXT"], self.listing())
        # A command that merely names one entry is no shell's doing.
        self.assertEqual(NOT_A_MODE, self.run_plain("A.TXT", "X", "SIDEWAYS").stderr)

    @unless_linux("the mount is made in a namespace of the program's own")
    def test_a_read_only_file_system_is_one_line_for_the_run(self):
        names = [f"F{i}.TXT" for i in range(3000)]
        self.make_files(*names)
        result = self.run_on_read_only_mount("*.TXT", "X", "FRONT")
        self.assertEqual(1, result.returncode)
        self.assertEqual("tarvine: not renamed: 3000 entries: read-only file system\n",
                         result.stderr)
        self.assertEqual(sorted(names), self.listing())

    @unless_linux("wine runs a program only for the owner of its prefix")
    @unittest.skipUnless(os.geteuid() == 0, "needs root to run as a user without rights")
    def test_a_directory_the_user_cannot_write_is_one_line_but_an_entrys_own_refusal_is_not(self):
        require_tools(self, "setpriv")
        self.make_files("A.TXT", "B.TXT", "C.TXT")
        os.chmod(self.directory, 0o755)
        result = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", cwd=self.directory)
        self.assertEqual((1, "tarvine: not renamed: 3 entries: permission denied\n"),
                         (result.returncode, result.stderr))

        # A directory anyone may write, but sticky: each entry of another
        # user refuses the rename for itself, the user's own goes.
        directory = self.new_directory()
        os.chmod(directory, 0o1777)
        self.make_files("A.TXT", "B.TXT", directory=directory)
        subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                        "touch", "C.TXT"], cwd=directory, check=True, timeout=60)
        result = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", cwd=directory)
        self.assertEqual((1, "tarvine: not renamed: A.TXT -> XA.TXT: permission denied\n"
                             "tarvine: not renamed: B.TXT -> XB.TXT: permission denied\n"),
                         (result.returncode, result.stderr))
        self.assertEqual(["A.TXT", "B.TXT", "XC.TXT"], self.listing(directory))


if __name__ == "__main__":
    unittest.main()

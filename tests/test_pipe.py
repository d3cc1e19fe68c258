# SPDX-License-Identifier: MIT
"""The program through a pipe: the final screen as plain text."""

import os
import subprocess
import unittest

from tarvine_e2e import (HELP_ASKED_SCREEN, NO_PARAMETERS_SCREEN, ON_WINDOWS, DirectoryTestCase,
                         run_program)

# Why a write failed, in the system's words: a full disk, a closed standard
# output, a file larger than the limit (which wine passes on as a fault of
# the device).
if ON_WINDOWS:
    FULL, CLOSED, TOO_LARGE = "the volume is full", "Invalid handle", "an input/output error"
else:
    FULL, CLOSED, TOO_LARGE = "No space left on device", "Bad file descriptor", "File too large"


class PipeTest(DirectoryTestCase):
    def test_no_parameters_prints_the_help_screen_as_text(self):
        result = self.run_plain()
        self.assertEqual(2, result.returncode)
        self.assertEqual("\n".join(NO_PARAMETERS_SCREEN) + "\n", result.stdout)
        self.assertNotIn("\x1b", result.stdout)

    def test_monochrome_prints_the_same_text(self):
        result = self.run_plain(env={"NO_COLOR": "1"})
        self.assertEqual("\n".join(NO_PARAMETERS_SCREEN) + "\n", result.stdout)

    def test_a_run_prints_its_final_progress_screen(self):
        self.make_files("CHAP1.DOC", "CHAP2.DOC", "INDEX.TXT")
        result = self.run_plain("*.*", "an-", "new", "3")
        self.assertEqual(0, result.returncode)
        self.assertEqual(["AN-00003.DOC", "AN-00004.DOC", "AN-00005.TXT"], self.listing())
        rows = result.stdout.split("\n")
        self.assertEqual(" " * 29 + " Reading Files: 3", rows[1])
        self.assertEqual("", rows[2])
        self.assertEqual(" " * 29 + "Renaming Files: 3", rows[3])
        self.assertEqual(9, len(rows) - 1)  # the banner's last row ends the dump

    def test_a_reader_that_has_gone_away_changes_nothing(self):
        self.make_files("A.TXT", "B.TXT")
        read_end, write_end = os.pipe()
        os.close(read_end)
        result = run_program(["*.TXT", "X", "FRONT"], self.directory, stdout=write_end)
        os.close(write_end)
        self.assertEqual(0, result.returncode)
        self.assertEqual(["XA.TXT", "XB.TXT"], self.listing())

    def test_a_screen_that_cannot_be_written_is_no_success(self):
        cases = [  # standard output, command line, exit code, reason
            ("/dev/full", ["A.TXT", "X", "FRONT"], 5, FULL),  # all renamed
            ("/dev/full", ["*.TXT", "X", "FRONT"], 5, FULL),  # one refused
            (None, ["*.TXT", "X", "FRONT"], 5, CLOSED),
            ("/dev/full", ["*.DOC", "X", "FRONT"], 3, FULL),  # nothing to rename
        ]
        for output, words, code, reason in cases:
            with self.subTest(output=output, words=words):
                directory = self.new_directory()
                self.make_files("A.TXT", "B.TXT", "XB.TXT", directory=directory)
                redirect = f"exec >{output}" if output else "exec >&-"
                result = run_program(words, directory,
                                     wrapper=["sh", "-c", redirect + '; exec "$@"', "sh"])
                self.assertEqual(code, result.returncode)
                self.assertIn(f"tarvine: cannot write the screen: {reason}\n", result.stderr)
                if words[0] == "*.TXT":  # the renames stand all the same
                    self.assertEqual(["B.TXT", "XA.TXT", "XXB.TXT"], self.listing(directory))

    def test_a_list_or_version_that_cannot_be_written_is_no_success(self):
        self.make_files(*(f"F{i}.TXT" for i in range(200)))
        before = self.listing()
        # The screen fits in the first 2000 bytes; the list of 200 does not.
        limit_size = ("import resource, signal, sys, os; "
                      "signal.signal(signal.SIGXFSZ, signal.SIG_IGN); "
                      "resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000)); "
                      "os.execv(sys.argv[1], sys.argv[1:])")
        cases = [  # standard output, runs through, command line, reason
            ("/dev/full", [], ["--version"], f"the version: {FULL}"),
            ("list", ["python3", "-c", limit_size], ["*.TXT", "X", "FRONT", "--dry-run"],
             f"the list: {TOO_LARGE}"),
        ]
        for output, wrapper, words, reason in cases:
            with self.subTest(words=words):
                path = output if output.startswith("/") else os.path.join(self.new_directory(),
                                                                          output)
                with open(path, "w") as f:
                    result = run_program(words, self.directory, wrapper=wrapper, stdout=f,
                                         stderr=subprocess.PIPE)
                self.assertEqual((5, f"tarvine: cannot write {reason}\n"),
                                 (result.returncode, result.stderr))
                self.assertEqual(before, self.listing())

    def test_every_end_that_renames_nothing_says_why_after_the_screen(self):
        phone = [f"IMG_20240501_1010{i:02}.jpg" for i in range(142)]
        cases = [  # entries, command line, exit code, standard error
            ([], [], 2, "a mask, a text and a mode are needed"),
            (["A.TXT"], ["*.TXT", "X"], 2, "a mask, a text and a mode are needed"),
            (["A.TXT"], ["*.txt", "x", "sideways"], 2,
             "SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"),
            (["A.TXT"], ["../*.txt", "X", "FRONT"], 2,
             "../*.TXT has a path: only the current directory is renamed"),
            (["A.TXT"], ["*.TXT", "X", "INSERT"], 2, "INSERT needs an insert position: 1 to 8"),
            (["A.TXT"], ["*.TXT", "X", "INSERT", "12"], 2, "12 is no insert position: 1 to 8"),
            (["A.TXT"], ["*.TXT", "AN-", "NEW"], 2, "NEW needs a start number: 0 or more"),
            (["A.TXT"], ["*.TXT", "AN-", "NEW", "-5"], 2, "-5 is no start number: 0 or more"),
            # As typed, but no byte a terminal would act on.
            (["A.TXT"], ["*.TXT", "X", "\x7f\u00e9"], 2,
             "\\x7f\u00e9 is not a mode: FRONT, INSERT, END or NEW"),
            (["A.TXT"], ["-n", "*.TXT", "X", "FRONT"], 2,
             "X is not a mode: FRONT, INSERT, END or NEW; -n was read as the mask: the options "
             "are --dry-run, --verbose, --undo, --help, --version"),
            (["A.TXT", ".profile"], ["*.png", "X", "FRONT"], 3, "no entry matches *.PNG"),
            (["A.TXT", ".profile", "long-name.text"], ["*.PNG", "X", "FRONT"], 3,
             "no entry matches *.PNG; 1 entry has a name that is not an 8.3 name and is never "
             "renamed"),
            (phone + [".thumbnails"], ["*.JPG", "X", "FRONT"], 3,
             "no entry matches *.JPG; 142 entries have names that are not 8.3 names and are "
             "never renamed"),
            ([f"F{i}.JPG" for i in range(3001)], ["*.JPG", "X", "FRONT"], 3,
             "more than 3000 entries match *.JPG; nothing was renamed (at most 3000 in one run)"),
            (["A.TXT", "LETTERS.TXT", "MEMORAND.TXT"], ["*.TXT", "AN-", "FRONT"], 4,
             "LETTERS.TXT would become AN-LETTERS.TXT, a base name of 10 characters (at most "
             "8); nothing was renamed"),
        ]
        for entries, words, code, line in cases:
            with self.subTest(words=words):
                directory = self.new_directory()
                self.make_files(*entries, directory=directory)
                before = self.listing(directory)
                result = self.run_plain(*words, directory=directory)
                self.assertEqual((code, f"tarvine: {line}\n"),
                                 (result.returncode, result.stderr))
                self.assertIn("Tarvine", result.stdout)  # the screen came first, as it was
                self.assertEqual(before, self.listing(directory))

    def test_help_shows_its_screen_then_a_usage_that_is_no_fault(self):
        result = self.run_plain("--help")
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        screen = "\n".join(HELP_ASKED_SCREEN) + "\n"
        self.assertEqual(screen, result.stdout[:len(screen)])
        usage = result.stdout[len(screen):].split("\n")
        self.assertEqual("", usage.pop())
        self.assertEqual("This is the help screen; nothing went wrong.", usage[0])
        self.assertTrue(usage[2].startswith("Usage: tarvine MASK TEXT "), usage[2])
        for option in ("--dry-run", "--help", "--undo", "--verbose", "--version"):
            self.assertEqual(1, sum(line.lstrip().startswith(option + " ") for line in usage),
                             option)
        self.assertTrue(any("EXIT STATUS" in line for line in usage))
        self.assertTrue(any("man tarvine" in line for line in usage))
        self.assertTrue(all(len(line) < 80 for line in usage))

        full = run_program(["--help"], self.directory,
                           wrapper=["sh", "-c", 'exec "$@" >/dev/full', "sh"])
        self.assertEqual(5, full.returncode)
        self.assertIn("tarvine: cannot write ", full.stderr)


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The program through a pipe: the final screen as plain text."""

import os
import subprocess
import unittest

from tarvine_e2e import BINARY, NO_PARAMETERS_SCREEN, DirectoryTestCase, plain_environment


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
        result = subprocess.run([BINARY, "*.TXT", "X", "FRONT"], cwd=self.directory,
                                stdout=write_end, env=plain_environment(), timeout=60)
        os.close(write_end)
        self.assertEqual(0, result.returncode)
        self.assertEqual(["XA.TXT", "XB.TXT"], self.listing())

    def test_a_screen_that_cannot_be_written_is_no_success(self):
        full, closed = "No space left on device", "Bad file descriptor"
        cases = [  # standard output, command line, exit code, reason
            ("/dev/full", ["A.TXT", "X", "FRONT"], 5, full),  # all renamed
            ("/dev/full", ["*.TXT", "X", "FRONT"], 5, full),  # one refused
            (None, ["*.TXT", "X", "FRONT"], 5, closed),
            ("/dev/full", ["*.DOC", "X", "FRONT"], 3, full),  # nothing to rename
        ]
        for output, words, code, reason in cases:
            with self.subTest(output=output, words=words):
                directory = self.new_directory()
                self.make_files("A.TXT", "B.TXT", "XB.TXT", directory=directory)
                redirect = f"exec >{output}" if output else "exec >&-"
                result = subprocess.run(["sh", "-c", redirect + '; exec "$@"', "sh", BINARY,
                                         *words], cwd=directory, capture_output=True,
                                        text=True, env=plain_environment(), timeout=60)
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
            ("/dev/full", [], ["--version"], "the version: No space left on device"),
            ("list", ["python3", "-c", limit_size], ["*.TXT", "X", "FRONT", "--dry-run"],
             "the list: File too large"),
        ]
        for output, wrapper, words, reason in cases:
            with self.subTest(words=words):
                path = output if output.startswith("/") else os.path.join(self.new_directory(),
                                                                          output)
                with open(path, "w") as f:
                    result = subprocess.run([*wrapper, BINARY, *words], cwd=self.directory,
                                            stdout=f, stderr=subprocess.PIPE, text=True,
                                            env=plain_environment(), timeout=60)
                self.assertEqual((5, f"tarvine: cannot write {reason}\n"),
                                 (result.returncode, result.stderr))
                self.assertEqual(before, self.listing())


if __name__ == "__main__":
    unittest.main()

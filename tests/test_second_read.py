# SPDX-License-Identifier: MIT
"""A run whose new names take another extension than the mask's must know
every name of the directory, so it reads the directory a second time; a
read that fails then (a preloaded readdir that fails once) ends the run,
real or dry, before any rename and without an undo record."""

import os
import unittest

from tarvine_e2e import DirectoryTestCase, skip_or_fail

READ_FAILED = ("tarvine: cannot read the current directory: Input/output error; "
               "nothing was renamed\n")
NAMES = ["NOTES", "README"]


class SecondReadTest(DirectoryTestCase):
    def setUp(self):
        super().setUp()
        self.shim = os.environ.get("TARVINE_READDIR_FAULT", "")
        if not self.shim:
            skip_or_fail(self, "TARVINE_READDIR_FAULT is not set")
        self.make_files(*NAMES)

    def run_with_fault(self, after, *words):
        """The run with readdir failing once `after` entries have been read,
        counted over every read; its state folder, and the result."""
        state = self.new_directory()
        return state, self.run_plain(*words, env={"LD_PRELOAD": self.shim,
                                                  "TARVINE_READDIR_FAULT_AFTER": str(after),
                                                  "XDG_STATE_HOME": state})

    def test_a_second_read_that_fails_renames_nothing_and_keeps_no_record(self):
        # The first read gives both names and gets to its end; the second
        # fails after its first name, or at its end.
        for after in (len(NAMES) + 1, 2 * len(NAMES)):
            for dry_run in ((), ("--dry-run",)):
                with self.subTest(after=after, dry_run=dry_run):
                    state, result = self.run_with_fault(after, "*", ".X", "END", *dry_run)
                    self.assertEqual((6, READ_FAILED), (result.returncode, result.stderr))
                    self.assertEqual(NAMES, self.listing())
                    records = [name for _, _, files in os.walk(state) for name in files]
                    self.assertEqual([], records, "an undo record of a run that renamed nothing")

        # The same fault misses a run that reads the directory once, as one
        # whose new names keep the mask's extension does; without it the
        # run above renames both: the fault above did fall in a second read.
        _, once = self.run_with_fault(len(NAMES) + 1, "*", "X", "END", "--dry-run")
        self.assertEqual((0, ""), (once.returncode, once.stderr))
        self.assertIn("NOTES -> NOTESX\nREADME -> READMEX\n", once.stdout)
        unfaulted = self.run_plain("*", ".X", "END")
        self.assertEqual((0, ""), (unfaulted.returncode, unfaulted.stderr))
        self.assertEqual(["NOTES.X", "README.X"], self.listing())


if __name__ == "__main__":
    unittest.main()

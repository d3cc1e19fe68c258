# SPDX-License-Identifier: MIT
"""The built program on real temporary directories."""

import os
import subprocess
import unittest

from tarvine_e2e import (BINARY, INSTRUMENTED, SANITIZER_EXIT, DirectoryTestCase, plain_environment,
                         require_tools, unless_linux)


class DirectoryTest(DirectoryTestCase):
    def test_renames_a_full_table_of_3000_entries(self):
        names = [f"F{i}.DAT" for i in range(3000)]
        self.make_files(*names)
        result = self.run_plain("*.DAT", "X", "FRONT")
        self.assertEqual(0, result.returncode)
        self.assertEqual(sorted("X" + name for name in names), self.listing())
        self.assertIn("Renaming Files: 3000", result.stdout)

    def test_renames_nothing_when_more_than_3000_entries_match(self):
        names = [f"F{i}.DAT" for i in range(3001)]
        self.make_files(*names)
        result = self.run_plain("*.DAT", "X", "FRONT")
        self.assertEqual(3, result.returncode)
        self.assertEqual(sorted(names), self.listing())
        self.assertIn("Options used: Tarvine Too Many: *.DAT X FRONT", result.stdout)

    def test_leaves_names_it_cannot_see_alone(self):
        self.make_files(".profile", "long-name.text", "with blank", "A.TXT", "TWO.DOTS.X")
        result = self.run_plain("*.*", "Z", "FRONT")
        self.assertEqual(0, result.returncode)
        self.assertEqual([".profile", "TWO.DOTS.X", "ZA.TXT", "long-name.text", "with blank"],
                         self.listing())

    def test_never_replaces_an_existing_entry(self):
        self.make_files("A.TXT", "A1.TXT", "b.txt", "XB.TXT")
        result = self.run_plain("*.TXT", "1", "END")
        self.assertEqual(1, result.returncode)
        self.assertIn("Not Renamed: 1", result.stdout)
        self.assertEqual(["A.TXT", "A11.TXT", "XB1.TXT", "b1.txt"], self.listing())
        with open(f"{self.directory}/A11.TXT") as f:
            self.assertEqual("A1.TXT", f.read())

    def test_a_case_twin_keeps_its_name_taken(self):
        self.make_files("AB", "ab", "B")
        result = self.run_plain("*", "A", "FRONT")
        self.assertEqual(1, result.returncode)
        self.assertIn("Not Renamed: 2", result.stdout)
        self.assertEqual(["AAB", "B", "ab"], self.listing())

    def test_a_full_stop_in_the_text_is_judged_by_the_new_name_alone(self):
        cases = [  # entries, command line, exit code, entries after
            (["README"], ["README", ".X", "END"], 0, ["README.X"]),
            (["X"], ["*.*", "ABCD.", "NEW", "1"], 0, ["ABCD.001"]),
            (["NOTE"], ["NOTE", "V1.0", "END"], 0, ["NOTEV1.0"]),
            (["DATA.TXT"], ["*.TXT", "V1.0", "END"], 1, ["DATA.TXT"]),
        ]
        for entries, words, code, after in cases:
            with self.subTest(words=words):
                directory = self.new_directory()
                self.make_files(*entries, directory=directory)
                result = self.run_plain(*words, directory=directory)
                self.assertEqual(code, result.returncode)
                self.assertEqual(after, self.listing(directory))

    def test_a_mask_with_a_path_renames_nothing_anywhere(self):
        self.make_files("A.TXT")
        result = self.run_plain("../*.TXT", "X", "FRONT")
        self.assertEqual(2, result.returncode)
        self.assertIn("Use No Path:", result.stdout)
        self.assertEqual(["A.TXT"], self.listing())

    def test_a_name_too_long_renames_nothing(self):
        self.make_files("SHORT.TXT", "ABCDEFG.TXT")
        result = self.run_plain("*.TXT", "AB", "FRONT")
        self.assertEqual(4, result.returncode)
        self.assertIn("Name Being Verified was: ABABCDEFG.TXT", result.stdout)
        self.assertEqual(["ABCDEFG.TXT", "SHORT.TXT"], self.listing())

    def test_a_mask_that_matches_nothing_shows_not_found(self):
        self.make_files("A.TXT")
        result = self.run_plain("*.DOC", "X", "END")
        self.assertEqual(3, result.returncode)
        self.assertIn("Options used: Tarvine Not Found: *.DOC X END", result.stdout)

    @unless_linux("the calls traced are Linux's")
    def test_a_run_with_nothing_refused_asks_nothing_more_of_the_directory(self):
        # Whether a refusal holds for the whole directory is asked only of a
        # run that has one: after the last rename, "." is not looked at.
        require_tools(self, "strace")
        self.make_files(*(f"F{i}.TXT" for i in range(10)))
        trace = os.path.join(self.new_directory(), "trace")
        # LeakSanitizer cannot work under a tracer.
        result = subprocess.run(
            ["strace", "-f", "-o", trace, "-e",
             "trace=renameat2,statx,newfstatat,faccessat,faccessat2,statfs", BINARY, "*.TXT", "X",
             "END"], cwd=self.directory, capture_output=True, text=True, timeout=60,
            env=plain_environment({"ASAN_OPTIONS": f"detect_leaks=0:{SANITIZER_EXIT}"}))
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        with open(trace) as f:
            calls = f.read().splitlines()
        last_rename = max(i for i, call in enumerate(calls) if "renameat2(" in call)
        self.assertEqual([], [call for call in calls[last_rename:] if '"."' in call])
        self.assertEqual(10, sum(name.endswith("X.TXT") for name in self.listing()))


@unittest.skipIf(INSTRUMENTED, "peak memory means nothing under the sanitizers")
@unless_linux("GNU time measures the peak of wine and the program together")
class DirectoryMemoryTest(DirectoryTestCase):
    def test_names_of_the_masks_extension_take_a_few_mib_for_a_hundred_thousand(self):
        # Every name of the mask's extension is in the index a run checks
        # its new names against: 100000 of them fit in 2 MiB, and the table
        # they grow out of is given back.
        matches = [f"A{i}.DAT" for i in range(3000)]
        self.make_files(*matches, content="x")
        peaks = {}
        for others in (0, 100000):
            self.make_empty_files(f"B{i}.DAT" for i in range(others))
            # A peak moves by some 300 KiB from one start to the next: the
            # least of a few is what the run needs.
            runs = []
            for _ in range(3):
                result, peak = self.run_with_peak("A*.DAT", "X", "FRONT")
                self.assertEqual((0, ""), (result.returncode, result.stderr))
                for name in matches:
                    os.rename(os.path.join(self.directory, "X" + name),
                              os.path.join(self.directory, name))
                runs.append(peak)
            peaks[others] = min(runs)
        self.assertLessEqual(peaks[100000], peaks[0] + 4 * 1024, peaks)


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""Taking runs back, end to end on real directories: every real run keeps a
record before its first rename, and --undo takes the last run of the
directory back, judging by the file each name holds which renames happened.
Nothing is ever lost or replaced, and --verbose lists what a run did."""

import os
import shutil
import signal
import stat
import subprocess
import unittest

from tarvine_e2e import (BINARY, SANITIZER_EXIT, DirectoryTestCase, content_of,
                         plain_environment, require_tools)


def inodes(directory):
    """Each entry's inode by name."""
    return {name: os.lstat(os.path.join(directory, name)).st_ino for name in os.listdir(directory)}


class UndoTest(DirectoryTestCase):
    def setUp(self):
        super().setUp()
        # A state folder of its own, so that only this test's runs are there.
        self.state = self.new_directory()
        self.env = {"XDG_STATE_HOME": self.state}

    def run_here(self, *words, env=None):
        return self.run_plain(*words, env={**self.env, **(env or {})})

    def test_runs_are_taken_back_latest_first_on_the_same_files(self):
        self.make_files("A.TXT", "B.TXT", "C.DOC")
        original = inodes(self.directory)
        self.assertEqual(0, self.run_here("*.TXT", "X", "FRONT").returncode)
        self.assertEqual(0, self.run_here("*.*", "N", "NEW", "1").returncode)
        self.assertEqual(["N0000001.DOC", "N0000002.TXT", "N0000003.TXT"], self.listing())

        cases = [  # standard output, exit code, entries after
            ("N0000003.TXT -> XB.TXT\nN0000002.TXT -> XA.TXT\nN0000001.DOC -> C.DOC\n"
             "3 of 3 entries renamed back.\n", 0, ["C.DOC", "XA.TXT", "XB.TXT"]),
            ("XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back.\n", 0,
             ["A.TXT", "B.TXT", "C.DOC"]),
            ("", 3, ["A.TXT", "B.TXT", "C.DOC"]),
        ]
        for stdout, code, after in cases:
            with self.subTest(after=after):
                result = self.run_here("--undo")
                self.assertEqual((code, stdout), (result.returncode, result.stdout))
                self.assertEqual("tarvine: nothing to undo here\n" if code == 3 else "",
                                 result.stderr)
                self.assertEqual(after, self.listing())
        self.assertEqual(original, inodes(self.directory))

    def test_a_run_killed_part_way_is_taken_back_as_far_as_it_went(self):
        names = [f"F{i}.DAT" for i in range(20)]
        self.make_files(*names)
        original = inodes(self.directory)
        hold = self.hold_renames(8)
        process = subprocess.Popen([BINARY, "*.DAT", "X", "FRONT"], cwd=self.directory,
                                   stdout=subprocess.DEVNULL,
                                   env=plain_environment({**self.env, **hold.environment()}))
        hold.wait_held(8)
        process.send_signal(signal.SIGKILL)
        self.assertEqual(-signal.SIGKILL, process.wait(timeout=60))
        self.assertEqual(7, sum(name.startswith("X") for name in self.listing()))

        result = self.run_here("--undo")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(8, len(result.stdout.splitlines()))
        self.assertTrue(result.stdout.endswith("7 of 7 entries renamed back.\n"))
        self.assertEqual(original, inodes(self.directory))

    def test_an_entry_saved_over_or_an_old_name_taken_meanwhile_is_left_alone(self):
        # D.TXT's rename is refused: its new name is taken.
        self.make_files("A.TXT", "B.TXT", "C.TXT", "D.TXT", "XD.TXT")
        self.assertEqual(1, self.run_here("*.TXT", "X", "FRONT").returncode)
        # An editor saves over XA.TXT; another program makes a new B.TXT.
        self.make_files("SAVED", content="saved over")
        os.rename(os.path.join(self.directory, "SAVED"), os.path.join(self.directory, "XA.TXT"))
        self.make_files("B.TXT", content="new")
        before = inodes(self.directory)

        result = self.run_here("--undo")
        self.assertEqual(1, result.returncode)
        # D.TXT, never renamed, is passed over without a word.
        self.assertEqual("XXD.TXT -> XD.TXT\nXC.TXT -> C.TXT\n2 of 4 entries renamed back.\n",
                         result.stdout)
        self.assertRegex(result.stderr,
                         r"^tarvine: not renamed back: XB.TXT -> B.TXT: B.TXT is taken\n"
                         r"tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the "
                         r"renamed file\n"
                         r"tarvine: 1 rename of the run of [0-9-]+ [0-9:]+ is still to undo\n$")
        self.assertEqual(["B.TXT", "C.TXT", "D.TXT", "XA.TXT", "XB.TXT", "XD.TXT"],
                         self.listing())
        with open(os.path.join(self.directory, "XA.TXT")) as f:
            self.assertEqual("saved over", f.read())
        self.assertEqual(before["XC.TXT"], inodes(self.directory)["C.TXT"])
        # What may still go back stays to undo, and goes once its name is free.
        os.unlink(os.path.join(self.directory, "B.TXT"))
        rest = self.run_here("--undo")
        self.assertEqual(0, rest.returncode, rest.stderr)
        self.assertEqual("XB.TXT -> B.TXT\n1 of 1 entry renamed back.\n", rest.stdout)
        self.assertRegex(rest.stderr, r"^tarvine: taking up the run of [0-9-]+ [0-9:]+, which an "
                                      r"earlier undo left unfinished\n$")
        self.assertEqual(3, self.run_here("--undo").returncode)

    def test_a_dry_undo_lists_and_changes_nothing(self):
        require_tools(self, "strace")
        self.make_files("A.TXT", "B.TXT")
        self.assertEqual(0, self.run_here("*.TXT", "X", "FRONT").returncode)
        records = sorted(os.listdir(os.path.join(self.state, "tarvine")))
        trace = os.path.join(self.new_directory(), "trace")
        calls = ("rename,renameat,renameat2,link,linkat,unlink,unlinkat,rmdir,mkdir,mkdirat,"
                 "open,openat,utimensat,chmod,fchmodat")
        result = subprocess.run(
            ["strace", "-f", "-o", trace, "-e", f"trace={calls}", BINARY, "--undo", "--dry-run"],
            cwd=self.directory, capture_output=True, text=True,
            env=plain_environment({**self.env, "ASAN_OPTIONS": f"detect_leaks=0:{SANITIZER_EXIT}"}),
            timeout=60)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries would be renamed "
                         "back; nothing was renamed (dry run).\n", result.stdout)
        with open(trace) as f:
            traced = f.read()
        for call in ("rename", "link(", "linkat(", "unlink", "rmdir(", "mkdir", "utimensat(",
                     "chmod", "O_WRONLY", "O_RDWR"):
            self.assertNotIn(call, traced)
        self.assertEqual(["XA.TXT", "XB.TXT"], self.listing())
        self.assertEqual(records, sorted(os.listdir(os.path.join(self.state, "tarvine"))))
        self.assertEqual(0, self.run_here("--undo").returncode)  # still there to take back

    def test_a_dry_undo_writes_nothing_whatever_state_its_records_are_in(self):
        require_tools(self, "strace")
        folder = os.path.join(self.state, "tarvine")

        def not_undone():
            self.make_files("A.TXT")
            self.run_here("*.TXT", "X", "FRONT")

        def partly_undone():
            self.make_files("A.TXT", "B.TXT")
            self.run_here("*.TXT", "X", "FRONT")
            self.make_files("A.TXT", content="in the way")
            self.run_here("--undo")

        def nothing_left_to_take_back():
            # Put back by hand: a real undo would mark the record undone.
            self.make_files("A.TXT")
            self.run_here("*.TXT", "X", "FRONT")
            os.rename(os.path.join(self.directory, "XA.TXT"), os.path.join(self.directory, "A.TXT"))

        def undone_after_an_older_run():
            self.make_files("A.TXT")
            self.run_here("*.TXT", "X", "FRONT")
            self.run_here("*.TXT", "Y", "FRONT")
            self.run_here("--undo")

        def damaged():
            not_undone()
            (name,) = os.listdir(folder)
            with open(os.path.join(folder, name), "a") as f:
                f.write("x")

        writes = ("rename,renameat,renameat2,link,linkat,unlink,unlinkat,rmdir,mkdir,mkdirat,"
                  "utimensat,chmod,fchmod,fchmodat,truncate,ftruncate")
        for made, code in ((not_undone, 0), (partly_undone, 1), (nothing_left_to_take_back, 3),
                           (undone_after_an_older_run, 0), (damaged, 6)):
            with self.subTest(records=made.__name__):
                shutil.rmtree(folder, ignore_errors=True)
                for name in os.listdir(self.directory):
                    os.unlink(os.path.join(self.directory, name))
                made()
                before = {name: (content_of(os.path.join(folder, name)),
                                 os.lstat(os.path.join(folder, name)).st_mtime_ns)
                          for name in os.listdir(folder)}
                entries = self.listing()
                trace = os.path.join(self.new_directory(), "trace")
                result = subprocess.run(
                    ["strace", "-f", "-o", trace, "-e", f"trace={writes},open,openat", BINARY,
                     "--undo", "--dry-run"], cwd=self.directory, capture_output=True, text=True,
                    env=plain_environment({**self.env,
                                           "ASAN_OPTIONS": f"detect_leaks=0:{SANITIZER_EXIT}"}),
                    timeout=60)
                self.assertEqual(code, result.returncode, result.stderr)
                with open(trace) as f:
                    traced = f.read()
                self.assertIn(folder, traced)  # the trace has the undo
                for call in writes.split(",") + ["O_WRONLY", "O_RDWR", "O_CREAT"]:
                    self.assertNotRegex(traced, rf"\b{call}\b")
                self.assertEqual(entries, self.listing())
                self.assertEqual(before, {name: (content_of(os.path.join(folder, name)),
                                                 os.lstat(os.path.join(folder, name)).st_mtime_ns)
                                          for name in os.listdir(folder)})

    def test_the_record_goes_where_the_environment_says_and_a_run_goes_on_without_it(self):
        self.make_files("A.TXT", "B.TXT")
        home = self.new_directory()
        cases = [  # environment, where the record is kept (None: nowhere), warning
            ({"XDG_STATE_HOME": self.state}, os.path.join(self.state, "tarvine"), ""),
            ({"XDG_STATE_HOME": "", "HOME": home}, os.path.join(home, ".local/state/tarvine"),
             ""),
            ({"XDG_STATE_HOME": "relative", "HOME": home},
             os.path.join(home, ".local/state/tarvine"), ""),
            ({"XDG_STATE_HOME": "/dev/null"}, None,
             "tarvine: no undo record kept: cannot create /dev/null/tarvine: Not a directory\n"),
        ]
        for env, folder, warning in cases:
            with self.subTest(env=env):
                shutil.rmtree(os.path.join(self.state, "tarvine"), ignore_errors=True)
                shutil.rmtree(os.path.join(home, ".local"), ignore_errors=True)
                real = self.run_plain("*.TXT", "X", "FRONT", env=env)
                self.assertEqual((0, warning), (real.returncode, real.stderr))
                self.assertEqual(["XA.TXT", "XB.TXT"], self.listing())
                if folder is not None:
                    self.assertEqual(1, len(os.listdir(folder)))
                    self.assertEqual(stat.S_IRWXU, stat.S_IMODE(os.stat(folder).st_mode))
                back = self.run_plain("--undo", env=env)
                self.assertEqual(0 if folder else 6, back.returncode)  # 6: no folder to read
                if not folder:  # taken back by hand
                    for name in ("A.TXT", "B.TXT"):
                        os.rename(os.path.join(self.directory, "X" + name),
                                  os.path.join(self.directory, name))
                self.assertEqual(["A.TXT", "B.TXT"], self.listing())

    def test_a_damaged_record_is_refused_whole_and_nothing_changes(self):
        self.make_files("A.TXT")
        self.assertEqual(0, self.run_here("*.TXT", "X", "FRONT").returncode)
        folder = os.path.join(self.state, "tarvine")
        (record,) = os.listdir(folder)
        with open(os.path.join(folder, record), "r+") as f:
            text = f.read().replace("XA.TXT", "XB.TXT")
            f.seek(0)
            f.write(text)
        result = self.run_here("--undo")
        self.assertEqual(6, result.returncode)
        self.assertIn("checksum", result.stderr)
        self.assertEqual(["XA.TXT"], self.listing())

    def test_undo_takes_no_words(self):
        self.make_files("A.TXT")
        result = self.run_here("--undo", "*.TXT")
        self.assertEqual((2, ""), (result.returncode, result.stdout))
        self.assertIn("--undo", result.stderr)
        self.assertEqual(["A.TXT"], self.listing())

    def test_verbose_lists_what_the_run_did(self):
        self.make_files("A.TXT", "B.TXT", "XB.TXT")
        result = self.run_here("*.TXT", "X", "FRONT", "--verbose")
        self.assertEqual(1, result.returncode)
        listed = result.stdout.split("\n")[-5:]
        self.assertEqual(["A.TXT -> XA.TXT", "B.TXT -> XB.TXT  not renamed: taken by XB.TXT",
                          "XB.TXT -> XXB.TXT", "2 of 3 entries renamed.", ""], listed)
        self.assertEqual(["B.TXT", "XA.TXT", "XXB.TXT"], self.listing())


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The Windows program's undo under wine: a run and its undo, a second undo
with nothing left, a file replaced after the run, an undo left unfinished
and finished by the next, a record folder that others may write, and the
record folder kept out of a run.

It runs tarvine.exe as test_windows_console does. The records are in the
wine prefix's %LOCALAPPDATA%\\tarvine, which wine sets from the user's
profile whatever the environment says."""

import getpass
import os
import pathlib
import shutil
import subprocess
import unittest

import test_windows_console as console
from tarvine_e2e import PROGRAM, WINDOWS_PROGRAM, plain_environment
from wine_prefix import wine_variables, without_wines_lines


def record_folder():
    return os.path.join(wine_variables()["WINEPREFIX"], "drive_c", "users", getpass.getuser(),
                        "AppData", "Local", "tarvine")


def records():
    """Each record file's name and bytes."""
    folder = record_folder()
    if not os.path.isdir(folder):
        return {}
    return {name: pathlib.Path(folder, name).read_bytes() for name in sorted(os.listdir(folder))}


class WindowsUndoTest(console.WindowsTestCase):
    def run_ok(self, directory, *args, code=0):
        result = self.run_windows(directory, *args)
        self.assertEqual(code, result.returncode, result.stderr)
        return result

    def test_a_run_is_taken_back_latest_first_once_and_a_dry_undo_writes_nothing(self):
        directory = self.folder("run", "A.TXT", "B.TXT", "C.DOC")
        before = records()
        run = self.run_ok(directory, "*.TXT", "X", "FRONT")
        self.assertEqual(b"", run.stderr)
        kept = records()
        self.assertEqual(len(before) + 1, len(kept))
        (name,) = set(kept) - set(before)
        self.assertRegex(name, r"^\d{20}-\d{10}-[0-9a-f]{16}\.undo$")
        self.assertIn(b"\nfiles inode\n", kept[name])

        dry = self.run_ok(directory, "--undo", "--dry-run")
        self.assertEqual(b"XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries would be renamed "
                         b"back; nothing was renamed (dry run).\n", dry.stdout)
        self.assertEqual(kept, records())
        self.assertEqual(["C.DOC", "XA.TXT", "XB.TXT"], sorted(os.listdir(directory)))

        undo = self.run_ok(directory, "--undo")
        self.assertEqual(b"XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back.\n",
                         undo.stdout)
        self.assertEqual(b"", undo.stderr)
        self.assertEqual(["A.TXT", "B.TXT", "C.DOC"], sorted(os.listdir(directory)))
        self.assertIn(b"\nstate undone\n", records()[name])

        again = self.run_ok(directory, "--undo", code=3)
        self.assertEqual(b"tarvine: nothing to undo here\n", again.stderr)
        self.assertEqual(b"", again.stdout)

    def test_a_file_replaced_after_the_run_stays_and_is_named(self):
        directory = self.folder("replaced", "A.TXT", "B.TXT")
        self.run_ok(directory, "*.TXT", "X", "FRONT")
        os.remove(os.path.join(directory, "XA.TXT"))
        with open(os.path.join(directory, "XA.TXT"), "w") as f:
            f.write("A.TXT")  # the same content, another file
        undo = self.run_ok(directory, "--undo", code=1)
        self.assertEqual(b"XB.TXT -> B.TXT\n1 of 2 entries renamed back.\n", undo.stdout)
        self.assertEqual(b"tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the "
                         b"renamed file\n", undo.stderr)
        self.assertEqual(["B.TXT", "XA.TXT"], sorted(os.listdir(directory)))
        # Dropped: nothing of the run is left.
        self.run_ok(directory, "--undo", code=3)

    def test_an_undo_left_unfinished_is_finished_by_the_next(self):
        directory = self.folder("unfinished", "A.TXT", "B.TXT")
        self.run_ok(directory, "*.TXT", "X", "FRONT")
        taken = os.path.join(directory, "A.TXT")
        with open(taken, "w") as f:
            f.write("in the way")
        first = self.run_ok(directory, "--undo", code=1)
        self.assertEqual(b"XB.TXT -> B.TXT\n1 of 2 entries renamed back.\n", first.stdout)
        self.assertRegex(first.stderr.decode(),
                         r"^tarvine: not renamed back: XA\.TXT -> A\.TXT: A\.TXT is taken\n"
                         r"tarvine: 1 rename of the run of \d{4}-\d\d-\d\d \d\d:\d\d is still "
                         r"to undo\n$")

        os.remove(taken)
        second = self.run_ok(directory, "--undo")
        self.assertEqual(b"XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", second.stdout)
        self.assertRegex(second.stderr.decode(),
                         r"^tarvine: taking up the run of \d{4}-\d\d-\d\d \d\d:\d\d, which an "
                         r"earlier undo left unfinished\n$")
        self.assertEqual(["A.TXT", "B.TXT"], sorted(os.listdir(directory)))
        self.run_ok(directory, "--undo", code=3)

    def test_a_record_folder_others_may_write_is_never_used(self):
        folder = record_folder()
        kept = folder + ".kept"
        if os.path.isdir(folder):
            os.rename(folder, kept)
            self.addCleanup(os.rename, kept, folder)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        # Made on the Linux side, with no security of wine's own: wine gives
        # it a DACL that lets Everyone write, from its mode.
        os.mkdir(folder)
        os.chmod(folder, 0o777)
        windows_folder = "C:\\users\\" + getpass.getuser() + "\\AppData\\Local\\tarvine"

        directory = self.folder("open", "A.TXT")
        run = self.run_ok(directory, "*.TXT", "X", "FRONT")
        self.assertEqual(f"tarvine: no undo record kept: {windows_folder} may be written by "
                         "others\n".encode(), run.stderr)
        self.assertEqual([], os.listdir(folder))
        self.assertEqual(["XA.TXT"], os.listdir(directory))

        undo = self.run_ok(directory, "--undo", code=6)
        self.assertEqual(f"tarvine: cannot undo: {windows_folder} may be written by others; "
                         "nothing was renamed back\n".encode(), undo.stderr)
        self.assertEqual(["XA.TXT"], os.listdir(directory))

        os.chmod(folder, 0o700)
        self.run_ok(directory, "*.TXT", "Y", "FRONT")
        self.assertEqual(1, len(os.listdir(folder)))

    def run_with_local_app_data(self, directory, local_app_data, *args):
        """A run with %LOCALAPPDATA% set to `local_app_data`, by cmd: for a
        program it starts itself, wine sets it from the user's profile."""
        program = "Z:" + WINDOWS_PROGRAM.replace("/", "\\")
        result = subprocess.run(
            [PROGRAM[0], "cmd", "/c",
             f"set LOCALAPPDATA={local_app_data}&& {program} {' '.join(args)}"],
            cwd=directory, env=plain_environment(), stdin=subprocess.DEVNULL, capture_output=True,
            timeout=120)
        result.stderr = without_wines_lines(result.stderr)
        return result

    def test_the_record_folder_is_no_entry_of_a_run(self):
        folder = record_folder()
        local = os.path.dirname(folder)
        windows_local = "C:\\users\\" + getpass.getuser() + "\\AppData\\Local"
        link = os.path.join(self.root, "link")
        os.symlink(local, link)
        # Each case: its name, the folder of the run, the name the record
        # folder has on the disk, %LOCALAPPDATA% (None: as wine sets it), and
        # the mask that would take the record folder.
        cases = [
            ("as named", local, "tarvine", None, "TARVINE"),
            ("in other letters", os.path.dirname(local), "tarvine",
             windows_local.replace("AppData\\Local", "appdata\\local"), "LOCAL"),
            ("spelled otherwise on the disk", local, "TARVINE", None, "TARVINE"),
            ("through a link", local, "tarvine", "Z:" + link.replace("/", "\\"), "TARVINE"),
            ("through a link to an entry of the run", os.path.dirname(local), "tarvine",
             "Z:" + link.replace("/", "\\"), "LOCAL"),
        ]
        for name, here, on_disk, local_app_data, mask in cases:
            with self.subTest(name):
                directory = self.folder("kept-" + name, "A.TXT")
                self.run_ok(directory, "*.TXT", "X", "FRONT")
                spelled = os.path.join(local, on_disk)
                os.rename(folder, spelled)
                try:
                    if local_app_data is None:
                        run = self.run_windows(here, mask, "X", "FRONT")
                    else:
                        run = self.run_with_local_app_data(here, local_app_data, mask, "X", "FRONT")
                    self.assertEqual(3, run.returncode, run.stderr)
                    self.assertIn(mask.encode(), run.stderr)
                    self.assertTrue(os.path.isdir(spelled))
                    self.run_ok(directory, "--undo")
                    self.assertEqual(["A.TXT"], os.listdir(directory))
                finally:
                    os.rename(spelled, folder)


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""Hostile input, end to end: command words with paths, wildcards, control
characters, bytes above 127 and sheer size, in a directory of names the
program cannot see, links into a directory beside it, and unreadable
entries. No run may crash, touch anything outside its directory, or touch
a name it cannot see, and nothing it prints may steer the terminal."""

import os
import unittest

from tarvine_e2e import (LINKS_ARE_ENTRIES, DirectoryTestCase, identities, run_program, snapshot,
                         unless_linux)

# Every form of line the program writes on standard error for these runs.
END_REASON = (r"^tarvine: (not renamed: |unknown option: |no entry matches |more than 3000 entries "
              r"match |a mask, a text and a mode are needed$|.+ has a path: |.+ is not a mode: |"
              r".+ is no (insert position|start number): |(INSERT|NEW) needs |"
              r"no undo record kept: |"
              r".+ would become .+, a base name of \d+ characters \(at most 8\); nothing was "
              r"renamed$)")
UNSEEN = ["NEW\nLINE.TXT", "A B.TXT", "\u00e9.TXT", "x" * 255, ".profile", "TWO.DOTS.X",
          "TRAIL.", "long-name.text"]

WORDS = [
    ["/", "X", "FRONT"], ["\\", "X", "FRONT"], ["..", "X", "FRONT"], ["../*.*", "X", "FRONT"],
    ["*/..", "X", "END"], ["*", "..", "END"], ["*.*", "/", "FRONT"], ["*.*", "../", "FRONT"],
    ["*.*", "\\X", "END"], ["*.*", "*", "FRONT"], ["*.*", "?", "END"], ["*.*", "A\x01B", "FRONT"],
    ["*.*", "\x1b[2J", "END"], ["*.*", "\x9b31m", "END"], [b"*.*", b"\xff\xfe", b"FRONT"],
    ["*.*", "\u00e9", "END"], ["\x01*.*", "X", "FRONT"], ["*.*", "X", "FRONT\x7f"],
    ["*.*", "X", "NEW", "-1e999"], ["*.*", "X", "INSERT", "$FFFFFFFF"],
    ["*" * 100_000, "X", "FRONT"], ["*.*", "X" * 100_000, "END"],
    ["*.*", "X", "NEW", "9" * 100_000], ["*.*", "X", "INSERT", "-" * 100_000],
    ["*.TXT", "X", "FRONT"] + ["Y"] * 9_997,
    ["*.*", "X", "FRONT"], ["*.*", "-", "NEW", "0"], ["*", "1", "INSERT", "1"],
]


def unlock_directories(directory):
    for entry in os.scandir(directory):
        if entry.is_dir(follow_symlinks=False):
            os.chmod(entry.path, 0o700)


class HostileInputTest(DirectoryTestCase):
    def fixture(self):
        """A directory `work` to run in, beside a directory `outside`."""
        root = self.new_directory()
        work, outside = os.path.join(root, "work"), os.path.join(root, "outside")
        os.mkdir(work)
        os.mkdir(outside)
        self.make_files("TARGET.TXT", "A.TXT", directory=outside)
        self.make_files("A.TXT", "B.TXT", "b1.txt", "README", *UNSEEN, directory=work)
        if LINKS_ARE_ENTRIES:
            os.symlink("../outside/TARGET.TXT", os.path.join(work, "LINK.TXT"))
            os.symlink("../outside", os.path.join(work, "DIRLINK"))
            os.symlink("NOWHERE.TXT", os.path.join(work, "DANGLE.TXT"))
        self.make_files("LOCKED.TXT", directory=work)
        os.chmod(os.path.join(work, "LOCKED.TXT"), 0)
        locked = os.path.join(work, "LOCKDIR")
        os.mkdir(locked)
        self.make_files("INSIDE.TXT", directory=locked)
        os.chmod(locked, 0)
        self.addCleanup(unlock_directories, work)  # whatever the run named them
        return root, work

    def run_hostile(self, words):
        root, work = self.fixture()
        before, around = identities(work), snapshot(root)
        result = run_program(words, work, text=False)
        context = repr(words)[:80]
        self.assertIn(result.returncode, range(5), context)
        # Standard error only explains refusals, a word taken for an option,
        # or why the run renamed nothing.
        for line in result.stderr.decode().split("\n")[:-1]:
            self.assertRegex(line, END_REASON, context)
        # Nothing a user gave can reach the terminal as a control sequence.
        for output in (result.stdout, result.stderr):
            self.assertFalse(any(byte < 32 and byte != 10 for byte in output), context)
            self.assertFalse(b"\xc2\x9b" in output, context)

        self.assertEqual(["outside", "work"], sorted(os.listdir(root)), context)
        self.assertEqual({path: entry for path, entry in around.items()
                          if not path.startswith("work")},
                         {path: entry for path, entry in snapshot(root).items()
                          if not path.startswith("work")}, context)
        after = identities(work)
        self.assertRenamedSafely(before, after, context)
        for name in UNSEEN:
            self.assertEqual(before[name], after.get(name), f"{context}: {name!r}")
        return after

    def test_no_hostile_command_line_crashes_or_reaches_outside(self):
        for words in WORDS:
            with self.subTest(words=repr(words)[:60]):
                self.run_hostile(words)

    @unless_linux("wine renames the entry a link leads to, not the link")
    def test_links_are_renamed_as_links_and_still_point_where_they_did(self):
        after = self.run_hostile(["*.*", "X", "FRONT"])
        self.assertEqual(("link", "../outside/TARGET.TXT"), after["XLINK.TXT"])
        self.assertEqual(("link", "../outside"), after["XDIRLINK"])
        self.assertEqual(("link", "NOWHERE.TXT"), after["XDANGLE.TXT"])
        self.assertIn("XLOCKED.TXT", after)
        self.assertIn("XLOCKDIR", after)


if __name__ == "__main__":
    unittest.main()

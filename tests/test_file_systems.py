# SPDX-License-Identifier: MIT
"""The built program on file systems that refuse it something: a read-only
mount (code 150 for each rename; needs root for a private mount namespace),
a FUSE mount without RENAME_NOREPLACE (bindfs), where every kind of entry
moves without replacing one, and another program's saves over the old names
while the run goes are all kept, and a directory whose read fails part-way
(a preloaded readdir that fails once), where nothing is renamed. Every run
ends with its refusals reported and nothing replaced."""

import ctypes
import os
import random
import select
import struct
import threading
import unittest

from tarvine_e2e import SANITIZER_EXIT, DirectoryTestCase, identities, skip_or_fail


_IN_CREATE = 0x100
_libc = ctypes.CDLL(None, use_errno=True)


class Saver(threading.Thread):
    """Another program saving over `names` in `directory` as an editor does:
    a temporary file, renamed onto the name. The temporary files are written
    beforehand, so that a save is one rename. It saves each file at most
    once, with a content of its own. An inotify watch tells it each name the
    run makes."""

    def __init__(self, directory, names):
        super().__init__(daemon=True)
        self.directory = directory
        self.saved = []
        for name in names:
            with open(self.temporary(name), "w") as f:
                f.write(f"saved {name}")
        self.stopped = threading.Event()
        self.watch = _libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.watch < 0 or _libc.inotify_add_watch(self.watch, directory.encode(),
                                                     _IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def created(self, timeout):
        """The names made in the directory since the last call, waiting up
        to `timeout` seconds for the first."""
        if not select.select([self.watch], [], [], timeout)[0]:
            return []
        data, names, offset = os.read(self.watch, 1 << 16), [], 0
        while offset < len(data):
            _, _, _, length = struct.unpack_from("iIII", data, offset)
            offset += 16
            names.append(data[offset:offset + length].rstrip(b"\0").decode())
            offset += length
        return names

    def temporary(self, name):
        """A dotfile, which the run cannot see."""
        return os.path.join(self.directory, f".{name}.tmp")

    def save(self, name):
        os.rename(self.temporary(name), os.path.join(self.directory, name))
        self.saved.append(name)

    def stop(self):
        """Stops saving, and removes the temporary files of saves not made."""
        self.stopped.set()
        self.join(timeout=60)
        os.close(self.watch)
        for name in os.listdir(self.directory):
            if name.endswith(".tmp"):
                os.unlink(os.path.join(self.directory, name))


class SaverOnEachNewName(Saver):
    """Saves over a file's old name as soon as its new name appears, which
    is when a move by link has only half happened."""

    def run(self):
        while not self.stopped.is_set():
            for name in self.created(0.01):
                if name.startswith("XF"):
                    self.save(name[1:])


class SaverAtRandomTimes(Saver):
    """Saves the files in a random order, each after a random pause, so that
    saves land at every point of the renames, before and after them."""

    def __init__(self, directory, names, seed):
        super().__init__(directory, names)
        self.order = list(names)
        self.random = random.Random(seed)
        self.random.shuffle(self.order)

    def run(self):
        while not self.stopped.is_set() and not self.created(0.01):
            pass
        for name in self.order:
            if self.stopped.is_set():
                return
            self.stopped.wait(self.random.uniform(0, 0.0006))
            self.save(name)


class FileSystemTest(DirectoryTestCase):
    def test_a_read_only_mount_refuses_every_rename(self):
        self.make_files("A.TXT", "B.TXT")
        before = identities(self.directory)
        result = self.run_on_read_only_mount("*.TXT", "X", "FRONT")
        self.assertEqual(1, result.returncode, result.stderr)
        self.assertIn("   Not Renamed: 2", result.stdout)
        self.assertEqual(before, identities(self.directory))

    def test_without_rename_noreplace_every_kind_of_entry_moves_and_nothing_is_replaced(self):
        source, mount = self.mount_without_rename_noreplace()
        self.make_files("A.TXT", "B.TXT", "XB.TXT", directory=source)
        os.mkdir(os.path.join(source, "SUB"))
        self.make_files("IN.TXT", directory=os.path.join(source, "SUB"))
        os.symlink("SUB/IN.TXT", os.path.join(source, "LINK"))
        before = identities(mount)

        result = self.run_plain("*.*", "X", "FRONT", directory=mount)
        self.assertEqual(1, result.returncode, result.stderr)
        # B.TXT: XB.TXT is taken.
        self.assertIn("   Not Renamed: 1", result.stdout)
        self.assertEqual("tarvine: not renamed: B.TXT -> XB.TXT: taken by XB.TXT\n",
                         result.stderr)
        self.assertEqual(["B.TXT", "XA.TXT", "XLINK", "XSUB", "XXB.TXT"], self.listing(mount))
        after = identities(mount)
        self.assertRenamedSafely(before, after)
        self.assertEqual(before["XB.TXT"], after["XXB.TXT"])
        self.assertEqual(before["SUB"], after["XSUB"])
        self.assertEqual(("link", "SUB/IN.TXT"), after["XLINK"])

    def run_while_saving(self, mount, saver):
        """`*.DAT X FRONT` in `mount` while `saver` saves over the files."""
        saver.start()
        try:
            return self.run_plain("*.DAT", "X", "FRONT", directory=mount)
        finally:
            saver.stop()

    def assertEverySaveKept(self, mount, names, saver, result):
        """Each save stands, and each file too, unless a save replaced it
        before its rename: the file's contents are under its old name or its
        new one, and nothing else is in the directory. A rename may be
        refused (the file that was read is gone when a save replaced it at
        the very moment of the link), but only as a refusal reported."""
        contents = {}
        for name in os.listdir(mount):
            with open(os.path.join(mount, name)) as f:
                contents[name] = f.read()
        saved = set(saver.saved)
        kept = set(contents.values())
        lost = [name for name in saver.saved if f"saved {name}" not in kept]
        self.assertEqual([], lost, f"{len(lost)} of {len(saved)} saves lost")
        replaced = [name for name in names if name not in saved and name not in kept]
        self.assertEqual([], replaced, f"{len(replaced)} files lost")

        refused = [line for line in result.stderr.splitlines()
                   if line.startswith("tarvine: not renamed: ")]
        self.assertEqual(refused, result.stderr.splitlines())
        self.assertEqual(1 if refused else 0, result.returncode, result.stderr)
        own = {name: (name, f"saved {name}") for name in names}
        for name, content in contents.items():
            self.assertIn(content, own.get(name.removeprefix("X"), ()), name)
        for name in names:
            self.assertTrue(name in contents or "X" + name in contents, name)
            self.assertEqual(f"tarvine: not renamed: {name} -> X{name}:" in result.stderr,
                             "X" + name not in contents, name)

    def test_without_rename_noreplace_a_save_as_each_file_moves_is_kept(self):
        source, mount = self.mount_without_rename_noreplace()
        names = [f"F{i}.DAT" for i in range(1000)]
        self.make_files(*names, directory=source)
        saver = SaverOnEachNewName(mount, names)
        result = self.run_while_saving(mount, saver)
        self.assertGreater(len(saver.saved), 0)
        self.assertEverySaveKept(mount, names, saver, result)

    def test_without_rename_noreplace_saves_at_random_times_are_kept(self):
        source, mount = self.mount_without_rename_noreplace()
        names = [f"F{i}.DAT" for i in range(3000)]
        self.make_files(*names, directory=source)
        saver = SaverAtRandomTimes(mount, names, seed=3000)
        result = self.run_while_saving(mount, saver)
        self.assertEverySaveKept(mount, names, saver, result)


    def test_a_directory_whose_read_fails_part_way_renames_nothing(self):
        shim = os.environ.get("TARVINE_READDIR_FAULT", "")
        if not shim:
            skip_or_fail(self, "TARVINE_READDIR_FAULT is not set")
        names = [f"{letter}.TXT" for letter in "ABCDEFGH"]
        self.make_files(*names)
        # After three of the files; a sanitizer's runtime must then let the
        # shim come first.
        env = {"LD_PRELOAD": shim, "TARVINE_READDIR_FAULT_AFTER": "3",
               "ASAN_OPTIONS": f"{SANITIZER_EXIT}:verify_asan_link_order=0"}
        for dry_run in ((), ("--dry-run",)):
            result = self.run_plain("*.TXT", "X", "FRONT", *dry_run, env=env)
            self.assertEqual(6, result.returncode, dry_run)
            self.assertEqual("tarvine: cannot read the current directory: Input/output error; "
                             "nothing was renamed\n", result.stderr, dry_run)
            # The progress screen as it stands: three names read, none renamed.
            self.assertIn(" Reading Files: 3\n\n", result.stdout, dry_run)
            self.assertIn("Renaming Files:\n", result.stdout, dry_run)
            self.assertEqual(names, self.listing(), dry_run)
        self.assertTrue(result.stdout.endswith(
            "0 of 0 entries would be renamed; nothing was renamed (dry run).\n"))


if __name__ == "__main__":
    unittest.main()

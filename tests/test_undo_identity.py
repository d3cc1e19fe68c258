# SPDX-License-Identifier: MIT
"""Which files an undo takes for the run's own, end to end on real file
systems: a new file on a freed inode of the run is not, case twins from
before the run are no obstacle, a picture on an exFAT card is still the
same file once the card was mounted again, and a mount point the run could
not rename is passed over. What could not go back yet goes later, a run
that renamed nothing is passed over, and the undo records are used only
where nobody else may write them, never renamed by a run, and read without
reading the directory. Mounts are made in a mount namespace of this test
process's own, and need root."""

import errno
import hashlib
import os
import pwd
import re
import shutil
import signal
import subprocess
import time
import unittest

from tarvine_e2e import (AS_NOBODY, BINARY, INSTRUMENTED, DirectoryTestCase, content_of,
                         enter_private_mounts, plain_environment, require_tools, skip_or_fail,
                         wait_until)

NOTHING_TO_UNDO = "tarvine: nothing to undo here\n"

def sh(*command):
    """`command`'s output; fails with what it said if it fails."""
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited with {result.returncode}: "
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def unmount(target):
    # Lazily where a program of a failed test still has it open.
    if subprocess.run(["umount", target], capture_output=True).returncode != 0:
        subprocess.run(["umount", "--lazy", target], capture_output=True)


def backing_file(device):
    try:
        with open(f"/sys/block/{os.path.basename(device)}/loop/backing_file") as f:
            return f.read().strip()
    except OSError:
        return None


class LoopDevice:
    """An image file attached to a free loop device, detached when the test
    ends unless it was before."""

    def __init__(self, test, image):
        attach = subprocess.run(["losetup", "--find", "--show", image], capture_output=True,
                                text=True, timeout=60)
        if attach.returncode != 0:
            skip_or_fail(test, "cannot attach a loop device: " + attach.stderr.strip())
        self.image = os.path.realpath(image)
        self.device = attach.stdout.strip()
        test.addCleanup(self.detach)

    def detach(self, until_let_go=False):
        """Detaches the device, which the kernel lets go of once the last
        program that has it open closes it; waits for that if told."""
        if self.device is None:
            return
        device, self.device = self.device, None
        # Once let go of, the number may be another program's device.
        if backing_file(device) == self.image:
            subprocess.run(["losetup", "--detach", device], capture_output=True)
        if until_let_go:
            wait_until(lambda: backing_file(device) != self.image, f"{device} letting go")


def murmur_hash_64a(data):
    """MurmurHash64A with seed 0, as a record's checksum line holds it."""
    multiplier, shift, mask = 0xC6A4A7935BD1E995, 47, (1 << 64) - 1
    value = (len(data) * multiplier) & mask
    whole = len(data) // 8 * 8
    for i in range(0, whole, 8):
        word = (int.from_bytes(data[i:i + 8], "little") * multiplier) & mask
        word = ((word ^ (word >> shift)) * multiplier) & mask
        value = ((value ^ word) * multiplier) & mask
    if whole < len(data):
        value = ((value ^ int.from_bytes(data[whole:], "little")) * multiplier) & mask
    value = ((value ^ (value >> shift)) * multiplier) & mask
    return value ^ (value >> shift)


def record_path_word(path):
    return "".join(chr(byte) if 0x21 <= byte <= 0x7E and byte != 0x25 else f"%{byte:02X}"
                   for byte in os.fsencode(path))


def forged_record(directory, renamed, newer_than):
    """A record, valid in every byte, of a run in `directory` that never
    was, in the form and under the name of the version before, which are
    still read: it says each (old, new) of `renamed` was renamed from old
    to new, new being a file `directory` holds now, so an undo that
    believes it renames that file to old. Its file name, and its text; the
    name is newer than the record names `newer_than`, whatever the clock
    says."""
    status = os.stat(directory)
    lines = ["tarvine undo record 3",
             f"directory {status.st_dev} {status.st_ino} "
             f"{record_path_word(os.path.realpath(directory))}",
             "files inode", f"written {time.time_ns()}", "state pending",
             f"entries {len(renamed)}"]
    for old, new in renamed:
        file = os.lstat(os.path.join(directory, new))
        lines.append(f"entry renamed {file.st_dev} {file.st_ino} 0 0 0 {old} {new}")
    text = "".join(line + "\n" for line in lines)
    text += f"checksum {murmur_hash_64a(text.encode()):016x}\n"
    newest = max((int(name[:20]) for name in newer_than), default=0)
    when = max(time.time_ns(), newest + 1)
    name = f"{when:020}-{4242:010}-{status.st_dev}-{status.st_ino}.undo"
    return name, text


def without_full_stop(stdout):
    return re.sub(r"( renamed back)\.\n\Z", r"\1\n", stdout)


class UndoIdentityTestCase(DirectoryTestCase):
    def setUp(self):
        super().setUp()
        # A state folder of its own, so that only this test's runs are there.
        self.state = self.new_directory()
        self.folder = os.path.join(self.state, "tarvine")
        self.env = {"XDG_STATE_HOME": self.state}

    def run_in(self, directory, *words, env=None):
        return self.run_plain(*words, env={**self.env, **(env or {})}, directory=directory)

    def run_here(self, *words, env=None):
        return self.run_in(self.directory, *words, env=env)

    def assertResult(self, expected, result, context=""):
        """(exit code, standard output, standard error) of `result`, an
        undo's closing line with or without its full stop."""
        self.assertEqual(expected, (result.returncode, without_full_stop(result.stdout),
                                    result.stderr), context)

    def record_written(self):
        """The time the only record in the state folder says it was first
        written, in nanoseconds since 1970."""
        (name,) = os.listdir(self.folder)
        with open(os.path.join(self.folder, name)) as f:
            (line,) = [line for line in f if line.startswith("written ")]
        return int(line.split()[1])

    def run_time(self):
        """When the one run here was, as an undo names it: when its record
        was kept, as the record's file name says."""
        (name,) = os.listdir(self.folder)
        return time.strftime("%Y-%m-%d %H:%M", time.localtime(int(name[:20]) // 1_000_000_000))

    def still_to_undo(self, count):
        """The line an undo ends with that leaves the one run here unfinished."""
        renames = "1 rename" if count == 1 else f"{count} renames"
        verb = "is" if count == 1 else "are"
        return f"tarvine: {renames} of the run of {self.run_time()} {verb} still to undo\n"

    def taking_up(self):
        """The line an undo starts with that takes up the one run here."""
        return (f"tarvine: taking up the run of {self.run_time()}, which an earlier undo left "
                "unfinished\n")

    def mount(self, command, target):
        """`target` mounted by `command`, taken down when the test ends."""
        enter_private_mounts(self)
        sh(*command)
        self.addCleanup(unmount, target)

    def ext4(self):
        """A fresh ext4 file system of 32 MiB in an image on a loop device,
        its inodes large enough to keep birth times; its root."""
        require_tools(self, "mkfs.ext4", "losetup", "mount", "umount")
        enter_private_mounts(self)
        image = os.path.join(self.new_directory(), "disk.img")
        with open(image, "wb") as f:
            f.truncate(32 << 20)
        sh("mkfs.ext4", "-q", "-F", "-I", "256", image)
        loop = LoopDevice(self, image)
        root = self.new_directory()
        self.mount(["mount", "-t", "ext4", loop.device, root], root)
        return root

    def tmpfs(self):
        require_tools(self, "mount", "umount")
        root = self.new_directory()
        self.mount(["mount", "-t", "tmpfs", "-o", "size=64m,mode=0700", "tarvine-test", root],
                   root)
        return root


class FileIdentityTest(UndoIdentityTestCase):
    def test_files_an_overlay_copies_up_as_they_are_renamed_are_still_the_runs(self):
        # A container's directory: a file of the lower layer is born anew in
        # the upper one as the rename copies it up.
        require_tools(self, "mount", "umount")
        lower, upper, work, merged = (self.new_directory() for _ in range(4))
        self.make_files("A.TXT", "B.TXT", directory=lower)
        self.mount(["mount", "-t", "overlay", "overlay", "-o",
                    f"lowerdir={lower},upperdir={upper},workdir={work}", merged], merged)
        self.assertEqual(0, self.run_in(merged, "*.TXT", "X", "FRONT").returncode)
        # Its record holds no time for births, yet the run has its date.
        self.make_files("A.TXT", content="in the way", directory=merged)
        self.assertResult((1, "XB.TXT -> B.TXT\n1 of 2 entries renamed back\n",
                           "tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n" +
                           self.still_to_undo(1)), self.run_in(merged, "--undo"))
        os.unlink(os.path.join(merged, "A.TXT"))
        self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", self.taking_up()),
                          self.run_in(merged, "--undo"))
        self.assertEqual(["A.TXT", "B.TXT"], self.listing(merged))

    def test_a_new_file_given_the_inode_the_run_renamed_is_not_taken_back(self):
        root = self.ext4()
        self.make_files("A.TXT", "B.TXT", directory=root)
        self.assertEqual(0, self.run_in(root, "*.TXT", "X", "FRONT").returncode)
        renamed = os.path.join(root, "XA.TXT")
        inode = os.lstat(renamed).st_ino
        # A file born in the tick the record was written in may have an
        # earlier birth time than the record: the new file must be later.
        probe = os.path.join(root, "probe")
        self.make_files("probe", directory=root)
        written = self.record_written()

        def stamped_after_the_record():
            os.utime(probe)
            return os.lstat(probe).st_mtime_ns > written

        wait_until(stamped_after_the_record, "the file system's clock passing the record's")
        # ext4 hands a freed inode out again, mostly at once.
        for _ in range(200):
            os.unlink(renamed)
            with open(renamed, "w") as f:
                f.write("saved since")
            if os.lstat(renamed).st_ino == inode:
                break
        else:
            self.skipTest(f"ext4 gave inode {inode} to none of 200 new files")

        result = self.run_in(root, "--undo")
        self.assertResult((1, "XB.TXT -> B.TXT\n1 of 2 entries renamed back\n",
                           "tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the "
                           "renamed file\n"), result)
        self.assertEqual(["B.TXT", "XA.TXT", "lost+found", "probe"], self.listing(root))
        self.assertEqual(b"saved since", content_of(renamed))
        # Dropped with its reason once: nothing is left to take back.
        self.assertResult((3, "", NOTHING_TO_UNDO), self.run_in(root, "--undo"))

    def test_a_name_that_differs_from_the_old_name_only_in_case_is_no_obstacle(self):
        cases = [  # the twin made before the run or after it, the run's exit code and refusal
            (True, 1, "tarvine: not renamed: a.txt -> Xa.txt: taken by XA.TXT\n"),
            (False, 0, ""),
        ]
        for before, code, refusal in cases:
            with self.subTest(twin_before_the_run=before):
                directory = self.new_directory()
                self.make_files("A.TXT", content="upper", directory=directory)
                if before:
                    self.make_files("a.txt", content="lower", directory=directory)
                run = self.run_in(directory, "*.TXT", "X", "FRONT")
                self.assertEqual((code, refusal), (run.returncode, run.stderr))
                if not before:
                    self.make_files("a.txt", content="lower", directory=directory)
                self.assertEqual(["XA.TXT", "a.txt"], self.listing(directory))

                self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", ""),
                                  self.run_in(directory, "--undo"))
                self.assertEqual(["A.TXT", "a.txt"], self.listing(directory))
                self.assertEqual(b"upper", content_of(os.path.join(directory, "A.TXT")))
                self.assertEqual(b"lower", content_of(os.path.join(directory, "a.txt")))

    def test_a_mount_point_the_run_could_not_rename_is_passed_over(self):
        cases = [  # whether the run was killed at its last rename, what it renamed
            (False, ["MNT.TXT", "XA.TXT", "XZ.TXT"],
             "XZ.TXT -> Z.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back\n"),
            (True, ["MNT.TXT", "XA.TXT", "Z.TXT"], "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n"),
        ]
        for killed, after_the_run, undone in cases:
            with self.subTest(killed=killed):
                directory = self.new_directory()
                self.make_files("A.TXT", "Z.TXT", directory=directory)
                mount_point = os.path.join(directory, "MNT.TXT")
                os.mkdir(mount_point)
                self.mount(["mount", "-t", "tmpfs", "-o", "size=1m", "tarvine-test", mount_point],
                           mount_point)
                self.make_files("INSIDE", directory=mount_point)
                if killed:
                    # Held at Z.TXT's rename, after the mount point's was refused.
                    hold = self.hold_renames(3)
                    process = subprocess.Popen(
                        [BINARY, "*.TXT", "X", "FRONT"], cwd=directory, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL,
                        env=plain_environment({**self.env, **hold.environment()}))
                    hold.wait_held(3)
                    process.send_signal(signal.SIGKILL)
                    self.assertEqual(-signal.SIGKILL, process.wait(timeout=60))
                else:
                    run = self.run_in(directory, "*.TXT", "X", "FRONT")
                    self.assertEqual((1, "tarvine: not renamed: MNT.TXT -> XMNT.TXT: "
                                         f"{os.strerror(errno.EBUSY)}\n"),
                                     (run.returncode, run.stderr))
                self.assertEqual(after_the_run, self.listing(directory))

                self.assertResult((0, undone, ""), self.run_in(directory, "--undo"))
                self.assertEqual(["A.TXT", "MNT.TXT", "Z.TXT"], self.listing(directory))
                self.assertTrue(os.path.ismount(mount_point))
                self.assertEqual(["INSIDE"], self.listing(mount_point))
                unmount(mount_point)

    def test_pictures_on_an_exfat_card_mounted_again_are_still_the_runs(self):
        enter_private_mounts(self)
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            skip_or_fail(self, "needs /dev/fuse")
        require_tools(self, "mkfs.exfat", "mount.exfat-fuse", "losetup", "umount")
        pictures = [f"IMG_{number:04}.JPG" for number in range(1, 21)]
        numbered = [f"TRIP{number:04}.JPG" for number in range(1, 21)]

        def numbers(folder, names):
            return {name: os.lstat(os.path.join(folder, name)).st_ino for name in names}

        cases = [  # the picture replaced under its new name once mounted again, or None
            None,
            "TRIP0005.JPG",
        ]
        for replaced in cases:
            with self.subTest(replaced=replaced):
                image = os.path.join(self.new_directory(), "card.img")
                with open(image, "wb") as f:
                    f.truncate(32 << 20)
                sh("mkfs.exfat", image)
                root = self.new_directory()
                loop = LoopDevice(self, image)
                self.mount(["mount.exfat-fuse", loop.device, root], root)
                folder = os.path.join(root, "DCIM", "100CANON")
                os.makedirs(folder)
                contents = {}
                for number, name in enumerate(pictures, 1):
                    contents[name] = hashlib.sha256(name.encode()).digest() * (40 + number)
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(contents[name])
                run = self.run_in(folder, "*.JPG", "TRIP", "NEW", "1")
                self.assertEqual((0, ""), (run.returncode, run.stderr))
                self.assertEqual(numbered, self.listing(folder))

                # Out, and in again from another loop device, so that the
                # device differs, and looked up in another order: the driver
                # numbers its inodes in the order it meets the names.
                as_run = numbers(folder, numbered)
                unmount(root)
                again = LoopDevice(self, image)
                # The driver is done writing the card once it has closed
                # the device it read it from.
                loop.detach(until_let_go=True)
                self.mount(["mount.exfat-fuse", again.device, root], root)
                self.assertNotEqual(as_run, numbers(folder, reversed(numbered)))
                if replaced:
                    os.unlink(os.path.join(folder, replaced))
                    with open(os.path.join(folder, replaced), "wb") as f:
                        f.write(b"another picture")

                result = self.run_in(folder, "--undo")
                back = [(new, old) for new, old in zip(numbered, pictures) if new != replaced]
                self.assertEqual(
                    "".join(f"{new} -> {old}\n" for new, old in reversed(back)) +
                    f"{len(back)} of 20 entries renamed back\n", without_full_stop(result.stdout))
                if replaced:
                    self.assertEqual((1, f"tarvine: not renamed back: {replaced} -> IMG_0005.JPG: "
                                         f"{replaced} is no longer the renamed file, or changed "
                                         "since the run\n"), (result.returncode, result.stderr))
                else:
                    self.assertEqual((0, ""), (result.returncode, result.stderr))
                expected = {old: contents[old] for _, old in back}
                if replaced:
                    expected[replaced] = b"another picture"
                self.assertEqual(expected, {name: content_of(os.path.join(folder, name))
                                            for name in os.listdir(folder)})


class RecordsPerDirectoryTest(UndoIdentityTestCase):
    """Each directory has its own records: device and inode numbers repeat
    from one file system to the next and from a deleted directory to a new
    one, and a card is told only by the path it is mounted at."""

    def save(self, device):
        """A copy of the file system on `device`, which nothing has mounted."""
        copy = os.path.join(self.new_directory(), "saved.img")
        sh("dd", f"if={device}", f"of={copy}", "bs=1M", "status=none")
        return copy

    def restore(self, copy, device, root):
        """The file system `copy` written back to `device` and mounted at
        `root`, where nothing is mounted."""
        sh("dd", f"if={copy}", f"of={device}", "bs=1M", "conv=fsync", "status=none")
        self.mount(["mount", "-t", "ext4", device, root], root)

    def test_another_disk_on_the_same_device_has_none_of_the_runs(self):
        require_tools(self, "mkfs.ext4", "losetup", "mount", "umount", "dd")
        enter_private_mounts(self)
        image = os.path.join(self.new_directory(), "disk.img")
        with open(image, "wb") as f:
            f.truncate(32 << 20)
        device = LoopDevice(self, image).device
        root = self.new_directory()
        # Disk B first, with a file of its own under the name the run gives.
        sh("mkfs.ext4", "-q", "-F", "-I", "256", device)
        self.mount(["mount", "-t", "ext4", device, root], root)
        self.make_files("XA.TXT", content="disk B's", directory=root)
        unmount(root)
        disk_b = self.save(device)
        # Then disk A on the same device, renamed.
        sh("mkfs.ext4", "-q", "-F", "-I", "256", device)
        self.mount(["mount", "-t", "ext4", device, root], root)
        self.make_files("A.TXT", content="disk A's", directory=root)
        inode = os.lstat(os.path.join(root, "A.TXT")).st_ino
        self.assertEqual(0, self.run_in(root, "A.TXT", "X", "FRONT").returncode)
        unmount(root)
        disk_a = self.save(device)

        self.restore(disk_b, device, root)
        # The same device, directory and inode: only the file system tells.
        self.assertEqual(inode, os.lstat(os.path.join(root, "XA.TXT")).st_ino)
        self.assertResult((3, "", NOTHING_TO_UNDO), self.run_in(root, "--undo"))
        self.assertEqual(["XA.TXT", "lost+found"], self.listing(root))
        self.assertEqual(b"disk B's", content_of(os.path.join(root, "XA.TXT")))
        unmount(root)

        # Disk A's run is still there to take back.
        self.restore(disk_a, device, root)
        self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", ""),
                          self.run_in(root, "--undo"))
        self.assertEqual(b"disk A's", content_of(os.path.join(root, "A.TXT")))

    def test_a_new_directory_on_a_deleted_ones_inode_has_none_of_its_runs(self):
        parent = os.path.join(self.ext4(), "PARENT")
        os.mkdir(parent)
        deleted = os.path.join(parent, "a")
        os.mkdir(deleted)
        self.make_files("A.TXT", directory=deleted)
        self.assertEqual(0, self.run_in(deleted, "A.TXT", "X", "FRONT").returncode)
        inode = os.lstat(deleted).st_ino
        shutil.rmtree(deleted)
        new = os.path.join(parent, "b")
        # ext4 hands a freed inode out again, mostly at once.
        for _ in range(200):
            os.mkdir(new)
            if os.lstat(new).st_ino == inode:
                break
            os.rmdir(new)
        else:
            self.skipTest(f"ext4 gave inode {inode} to none of 200 new directories")
        self.assertResult((3, "", NOTHING_TO_UNDO), self.run_in(new, "--undo"))

    def card(self, source, mount_point):
        """`source` as a card mounted through FUSE at `mount_point`."""
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            skip_or_fail(self, "needs /dev/fuse")
        require_tools(self, "bindfs", "umount")
        self.mount(["bindfs", source, mount_point], mount_point)

    def test_a_card_record_that_cannot_be_taken_stops_only_the_cards_undo(self):
        source, card = self.new_directory(), self.new_directory()
        self.card(source, card)
        elsewhere_back = (0, "XB.TXT -> B.TXT\n1 of 1 entry renamed back\n", "")
        def write(path, text):
            with open(path, "w") as f:
                f.write(text)

        cases = [  # how the card's record is damaged, what the undo on the card says of it
            ("empty", lambda path: write(path, ""), "not an undo record"),
            ("2 MB", lambda path: write(path, "x" * (2 << 20)), "larger than any record"),
            ("a link", lambda path: (shutil.copyfile(path, path + ".copy"), os.unlink(path),
                                     os.symlink(path + ".copy", path)), "not a regular file"),
            ("group-writable", lambda path: os.chmod(path, 0o620), "it may be written by others"),
        ]
        for number, (damage, make, detail) in enumerate(cases):
            with self.subTest(damage=damage):
                shutil.rmtree(self.folder, ignore_errors=True)
                elsewhere = self.new_directory()
                self.make_files("B.TXT", directory=elsewhere)
                self.assertEqual(0, self.run_in(elsewhere, "B.TXT", "X", "FRONT").returncode)
                folder = os.path.join(card, f"DCIM{number}")
                os.mkdir(folder)
                self.make_files("A.TXT", directory=folder)
                before = set(os.listdir(self.folder))
                self.assertEqual(0, self.run_in(folder, "A.TXT", "X", "FRONT").returncode)
                (record,) = set(os.listdir(self.folder)) - before
                make(os.path.join(self.folder, record))

                self.assertResult(elsewhere_back, self.run_in(elsewhere, "--undo"))
                self.assertEqual(["B.TXT"], self.listing(elsewhere))
                self.assertResult((6, "", "tarvine: cannot undo: the undo record "
                                          f"{os.path.join(self.folder, record)} is damaged "
                                          f"({detail}); nothing was renamed back\n"),
                                  self.run_in(folder, "--undo"))
                self.assertEqual(["XA.TXT"], self.listing(folder))

    def test_two_cards_at_one_mount_point_keep_their_own_runs(self):
        card_a, card_b, mount_point = (self.new_directory() for _ in range(3))
        # The same names on both, as two cards of one camera have them.
        self.make_files("A.TXT", content="card A's", directory=card_a)
        self.make_files("A.TXT", content="card B's picture", directory=card_b)
        for card in (card_a, card_b):
            self.card(card, mount_point)
            self.assertEqual(0, self.run_in(mount_point, "A.TXT", "X", "FRONT").returncode)
            unmount(mount_point)

        back = (0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", "")
        for card, content in ((card_a, b"card A's"), (card_b, b"card B's picture")):
            with self.subTest(card=content):
                self.card(card, mount_point)
                self.assertResult(back, self.run_in(mount_point, "--undo"))
                self.assertEqual(["A.TXT"], self.listing(mount_point))
                self.assertEqual(content, content_of(os.path.join(mount_point, "A.TXT")))
                self.assertResult((3, "", NOTHING_TO_UNDO), self.run_in(mount_point, "--undo"))
                unmount(mount_point)


class LeftToUndoTest(UndoIdentityTestCase):
    def as_a_user(self, directory, *words):
        """The program run in `directory` by a user whom a directory's mode
        can deny: nobody when the tests run as root, with the state folder
        of the test, which is then nobody's."""
        return subprocess.run([*self.user, BINARY, *words], cwd=directory, capture_output=True,
                              text=True, env=plain_environment(self.env), timeout=60)

    def test_what_could_not_go_back_yet_goes_back_at_the_next_undo(self):
        self.user = []
        if os.geteuid() == 0:
            require_tools(self, "setpriv")
            self.user = AS_NOBODY
            nobody = pwd.getpwnam("nobody")
            os.chown(self.state, nobody.pw_uid, nobody.pw_gid)
        back = "XC.TXT -> C.TXT\nXB.TXT -> B.TXT\nXA.TXT -> A.TXT\n"

        def deny_writing(directory):
            os.chmod(directory, 0o500)
            if not self.user and os.access(directory, os.W_OK):
                self.skipTest("this user may write a directory of mode 0500")

        def take_a(directory):
            self.make_files("A.TXT", content="another program's", directory=directory)

        def free_a(directory):
            os.unlink(os.path.join(directory, "A.TXT"))

        cases = [  # obstacle, how it is made and taken away, the first undo's outcome, the rest
            ("its old name taken", take_a, free_a,
             (1, "XC.TXT -> C.TXT\nXB.TXT -> B.TXT\n2 of 3 entries renamed back\n",
              "tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n"),
             1, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n"),
            ("a directory it may not write", deny_writing,
             lambda directory: os.chmod(directory, 0o700),
             (1, "0 of 3 entries renamed back\n",
              "".join(f"tarvine: not renamed back: X{name} -> {name}: permission denied\n"
                      for name in ("C.TXT", "B.TXT", "A.TXT"))),
             3, back + "3 of 3 entries renamed back\n"),
        ]
        for obstacle, block, lift, first, left, rest in cases:
            with self.subTest(obstacle=obstacle):
                shutil.rmtree(self.folder, ignore_errors=True)
                directory = self.new_directory()
                self.addCleanup(os.chmod, directory, 0o700)
                if self.user:
                    os.chown(directory, pwd.getpwnam("nobody").pw_uid, -1)
                self.make_files("A.TXT", "B.TXT", "C.TXT", directory=directory)
                self.assertEqual(0, self.as_a_user(directory, "*.TXT", "X", "FRONT").returncode)
                block(directory)

                code, out, err = first
                self.assertResult((code, out, err + self.still_to_undo(left)),
                                  self.as_a_user(directory, "--undo"))
                lift(directory)
                self.assertResult((0, rest, self.taking_up()),
                                  self.as_a_user(directory, "--undo"))
                self.assertEqual(["A.TXT", "B.TXT", "C.TXT"], self.listing(directory))
                for name in ("A.TXT", "B.TXT", "C.TXT"):
                    self.assertEqual(name.encode(), content_of(os.path.join(directory, name)))
                self.assertResult((3, "", NOTHING_TO_UNDO), self.as_a_user(directory, "--undo"))

    def test_a_run_whose_every_rename_was_refused_is_passed_over(self):
        cases = [  # whether a run came before it, the undo's outcome, the entries after
            (True, (0, "QB.TXT -> B.TXT\nQA.TXT -> A.TXT\n2 of 2 entries renamed back\n", ""),
             ["A.TXT", "B.TXT", "XQA.TXT", "XQB.TXT"]),
            # One of its files gone since: a refused rename is passed over
            # without a look at what its names hold now.
            (False, (3, "", NOTHING_TO_UNDO), ["QA.TXT", "XQA.TXT", "XQB.TXT"]),
        ]
        for run_before, undone, after in cases:
            with self.subTest(run_before=run_before):
                shutil.rmtree(self.folder, ignore_errors=True)
                directory = self.new_directory()
                if run_before:
                    self.make_files("A.TXT", "B.TXT", directory=directory)
                    self.assertEqual(0, self.run_in(directory, "*.TXT", "Q", "FRONT").returncode)
                else:
                    self.make_files("QA.TXT", "QB.TXT", directory=directory)
                # Every new name taken beforehand.
                self.make_files("XQA.TXT", "XQB.TXT", directory=directory)
                refused = self.run_in(directory, "Q*.TXT", "X", "FRONT")
                self.assertEqual((1, "tarvine: not renamed: QA.TXT -> XQA.TXT: taken by XQA.TXT\n"
                                     "tarvine: not renamed: QB.TXT -> XQB.TXT: taken by XQB.TXT\n"),
                                 (refused.returncode, refused.stderr))
                if not run_before:
                    os.unlink(os.path.join(directory, "QB.TXT"))

                self.assertResult(undone, self.run_in(directory, "--undo"))
                self.assertEqual(after, self.listing(directory))
                for name in ("XQA.TXT", "XQB.TXT"):
                    self.assertEqual(name.encode(), content_of(os.path.join(directory, name)))
                self.assertResult((3, "", NOTHING_TO_UNDO), self.run_in(directory, "--undo"))


class RecordFolderTest(UndoIdentityTestCase):
    def prepare_victim(self):
        """A directory with a file a forged record would have renamed, and
        one a real run renames."""
        directory = self.new_directory()
        self.make_files("THESIS.DOC", "A.TXT", directory=directory)
        return directory

    def plant(self, directory, mode, owner):
        """A forged record in the folder that would rename THESIS.DOC to
        TRASH.DOC, with `mode`, owned by `owner` (a uid); its path."""
        name, text = forged_record(directory, [("TRASH.DOC", "THESIS.DOC")],
                                   os.listdir(self.folder))
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)
        os.chown(path, owner, -1)
        return path

    def test_records_anyone_else_may_write_are_never_used(self):
        me, nobody = os.geteuid(), pwd.getpwnam("nobody").pw_uid
        folder_cases = [  # the folder's mode, whether another user owns it
            (0o777, False), (0o770, False), (0o700, True), (0o777, True),
        ]
        for mode, foreign in folder_cases:
            with self.subTest(folder_mode=oct(mode), foreign=foreign):
                if foreign and me != 0:
                    self.skipTest("needs root to give the folder to another user")
                owner = nobody if foreign else me
                shutil.rmtree(self.folder, ignore_errors=True)
                os.mkdir(self.folder)
                os.chmod(self.folder, mode)
                os.chown(self.folder, owner, -1)
                directory = self.prepare_victim()
                run = self.run_in(directory, "*.TXT", "X", "FRONT")
                self.assertEqual((0, f"tarvine: no undo record kept: {self.folder} may be "
                                     "written by others\n"), (run.returncode, run.stderr))
                self.assertEqual(["THESIS.DOC", "XA.TXT"], self.listing(directory))
                self.assertEqual([], os.listdir(self.folder))
                self.plant(directory, 0o600, owner)

                self.assertResult((6, "", f"tarvine: cannot undo: {self.folder} may be written "
                                          "by others; nothing was renamed back\n"),
                                  self.run_in(directory, "--undo"))
                self.assertEqual(["THESIS.DOC", "XA.TXT"], self.listing(directory))

        # In a folder of the user's own, a record file that another may
        # write stops the undo there, before the run's own older record.
        record_cases = [  # the record's mode, whether another user owns it, whether it is used
            (0o620, False, False), (0o602, False, False), (0o600, True, False),
            (0o600, False, True),
        ]
        for mode, foreign, acted_on in record_cases:
            with self.subTest(record_mode=oct(mode), foreign=foreign):
                if foreign and me != 0:
                    self.skipTest("needs root to give a record to another user")
                owner = nobody if foreign else me
                shutil.rmtree(self.folder, ignore_errors=True)
                directory = self.prepare_victim()
                run = self.run_in(directory, "*.TXT", "X", "FRONT")
                self.assertEqual((0, ""), (run.returncode, run.stderr))
                planted = self.plant(directory, mode, owner)

                result = self.run_in(directory, "--undo")
                if acted_on:
                    # The forged record is valid: only who may write it
                    # keeps the others from being believed.
                    self.assertResult((0, "THESIS.DOC -> TRASH.DOC\n1 of 1 entry renamed back\n",
                                       ""), result)
                    self.assertEqual(["TRASH.DOC", "XA.TXT"], self.listing(directory))
                    continue
                self.assertResult((6, "", f"tarvine: cannot undo: the undo record {planted} is "
                                          "damaged (it may be written by others); nothing was "
                                          "renamed back\n"), result)
                self.assertEqual(["THESIS.DOC", "XA.TXT"], self.listing(directory))

    def test_the_record_folder_is_never_an_entry_of_a_run(self):
        # Each names the folder that holds the record folder, D, its own
        # way: D and the environment that names it.
        def by_its_path():
            state = self.new_directory()
            return state, {"XDG_STATE_HOME": state}

        def with_a_slash():
            state = self.new_directory()
            return state, {"XDG_STATE_HOME": state + "/"}

        def through_a_link():
            state = self.new_directory()
            link = os.path.join(self.new_directory(), "state")
            os.symlink(state, link)
            return state, {"XDG_STATE_HOME": link}

        def under_home():
            home = self.new_directory()
            return os.path.join(home, ".local", "state"), {"XDG_STATE_HOME": "", "HOME": home}

        for named in (by_its_path, with_a_slash, through_a_link, under_home):
            with self.subTest(state=named.__name__):
                state, env = named()
                elsewhere = self.new_directory()
                self.make_files("A.TXT", directory=elsewhere)
                self.assertEqual(0, self.run_in(elsewhere, "*.TXT", "X", "FRONT",
                                                env=env).returncode)
                self.make_files("README", directory=state)
                self.assertEqual(["README", "tarvine"], self.listing(state))

                run = self.run_in(state, "*", "X", "FRONT", env=env)
                self.assertEqual((0, "", ["XREADME", "tarvine"]),
                                 (run.returncode, run.stderr, self.listing(state)))
                self.assertResult((0, "XREADME -> README\n1 of 1 entry renamed back\n", ""),
                                  self.run_in(state, "--undo", env=env))
                self.assertEqual(["README", "tarvine"], self.listing(state))
                # The record of the run elsewhere is still there too.
                self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", ""),
                                  self.run_in(elsewhere, "--undo", env=env))

    def test_no_folder_on_the_record_folders_path_is_an_entry_of_a_run(self):
        # A run in an ancestor would move the records with the folder it
        # renamed, and find none to undo after.
        top = self.new_directory()
        env = {"XDG_STATE_HOME": os.path.join(top, "STATE", "DEEP")}
        elsewhere = self.new_directory()
        self.make_files("A.TXT", directory=elsewhere)
        self.assertEqual(0, self.run_in(elsewhere, "*.TXT", "X", "FRONT", env=env).returncode)
        self.make_files("README", directory=top)
        self.make_files("README", directory=os.path.join(top, "STATE"))
        for directory, renamed in ((top, ["STATE", "XREADME"]),
                                   (os.path.join(top, "STATE"), ["DEEP", "XREADME"])):
            with self.subTest(directory=os.path.relpath(directory, top)):
                run = self.run_in(directory, "*", "X", "FRONT", env=env)
                self.assertEqual((0, "", renamed),
                                 (run.returncode, run.stderr, self.listing(directory)))
                self.assertEqual(0, self.run_in(directory, "--undo", env=env).returncode)
        self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", ""),
                          self.run_in(elsewhere, "--undo", env=env))

    def test_no_folder_a_link_leads_the_record_folder_through_is_an_entry_of_a_run(self):
        # XDG_STATE_HOME names a link to DATA/STATE: a run in DATA must not
        # rename STATE, nor a run beside the link rename the link.
        data = self.new_directory()
        os.mkdir(os.path.join(data, "STATE"))
        beside = self.new_directory()
        os.symlink(os.path.join(data, "STATE"), os.path.join(beside, "LINK"))
        env = {"XDG_STATE_HOME": os.path.join(beside, "LINK")}
        elsewhere = self.new_directory()
        self.make_files("A.TXT", directory=elsewhere)
        self.assertEqual(0, self.run_in(elsewhere, "*.TXT", "X", "FRONT", env=env).returncode)
        for directory, kept in ((data, "STATE"), (beside, "LINK")):
            with self.subTest(directory=kept):
                self.make_files("README", directory=directory)
                run = self.run_in(directory, "*", "O", "FRONT", env=env)
                self.assertEqual((0, "", sorted([kept, "OREADME"])),
                                 (run.returncode, run.stderr, self.listing(directory)))
        self.assertResult((0, "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", ""),
                          self.run_in(elsewhere, "--undo", env=env))


@unittest.skipIf(INSTRUMENTED, "peak memory means nothing under the sanitizers")
class UndoMemoryTest(UndoIdentityTestCase):
    def peak(self, directory, *words):
        return self.run_with_peak(*words, env=self.env, directory=directory)

    def test_an_undo_of_a_full_run_reads_no_more_than_the_run(self):
        root = self.tmpfs()
        self.make_files(*(f"F{i}.DAT" for i in range(3000)), directory=root)
        # A peak moves by some 300 KiB from one start of the program to the
        # next, with where its memory is laid out: the least of a few is
        # what it needs.
        peaks = {}
        for others in (0, 200000):
            with self.subTest(others=others):
                # Names the mask never matches: long ones, and 8.3 names of
                # another extension.
                names = (f"N{i}.OTH" if i % 2 else f"another-entry-of-a-long-name-{i}"
                         for i in range(others))
                self.make_empty_files(names, directory=root)
                runs, undos = [], []
                for _ in range(3):
                    run, run_peak = self.peak(root, "*.DAT", "X", "FRONT")
                    self.assertEqual((0, ""), (run.returncode, run.stderr))
                    undo, undo_peak = self.peak(root, "--undo")
                    self.assertEqual((0, ""), (undo.returncode, undo.stderr))
                    self.assertTrue(without_full_stop(undo.stdout).endswith(
                        "\n3000 of 3000 entries renamed back\n"), undo.stdout[-200:])
                    runs.append(run_peak)
                    undos.append(undo_peak)
                peaks[others] = {"run": runs, "undo": undos}
        self.assertLessEqual(max(peaks[200000]["undo"]), 3 * 1024, peaks)
        self.assertLessEqual(min(peaks[200000]["undo"]), min(peaks[200000]["run"]), peaks)
        # The directory is never read: 200000 more entries cost the undo nothing.
        self.assertLessEqual(min(peaks[200000]["undo"]), min(peaks[0]["undo"]) + 256, peaks)

if __name__ == "__main__":
    unittest.main()

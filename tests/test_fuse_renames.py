# SPDX-License-Identifier: MIT
"""Renames where the kernel cannot refuse to replace a name, as on FUSE:
camera cards formatted exFAT and FAT32, made as image files and mounted
through exfat-fuse and fusefat, and directories seen through bindfs. Each
new name is claimed before the rename lands on it, so another program that
makes, saves over or writes into a new name meanwhile keeps its file, a
second run at once and a run killed half-way lose nothing, and the cards
check clean afterwards, read by tools that go round the driver. Needs root:
the exFAT image is on a loop device, and every mount is made in a mount
namespace of this test process's own."""

import errno
import hashlib
import os
import signal
import subprocess
import unittest

from tarvine_e2e import (AS_NOBODY, BINARY, SANITIZER_EXIT, DirectoryTestCase,
                         enter_private_mounts, identities, plain_environment, require_tools,
                         run_as_nobody, skip_or_fail, wait_until)

CARDS = ("exFAT", "FAT32")
PICTURES = [f"IMG_{number:04}.JPG" for number in range(1, 21)]
NUMBERED = [f"TRIP{number:04}.JPG" for number in range(1, 21)]
FOLDER = os.path.join("DCIM", "100MEDIA")
REFUSAL = "tarvine: not renamed: "
CREATED_MEANWHILE = "created by another program meanwhile"

def sh(*command, **options):
    """`command`'s output; fails with what it said if it fails."""
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited with {result.returncode}: "
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def picture(number):
    """A picture's bytes: a JPEG's first bytes, then a few clusters of its
    own, so that a rename that loses or crosses cluster chains shows."""
    return b"\xff\xd8\xff\xe0" + hashlib.sha256(str(number).encode()).digest() * (100 + 37 * number)


# When the pictures were taken: long before the run, as on a real card,
# and on an even second, which FAT can keep.
TAKEN = 1780315200  # 1 June 2026, 12:00 UTC


def make_pictures(directory, names=PICTURES):
    """The pictures `names`, numbered from 1, taken at TAKEN; each one's
    bytes by name."""
    contents = {}
    for number, name in enumerate(names, 1):
        contents[name] = picture(number)
        path = os.path.join(directory, name)
        with open(path, "wb") as f:
            f.write(contents[name])
        os.utime(path, (TAKEN, TAKEN))
    return contents


def contents_of(directory):
    """Each file of `directory` by name, with its bytes."""
    found = {}
    for name in os.listdir(directory):
        with open(os.path.join(directory, name), "rb") as f:
            found[name] = f.read()
    return found


def described(contents):
    """Files by name, each content shown as itself if short text, else by
    its size and the start of its hash: what a failure says stays short."""
    shown = {}
    for name, content in contents.items():
        if len(content) <= 40 and content.isascii():
            shown[name] = content.decode()
        else:
            shown[name] = f"{len(content)} bytes, sha256 {hashlib.sha256(content).hexdigest()[:12]}"
    return shown


def create_new(path, content):
    """A file that another program makes as the run makes its claims: with
    O_EXCL, so that it never takes a name the run already holds."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    try:
        os.write(fd, content)
    finally:
        os.close(fd)


def refusals(result):
    """The refused renames a run told on standard error: (old, new, reason)
    each, failing on any other line."""
    told = []
    for line in result.stderr.splitlines():
        if not line.startswith(REFUSAL):
            raise AssertionError(f"a line on standard error that is no refusal: {line!r}")
        old, rest = line[len(REFUSAL):].split(" -> ", 1)
        new, reason = rest.split(": ", 1)
        told.append((old, new, reason))
    return told


def listed(result):
    """What a --verbose run listed: (old, new, note) for each entry, note None
    for a rename made, and the closing line's counts."""
    entries, closing = [], None
    for line in result.stdout.splitlines():
        if " -> " in line:
            old, rest = line.split(" -> ", 1)
            new, _, note = rest.partition("  ")
            entries.append((old, new, note or None))
        elif line.endswith(" entries renamed."):
            done, _, total = line.split(" ")[:3]
            closing = (int(done), int(total))
    return entries, closing


class Card:
    """A card's file system in an image file of 64 MiB, mounted through its
    FUSE driver: exFAT through exfat-fuse, which run by root wants a block
    device, so the image is on a loop device; FAT32 through fusefat, kept in
    the foreground, single-threaded, as a child of the test."""

    TOOLS = {"exFAT": ("mkfs.exfat", "fsck.exfat", "mount.exfat-fuse", "losetup", "umount"),
             "FAT32": ("mkfs.vfat", "fsck.vfat", "fusefat", "mdir", "mcopy", "umount")}

    def __init__(self, test, kind):
        require_tools(test, *self.TOOLS[kind])
        self.test, self.kind = test, kind
        self.image = os.path.join(test.new_directory(), "card.img")
        self.root = test.new_directory()
        self.loop = self.daemon = None
        self.mounted = False
        with open(self.image, "wb") as f:
            f.truncate(64 << 20)
        sh(*(["mkfs.exfat", self.image] if kind == "exFAT" else
             ["mkfs.vfat", "-F", "32", self.image]))
        # Taken down before the folders it is in are removed, even when the
        # test fails half-way.
        test.addCleanup(self.unmount)
        self.mount()

    def mount(self, read_only=False):
        if self.kind == "exFAT":
            attach = subprocess.run(["losetup", "--find", "--show", self.image],
                                    capture_output=True, text=True, timeout=60)
            if attach.returncode != 0:
                skip_or_fail(self.test, "cannot attach a loop device: " + attach.stderr.strip())
            self.loop = attach.stdout.strip()
            sh("mount.exfat-fuse", *(["-o", "ro"] if read_only else []), self.loop, self.root)
            self.mounted = True
        else:
            self.log = os.path.join(os.path.dirname(self.image), "fusefat.log")
            with open(self.log, "w") as log:
                self.daemon = subprocess.Popen(
                    ["fusefat", "-f", "-s", "-o", "ro" if read_only else "rw+", self.image,
                     self.root], stdout=log, stderr=subprocess.STDOUT)
            self.mounted = True
            wait_until(lambda: os.path.ismount(self.root) or self.daemon.poll() is not None,
                       "fusefat mounting the card")
            if not os.path.ismount(self.root):
                with open(self.log) as log:
                    raise AssertionError("fusefat did not mount the card: " + log.read())

    def unmount(self):
        """Unmounts the card once its driver has written everything: for
        exFAT the loop device lets go of the image only once the driver has
        closed it, and fusefat is waited for. A driver that died leaves a
        mount that no longer looks like one, and still holds the device."""
        if self.mounted:
            if subprocess.run(["umount", self.root], capture_output=True).returncode != 0:
                subprocess.run(["umount", "--lazy", self.root], capture_output=True)
            self.mounted = False
        if self.loop is not None:
            subprocess.run(["losetup", "--detach", self.loop], capture_output=True)
            wait_until(lambda: not sh("losetup", "--associated", self.image).strip(),
                       f"{self.loop} letting go of the card")
            self.loop = None
        if self.daemon is not None:
            self.daemon.wait(timeout=60)
            self.daemon = None

    def check(self):
        """Fails unless the card's checker, read-only, finds no fault."""
        tool = "fsck.exfat" if self.kind == "exFAT" else "fsck.vfat"
        result = subprocess.run([tool, "-n", self.image], capture_output=True, text=True,
                                timeout=120)
        self.test.assertEqual(0, result.returncode, f"{tool}: {result.stdout}{result.stderr}")

    def contents_on_the_image(self, folder):
        """Each file of `folder` on the unmounted card with its bytes, read
        round the driver: by mtools for FAT32, and for exFAT, which mtools
        cannot read, by the driver again on a read-only mount."""
        if self.kind == "FAT32":
            copy = self.test.new_directory()
            environment = {**os.environ, "MTOOLS_SKIP_CHECK": "1"}
            names = sh("mdir", "-b", "-i", self.image, "::/" + folder, env=environment)
            found = {}
            for path in names.split():
                name = path.rsplit("/", 1)[1]
                sh("mcopy", "-n", "-i", self.image, path, os.path.join(copy, name),
                   env=environment)
                with open(os.path.join(copy, name), "rb") as f:
                    found[name] = f.read()
            return found
        self.mount(read_only=True)
        try:
            return contents_of(os.path.join(self.root, folder))
        finally:
            self.unmount()


class FuseRenameTest(DirectoryTestCase):
    # What each file holds is told in short, so a whole difference fits.
    maxDiff = None

    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("needs root for loop devices and mounts")
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            skip_or_fail(self, "needs /dev/fuse")
        enter_private_mounts(self)
        # A state folder of its own, so that each undo finds this test's runs.
        self.env = {"XDG_STATE_HOME": self.new_directory()}

    def card(self, kind, folder=FOLDER):
        """A fresh card of `kind` with `folder` on it; the card and the
        folder's path."""
        card = Card(self, kind)
        path = os.path.join(card.root, folder)
        os.makedirs(path)
        return card, path

    def assertHolds(self, expected, directory):
        """`directory` holds exactly the files `expected`, by name with
        their bytes."""
        self.assertEqual(described(expected), described(contents_of(directory)))

    def case_folder(self, places, kind, number, round_the_mount):
        """A fresh folder for case `number` on the mount of `kind`, bindfs or
        a card, made at its first case and kept in `places`; the folder as
        the run sees it, and as the other program does, through bindfs's
        source directory if `round_the_mount`."""
        if kind not in places:
            if kind == "bindfs":
                places[kind] = self.mount_without_rename_noreplace()[::-1]
            else:
                root = Card(self, kind).root
                places[kind] = (root, root)
        seen, source = places[kind]
        os.mkdir(os.path.join(seen, f"CASE{number}"))
        return (os.path.join(seen, f"CASE{number}"),
                os.path.join(source if round_the_mount else seen, f"CASE{number}"))

    def start(self, directory, *words, hold, stdout=subprocess.PIPE):
        """The program started in `directory`, held by `hold`; ended when the
        test does, before its mounts are taken down."""
        process = subprocess.Popen([BINARY, *words], cwd=directory, stdout=stdout,
                                   stderr=subprocess.PIPE, text=True,
                                   env=plain_environment({**self.env, **hold.environment()}))

        def end():
            if process.poll() is None:
                process.kill()
            process.communicate()

        self.addCleanup(end)
        return process

    def test_pictures_on_a_card_are_numbered_and_the_card_checks_clean(self):
        for kind in CARDS:
            with self.subTest(kind):
                card, folder = self.card(kind)
                contents = make_pictures(folder)
                result = self.run_plain("*.JPG", "TRIP", "NEW", "1", env=self.env,
                                        directory=folder)
                self.assertEqual((0, ""), (result.returncode, result.stderr))
                self.assertIn("Renaming Files: 20\n", result.stdout)
                renamed = dict(zip(NUMBERED, contents.values()))
                self.assertHolds(renamed, folder)
                card.unmount()
                card.check()
                self.assertEqual(described(renamed),
                                 described(card.contents_on_the_image(FOLDER)))

    def test_a_run_on_a_card_is_taken_back_whole(self):
        # fusefat stamps a file with the time as it renames it, both in the
        # run and in the undo: neither may make the run's files strangers.
        for kind in CARDS:
            with self.subTest(kind):
                _, folder = self.card(kind)
                contents = make_pictures(folder)
                run = self.run_plain("*.JPG", "TRIP", "NEW", "1", env=self.env,
                                     directory=folder)
                self.assertEqual((0, ""), (run.returncode, run.stderr))
                undo = self.run_plain("--undo", env=self.env, directory=folder)
                self.assertEqual((0, ""), (undo.returncode, undo.stderr))
                self.assertTrue(undo.stdout.endswith("20 of 20 entries renamed back.\n"),
                                undo.stdout)
                self.assertHolds(contents, folder)

    def test_a_name_a_file_has_in_another_case_is_refused_and_that_file_kept(self):
        for kind in CARDS:
            with self.subTest(kind):
                _, folder = self.card(kind)
                contents = make_pictures(folder)
                theirs = b"another camera's picture"
                create_new(os.path.join(folder, "trip0003.jpg"), theirs)
                result = self.run_plain("IMG_*.JPG", "TRIP", "NEW", "1", env=self.env,
                                        directory=folder)
                self.assertEqual((1, [("IMG_0003.JPG", "TRIP0003.JPG", "taken by trip0003.jpg")]),
                                 (result.returncode, refusals(result)))
                expected = {new: contents[old] for old, new in zip(PICTURES, NUMBERED)}
                del expected["TRIP0003.JPG"]
                expected.update({"IMG_0003.JPG": contents["IMG_0003.JPG"], "trip0003.jpg": theirs})
                self.assertHolds(expected, folder)

    def test_names_another_program_makes_during_the_run_are_left_to_it(self):
        # Held at the fourth rename onto a claim, the other program makes the
        # next two new names, one in another case: the file system refuses
        # each claim of them by its own rule, as the run's index of names,
        # read before, cannot know them.
        theirs = {"trip0005.jpg": b"their fifth", "TRIP0006.JPG": b"their sixth"}
        for kind in CARDS:
            with self.subTest(kind):
                _, folder = self.card(kind)
                contents = make_pictures(folder)
                hold = self.hold_renames(plain_renames=[4])
                process = self.start(folder, "*.JPG", "TRIP", "NEW", "1", hold=hold)
                hold.expect("held rename 4", process)
                for name, content in theirs.items():
                    create_new(os.path.join(folder, name), content)
                hold.release()
                stdout, stderr = process.communicate(timeout=60)
                result = subprocess.CompletedProcess(process.args, process.returncode, stdout,
                                                     stderr)

                self.assertEqual(1, result.returncode, stderr)
                told = refusals(result)
                self.assertEqual([("IMG_0005.JPG", "TRIP0005.JPG"),
                                  ("IMG_0006.JPG", "TRIP0006.JPG")], [t[:2] for t in told])
                for (_, _, reason), name in zip(told, theirs):
                    self.assertIn(reason, (CREATED_MEANWHILE, f"taken by {name}"))
                self.assertIn("Not Renamed: 2\n", stdout)
                expected = {new: contents[old] for old, new in zip(PICTURES, NUMBERED)
                            if new not in ("TRIP0005.JPG", "TRIP0006.JPG")}
                expected.update(theirs)
                expected.update({name: contents[name] for name in ("IMG_0005.JPG",
                                                                   "IMG_0006.JPG")})
                self.assertHolds(expected, folder)

    def test_a_claim_another_program_takes_over_before_the_check_is_left_to_it(self):
        # Held as the run is about to look at its fourth claim, made and
        # closed, the other program makes that name its own file: the run
        # must see that the claim is no longer its empty file, and leave both
        # files where they are. The other program's case, or a way round the
        # mount, goes past the kernel's cache of what the name holds.
        theirs = b"their picture"

        def save_over(folder, name):
            temporary = os.path.join(folder, ".saving")
            with open(temporary, "wb") as f:
                f.write(theirs)
            os.rename(temporary, os.path.join(folder, name))

        def make_anew(folder, name):
            os.unlink(os.path.join(folder, name))
            create_new(os.path.join(folder, name), b"")

        on_cards = [  # how, the name it uses, the name its file has then, its content
            ("saved over", save_over, "TRIP0004.JPG", "TRIP0004.JPG", theirs),
            ("removed and made anew, empty", make_anew, "TRIP0004.JPG", "TRIP0004.JPG", b""),
            ("saved over in another case", save_over, "trip0004.jpg", "trip0004.jpg", theirs),
        ]
        # The file system, whether the other program goes round the mount,
        # and the case. bindfs gives the inode number of a file removed to
        # the next file made, so only the claim's time tells them apart.
        # exfat-fuse dies when a file that is open is replaced under its name
        # in another case, as the claim is open until the rename onto it is
        # over: that case is FAT32's alone.
        cases = [(kind, False, *case) for kind in CARDS for case in on_cards
                 if not (kind == "exFAT" and case[0] == "saved over in another case")] + [
            ("bindfs", False, "saved over", save_over, "TRIP0004.JPG", "TRIP0004.JPG", theirs),
            ("bindfs", False, "removed and made anew, empty", make_anew, "TRIP0004.JPG",
             "TRIP0004.JPG", b""),
            ("bindfs", True, "saved over in the source directory", save_over, "TRIP0004.JPG",
             "TRIP0004.JPG", theirs),
        ]
        places = {}
        for number, (kind, round_the_mount, how, take, name, after, content) in enumerate(
                cases, 1):
            with self.subTest(kind=kind, how=how):
                folder, other = self.case_folder(places, kind, number, round_the_mount)
                contents = make_pictures(folder)
                hold = self.hold_renames(looks=[4])
                process = self.start(folder, "*.JPG", "TRIP", "NEW", "1", hold=hold)
                hold.expect("held look 4", process)
                # Looked at, not opened: the run watches the claim's opens.
                self.assertEqual(0, os.stat(os.path.join(folder, "TRIP0004.JPG")).st_size)
                take(other, name)
                hold.release()
                # Any further look at the same claim goes on at once.
                while process.poll() is None:
                    if hold.poll(0.05) == "held look 4":
                        hold.release()
                stdout, stderr = process.communicate(timeout=60)

                renamed_all = {new: contents[old] for old, new in zip(PICTURES, NUMBERED)}
                if kind in CARDS and content == b"" and process.returncode == 0:
                    # A card's clock ticks in seconds: an empty file put in
                    # the claim's place within the same second cannot be
                    # told from the claim, and is lost, as documented;
                    # nothing with content is.
                    self.assertHolds(renamed_all, folder)
                    continue
                expected = {new: contents[old] for old, new in zip(PICTURES, NUMBERED)
                            if new != "TRIP0004.JPG"}
                expected.update({"IMG_0004.JPG": contents["IMG_0004.JPG"], after: content})
                self.assertHolds(expected, folder)
                self.assertEqual((1, f"{REFUSAL}IMG_0004.JPG -> TRIP0004.JPG: "
                                     f"{CREATED_MEANWHILE}\n"), (process.returncode, stderr))

    def test_what_another_program_writes_into_a_claim_is_kept_and_the_entry_refused(self):
        # Root writes into the fourth claim as the run is held at its look at
        # it, or at the rename onto it: its open waits for the run, which has
        # the claim open and watched, and leaves the claim to it, or once
        # renamed onto, puts the entry back under its old name and what was
        # written under the new one. In another case, or round bindfs's
        # mount, the writer reaches the claim as another file of the kernel's,
        # whose opens are not held back: what it wrote is seen as the claim
        # no longer empty, or once renamed onto, by its size. fusefat cannot
        # read a file renamed while open: there what was written into a claim
        # renamed onto is lost, and the run says so.
        theirs = b"their picture\n"
        holds = {"look": dict(looks=[4]), "rename": dict(plain_renames=[4])}
        cases = [  # file system, held at, how the shell opens, the name it uses, round the mount
            *[(kind, at, how, "TRIP0004.JPG", False) for kind in ("bindfs", *CARDS)
              for at in holds for how in (">", ">>")],
            *[(kind, at, ">", "trip0004.jpg", False) for kind in CARDS for at in holds],
            ("bindfs", "rename", ">", "TRIP0004.JPG", True),
        ]
        places = {}
        for number, (kind, at, how, name, round_the_mount) in enumerate(cases, 1):
            with self.subTest(kind=kind, at=at, how=how, name=name, round=round_the_mount):
                folder, other = self.case_folder(places, kind, number, round_the_mount)
                contents = make_pictures(folder)
                hold = self.hold_renames(**holds[at])
                process = self.start(folder, "*.JPG", "TRIP", "NEW", "1", hold=hold)
                held = f"held {at} 4"
                hold.expect(held, process)
                writer = subprocess.Popen(
                    ["sh", "-c", f'printf "their picture\\n" {how} "$1"', "sh",
                     os.path.join(other, name)], stderr=subprocess.PIPE, text=True)
                self.addCleanup(writer.kill)
                held_back = not round_the_mount and name == "TRIP0004.JPG"
                if not held_back:
                    writer.wait(timeout=60)
                else:
                    wait_until(lambda: f"LEASE  BREAKING  UNLCK {process.pid} " in
                               sh("cat", "/proc/locks"), "the writer's open held back")
                hold.release()
                while process.poll() is None:
                    if hold.poll(0.05) == held:
                        hold.release()
                stdout, stderr = process.communicate(timeout=60)
                self.assertEqual((0, ""), (writer.wait(timeout=60), writer.stderr.read()))

                kept = kind != "FAT32" or at == "look"
                if at == "look" and not held_back:
                    reason = CREATED_MEANWHILE
                else:
                    reason = ("another program wrote into TRIP0004.JPG as it was claimed; " +
                              ("what it wrote is kept there" if kept else
                               "what it wrote is lost, as it could not be copied: "
                               "permission denied"))
                self.assertEqual((1, f"{REFUSAL}IMG_0004.JPG -> TRIP0004.JPG: {reason}\n"),
                                 (process.returncode, stderr))
                expected = {new: contents[old] for old, new in zip(PICTURES, NUMBERED)
                            if new != "TRIP0004.JPG"}
                expected["IMG_0004.JPG"] = contents["IMG_0004.JPG"]
                if kept:
                    expected["TRIP0004.JPG"] = theirs
                self.assertHolds(expected, folder)
                if kind == "bindfs":
                    self.assertNotEqual(
                        0, os.stat(os.path.join(folder, "TRIP0004.JPG")).st_mode & 0o777)

    def test_where_no_claim_can_be_made_or_renamed_onto_one_line_tells_the_directory(self):
        # fusefat renames no directory onto another, so no directory onto
        # its claim; once an ext4 seen through bindfs has no inode left, no
        # claim can be made at all. Either way the refusal is the file
        # system's, said once, and no claim is left.
        def directories_on_fat32():
            _, folder = self.card("FAT32")
            for name in ("D1", "D2", "D3"):
                os.mkdir(os.path.join(folder, name))
            self.make_files("README", directory=folder)
            return folder, ["D1", "D2", "D3", "XREADME"], (
                "3 entries: the file system cannot rename a directory without replacing, nor "
                "onto the claim of its new name")

        def files_without_inodes():
            require_tools(self, "mkfs.ext4")
            image, ext4 = os.path.join(self.new_directory(), "ext4.img"), self.new_directory()
            with open(image, "wb") as f:
                f.truncate(8 << 20)
            sh("mkfs.ext4", "-q", "-N", "64", image)
            sh("mount", "-o", "loop", image, ext4)
            self.addCleanup(subprocess.run, ["umount", ext4], capture_output=True)
            names = [f"F{number}.TXT" for number in range(1, 6)]
            os.mkdir(os.path.join(ext4, "FILES"))
            self.make_files(*names, directory=os.path.join(ext4, "FILES"))
            try:
                for number in range(100000):
                    create_new(os.path.join(ext4, f".fill{number}"), b"")
            except OSError as error:
                self.assertEqual(errno.ENOSPC, error.errno)
            _, mount = self.mount_without_rename_noreplace(source=ext4)
            return os.path.join(mount, "FILES"), names, "5 entries: No space left on device"

        for setup in (directories_on_fat32, files_without_inodes):
            with self.subTest(setup.__name__):
                folder, left, reason = setup()
                result = self.run_plain("*.*" if "." in left[0] else "*", "X", "FRONT",
                                        env=self.env, directory=folder)
                self.assertEqual((1, f"{REFUSAL}{reason}\n"), (result.returncode, result.stderr))
                self.assertEqual(left, sorted(name for name in os.listdir(folder)
                                              if not name.startswith(".")))

    def test_a_run_killed_between_a_claim_and_its_rename_leaves_only_the_claim(self):
        def files(folder):
            make_pictures(folder)
            return "*.JPG", "TRIP", "NEW", "1"

        def directories(folder):
            for name in ("D1", "D2", "D3", "D4", "D5"):
                os.mkdir(os.path.join(folder, name))
                make_pictures(os.path.join(folder, name), [f"IN_{name}.JPG"])
            return "*", "X", "FRONT"

        # fusefat stamps a file with the time as it renames it, and a killed
        # run never wrote down its files as it left them: its renames cannot
        # be tied to it, and stay.
        cases = [  # card, the entries, the rename held, the claim it leaves, taken back
            ("exFAT", files, 8, "TRIP0008.JPG", True),
            ("FAT32", files, 8, "TRIP0008.JPG", False),
            ("exFAT", directories, 3, "XD3", True),
        ]
        for kind, entries, held, claim, taken_back in cases:
            with self.subTest(kind=kind, entries=entries.__name__):
                _, folder = self.card(kind)
                words = entries(folder)
                before = identities(folder)
                hold = self.hold_renames(plain_renames=[held])
                process = self.start(folder, *words, hold=hold, stdout=subprocess.DEVNULL)
                hold.expect(f"held rename {held}", process)
                process.send_signal(signal.SIGKILL)
                process.communicate(timeout=60)
                self.assertEqual(-signal.SIGKILL, process.returncode)

                killed = identities(folder)
                left = killed.pop(claim)
                self.assertIn(left, (("file", hashlib.sha256(b"").hexdigest()),
                                     ("directory", ())))
                self.assertEqual(sorted(before.values()), sorted(killed.values()))
                self.assertEqual(held - 1, len(set(killed) - set(before)))

                undo = self.run_plain("--undo", env=self.env, directory=folder)
                if not taken_back:
                    self.assertEqual(1, undo.returncode)
                    self.assertEqual(held - 1, undo.stderr.count("changed since the run"),
                                     undo.stderr)
                    self.assertEqual(killed, {name: identity for name, identity
                                              in identities(folder).items() if name != claim})
                    continue
                self.assertEqual((0, ""), (undo.returncode, undo.stderr))
                self.assertRegex(undo.stdout,
                                 rf"\n{held - 1} of {held - 1} entries renamed back\.?\n\Z")
                self.assertEqual(held - 1, undo.stdout.count(" -> "), undo.stdout)
                self.assertEqual({**before, claim: left}, identities(folder))

    def test_a_claim_whose_inode_the_kernel_forgets_before_the_check_is_still_the_runs_own(self):
        # Neither driver keeps inode numbers: a file the kernel forgets, as
        # it does when memory runs short, has a new number when it is next
        # looked up. Dropping the kernel's caches of names and inodes at each
        # look at a claim is that forgetting, made at once; the run must not
        # take its own claim for another program's file. fusefat cannot
        # rename a directory onto another, so FAT32 has files only.
        if not os.access("/proc/sys/vm/drop_caches", os.W_OK):
            self.skipTest("needs a writable /proc/sys/vm/drop_caches")
        cases = [("exFAT", ["A.TXT", "B.TXT", "C.TXT"], ["D1", "D2"]),
                 ("FAT32", ["A.TXT", "B.TXT", "C.TXT"], [])]
        for kind, names, folders in cases:
            with self.subTest(kind):
                _, folder = self.card(kind)
                self.make_files(*names, directory=folder)
                for name in folders:
                    os.mkdir(os.path.join(folder, name))
                before = identities(folder)
                hold = self.hold_renames(looks=range(1, len(names) + len(folders) + 1))
                process = self.start(folder, "*.*", "X", "FRONT", hold=hold)
                forgotten = 0
                while process.poll() is None:
                    if (hold.poll(0.05) or "").startswith("held look "):
                        with open("/proc/sys/vm/drop_caches", "w") as f:
                            f.write("2")
                        forgotten += 1
                        hold.release()
                _, stderr = process.communicate(timeout=60)
                self.assertGreaterEqual(forgotten, len(names) + len(folders))
                self.assertEqual({"X" + name: identity for name, identity in before.items()},
                                 identities(folder))
                self.assertEqual((0, ""), (process.returncode, stderr))

    def test_a_run_learns_once_that_the_file_system_cannot_rename_without_replacing(self):
        require_tools(self, "strace")
        _, folder = self.card("exFAT")
        names = [f"P{number}.JPG" for number in range(300)]
        self.make_files(*names, directory=folder)
        trace = os.path.join(self.new_directory(), "trace")
        result = subprocess.run(
            ["strace", "-f", "-o", trace, "-e", "trace=renameat2,link,linkat,rename,renameat",
             BINARY, "*.JPG", "X", "FRONT"], cwd=folder, capture_output=True, text=True,
            env=plain_environment({**self.env,
                                   "ASAN_OPTIONS": f"detect_leaks=0:{SANITIZER_EXIT}"}),
            timeout=120)
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        self.assertEqual(sorted("X" + name for name in names), self.listing(folder))
        with open(trace) as f:
            failed = [line for line in f if " = -1 " in line]
        self.assertLessEqual(len(failed), 2, "".join(failed[:5]))

    def test_a_user_renames_roots_files_in_a_shared_directory_where_links_are_refused(self):
        require_tools(self, "setpriv")
        setting = "/proc/sys/fs/protected_hardlinks"

        def set_to(value):
            with open(setting, "w") as f:
                f.write(value)

        with open(setting) as f:
            was = f.read().strip()
        if was != "1":
            try:
                set_to("1")
            except OSError as error:
                self.skipTest(f"cannot set fs.protected_hardlinks: {error}")
            self.addCleanup(set_to, was)
        source, mount = self.mount_without_rename_noreplace()
        os.chmod(source, 0o777)
        names = [f"F{number}.TXT" for number in range(1, 6)]
        self.make_files(*names, directory=source)
        before = identities(mount)

        # The user may not link root's files, yet may rename them, as mv -n
        # does without a link.
        as_nobody = dict(cwd=mount, capture_output=True, timeout=60)
        self.assertNotEqual(0, subprocess.run([*AS_NOBODY, "ln", "F1.TXT", "LINK.TXT"],
                                              **as_nobody).returncode)
        for old, new in (("F1.TXT", "MOVED.TXT"), ("MOVED.TXT", "F1.TXT")):
            moved = subprocess.run([*AS_NOBODY, "mv", "-n", old, new], **as_nobody)
            self.assertEqual(0, moved.returncode, moved.stderr)

        result = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", cwd=mount)
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        self.assertEqual({"X" + name: identity for name, identity in before.items()},
                         identities(mount))
        self.assertTrue(all(os.lstat(os.path.join(source, "X" + name)).st_uid == 0
                            for name in names))

    def test_where_link_counts_are_hidden_no_file_is_left_under_two_names(self):
        source, mount = self.mount_without_rename_noreplace("--hide-hard-links")
        names = [f"F{number}.TXT" for number in range(20)]
        self.make_files(*names, directory=source)
        result = self.run_plain("*.TXT", "X", "FRONT", env=self.env, directory=mount)
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        self.assertEqual(sorted("X" + name for name in names), self.listing(source))
        self.assertEqual({1}, {os.lstat(os.path.join(source, name)).st_nlink
                               for name in os.listdir(source)})

    def test_two_runs_at_once_rename_each_file_once_and_say_which(self):
        # Both have read the directory, and are held at their first rename,
        # before either goes on: then they race for every file, and whichever
        # takes a file, the other finds it gone.
        source, mount = self.mount_without_rename_noreplace()
        names = [f"F{number}.TXT" for number in range(2000)]
        self.make_files(*names, directory=source)
        runs = {}
        for text in ("X", "Y"):
            hold = self.hold_renames(1)
            runs[text] = (hold, self.start(mount, "*.TXT", text, "FRONT", "--verbose",
                                           hold=hold))
            hold.expect("held 1", runs[text][1])
        for hold, _ in runs.values():
            hold.release()
        took = {}
        for text, (_, process) in runs.items():
            stdout, stderr = process.communicate(timeout=120)
            result = subprocess.CompletedProcess(process.args, process.returncode, stdout,
                                                 stderr)
            entries, closing = listed(result)
            self.assertEqual([(name, text + name) for name in sorted(names)],
                             [entry[:2] for entry in entries], text)
            took[text] = {old for old, _, note in entries if note is None}
            gone = [entry for entry in entries if entry[2] is not None]
            self.assertEqual([(old, new, "not renamed: the entry is gone") for old, new, _ in gone],
                             gone, text)
            self.assertEqual([(old, new, "the entry is gone") for old, new, _ in gone],
                             refusals(result), text)
            self.assertEqual((len(took[text]), len(names)), closing, text)
            self.assertEqual(1 if gone else 0, process.returncode, text)
            if gone:
                self.assertIn(f"Not Renamed: {len(gone)}\n", stdout, text)
        self.assertEqual(set(), took["X"] & took["Y"])
        self.assertEqual(set(names), took["X"] | took["Y"])
        # Each file under exactly one name, its content its old name, and
        # no claim left behind.
        expected = {("X" if name in took["X"] else "Y") + name: name.encode() for name in names}
        self.assertHolds(expected, source)
        self.assertEqual({1}, {os.lstat(os.path.join(source, name)).st_nlink
                               for name in os.listdir(source)})


if __name__ == "__main__":
    unittest.main()

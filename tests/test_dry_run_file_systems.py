# SPDX-License-Identifier: MIT
"""The dry run where a rename hinges on more than the directory's write
permission: a sticky directory shared with another user, entries that are
mount points, immutable and append-only attributes, a full file system, an
overlay and a FUSE mount. Each runs the dry run on one copy and the real
run on an identical one, which must agree on the screen, on each entry's
fate and on the exit code, except where the dry run says an entry may be
refused. The mounts are made in a private mount namespace (needs root); the
ext4 file systems, which take attributes, are loop-mounted images."""

import ctypes
import errno
import os
import pickle
import pwd
import shutil
import subprocess
import sys
import traceback
import unittest

from tarvine_e2e import (AS_NOBODY, BINARY, DirectoryTestCase, fingerprint, identities,
                         plain_environment, require_private_mounts, require_tools, run_as_nobody)

_CLONE_NEWNS = 0x00020000
_MS_REC, _MS_PRIVATE = 0x4000, 1 << 18


def in_private_mounts(function):
    """What `function()` returns, called in a child process in a mount
    namespace of its own, whose mounts go with it; an exception there fails
    the caller with its traceback."""
    reader, writer = os.pipe()
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid == 0:
        os.close(reader)
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            if (libc.unshare(_CLONE_NEWNS) != 0 or
                    libc.mount(b"none", b"/", None, _MS_REC | _MS_PRIVATE, None) != 0):
                raise OSError(ctypes.get_errno(), "cannot make a private mount namespace")
            outcome = (True, function())
        except BaseException:  # told to the parent, whatever it is
            outcome = (False, traceback.format_exc())
        with os.fdopen(writer, "wb") as f:
            pickle.dump(outcome, f)
        os._exit(0)
    os.close(writer)
    with os.fdopen(reader, "rb") as f:
        said = f.read()
    os.waitpid(pid, 0)
    if not said:
        raise AssertionError("the child in the private mount namespace said nothing")
    done, value = pickle.loads(said)
    if not done:
        raise AssertionError("in the private mount namespace:\n" + value)
    return value


def _nobody():
    return pwd.getpwnam("nobody").pw_uid


def run(words, directory, user=()):
    """The program run in `directory`, as `user` (a setpriv prefix) if
    given, its output through a pipe."""
    if user:
        return run_as_nobody(BINARY, *words, cwd=directory, user=user)
    return subprocess.run([BINARY, *words], cwd=directory, capture_output=True, text=True,
                          env=plain_environment(), timeout=120)


def dry_and_real(words, dry_copy, real_copy, user=()):
    """The dry run in one copy, the real run in the other: both results,
    the dry copy's identities and whether the dry run left it untouched,
    and the real copy's identities after."""
    before, untouched = identities(dry_copy), fingerprint(dry_copy)
    dry = run([*words, "--dry-run"], dry_copy, user)
    real = run(words, real_copy, user)
    return dry, real, before, identities(real_copy), untouched == fingerprint(dry_copy)


def sh(*command):
    subprocess.run(command, check=True, capture_output=True, timeout=120)


def make(directory, files=(), directories=()):
    """Files whose content is their name, and directories, in `directory`."""
    for name in files:
        with open(os.path.join(directory, name), "w") as f:
            f.write(name)
    for name in directories:
        os.mkdir(os.path.join(directory, name))


def mount_ext4(image, mount, megabytes):
    """A fresh ext4 file system in the file `image`, mounted on `mount`."""
    with open(image, "wb") as f:
        f.truncate(megabytes << 20)
    sh("mkfs.ext4", "-q", image)
    sh("mount", "-o", "loop", image, mount)


class DryRunFileSystemTest(DirectoryTestCase):
    def assertPredicts(self, outcome, listed, context):
        """The dry run predicted the real run, left its copy as it was, and
        listed the lines `listed` among its own."""
        dry, real, before, after, untouched = outcome
        self.assertTrue(untouched, context)
        self.assertEqual("", dry.stderr, context)
        self.assertDryRunPredicts(dry, real, before, after, context)
        lines = dry.stdout.split("\n")
        for line in listed:
            self.assertIn(line, lines, context)
        return dry, real

    def copies(self):
        return self.new_directory(), self.new_directory()

    @unittest.skipUnless(os.geteuid() == 0, "needs root to run as other users")
    def test_in_a_sticky_directory_only_the_owners_and_cap_fowner_rename(self):
        require_tools(self, "setpriv")
        # Root's euid without CAP_FOWNER is no owner's.
        root_without_fowner = ["setpriv", "--bounding-set=-fowner"]
        nobody_uid = _nobody()
        cases = [  # what it shows, who runs it, the directory's owner, lines the dry run lists
            # AN-00002.TXT is root's: refused, it still holds the name B.TXT
            # was to take.
            ("another user's entry", AS_NOBODY, 0,
             ["AN-00002.TXT -> AN-00001.TXT  not renamed: permission denied",
              "B.TXT -> AN-00002.TXT  not renamed: taken by AN-00002.TXT",
              "C.TXT -> AN-00003.TXT"]),
            ("root without CAP_FOWNER", root_without_fowner, nobody_uid,
             ["AN-00002.TXT -> AN-00001.TXT",
              "B.TXT -> AN-00002.TXT  not renamed: permission denied",
              "C.TXT -> AN-00003.TXT  not renamed: permission denied"]),
            ("root", [], nobody_uid,
             ["AN-00002.TXT -> AN-00001.TXT", "B.TXT -> AN-00002.TXT", "C.TXT -> AN-00003.TXT"]),
        ]
        for name, user, directory_owner, listed in cases:
            with self.subTest(name):
                made = self.copies()
                for directory in made:
                    make(directory, ["AN-00002.TXT", "B.TXT", "C.TXT"])
                    for entry in ("B.TXT", "C.TXT"):
                        os.chown(os.path.join(directory, entry), nobody_uid, -1)
                    os.chown(directory, directory_owner, -1)
                    os.chmod(directory, 0o1777)
                self.assertPredicts(dry_and_real(["*.TXT", "AN-", "NEW", "1"], *made, user),
                                    listed, name)

    def test_an_entry_that_is_a_mount_point_is_busy(self):
        require_private_mounts(self)
        made, elsewhere = self.copies(), self.new_directory()

        def runs():
            for copy, directory in zip(("dry", "real"), made):
                make(directory, ["A.TXT", "M.TXT"], ["SUB", "T"])
                # A file from elsewhere, a file system of its own, and a
                # directory of the same file system, which shows as a mount
                # only by its attribute.
                source = os.path.join(elsewhere, copy)
                make(elsewhere, [], [copy])
                make(source, ["IN.TXT"])
                sh("mount", "--bind", os.path.join(source, "IN.TXT"),
                   os.path.join(directory, "M.TXT"))
                sh("mount", "-t", "tmpfs", "tarvine", os.path.join(directory, "T"))
                sh("mount", "--bind", source, os.path.join(directory, "SUB"))
            return dry_and_real(["*.*", "X", "FRONT"], *made)

        self.assertPredicts(in_private_mounts(runs),
                            ["A.TXT -> XA.TXT",
                             "M.TXT -> XM.TXT  not renamed: Device or resource busy",
                             "SUB -> XSUB  not renamed: Device or resource busy",
                             "T -> XT  not renamed: Device or resource busy"], "mount points")

    def test_immutable_and_append_only_entries_and_directories_are_not_renamed(self):
        require_private_mounts(self)
        require_tools(self, "mkfs.ext4", "chattr")
        image, mount = os.path.join(self.new_directory(), "ext4"), self.new_directory()
        cases = [  # what it shows, the attribute of the directory, lines the dry run lists
            ("entries", None, ["A.TXT -> XA.TXT", "I.TXT -> XI.TXT  not renamed: permission denied",
                               "P.TXT -> XP.TXT  not renamed: permission denied",
                               "SUB -> XSUB  not renamed: permission denied"]),
            ("an append-only directory", "+a",
             [f"{name} -> X{name}  not renamed: permission denied" for name in ("A.TXT", "SUB")]),
            ("an immutable directory", "+i",
             [f"{name} -> X{name}  not renamed: permission denied" for name in ("A.TXT", "SUB")]),
        ]

        def runs():
            mount_ext4(image, mount, 16)
            outcomes = []
            for name, attribute, _ in cases:
                made = []
                for copy in ("dry", "real"):
                    directory = os.path.join(mount, f"{len(outcomes)}-{copy}")
                    os.mkdir(directory)
                    made.append(directory)
                    if attribute:
                        make(directory, ["A.TXT"], ["SUB"])
                        sh("chattr", attribute, directory)
                    else:
                        make(directory, ["A.TXT", "I.TXT", "P.TXT"], ["SUB"])
                        for entry, flag in (("I.TXT", "+i"), ("P.TXT", "+a"), ("SUB", "+a")):
                            sh("chattr", flag, os.path.join(directory, entry))
                outcomes.append(dry_and_real(["*.*", "X", "FRONT"], *made))
            return outcomes

        for (name, attribute, listed), outcome in zip(cases, in_private_mounts(runs)):
            with self.subTest(name):
                _, real = self.assertPredicts(outcome, listed, name)
                if attribute:
                    # Every rename in it meets the directory's attribute: one
                    # line for the run.
                    self.assertEqual("tarvine: not renamed: 2 entries: permission denied\n",
                                     real.stderr, name)

    def test_on_a_full_file_system_every_rename_may_be_refused(self):
        require_private_mounts(self)
        require_tools(self, "mkfs.ext4", "setpriv")
        images, mounts = self.new_directory(), self.copies()
        names = [f"F{i}.DAT" for i in range(2000)]

        def runs():
            # Filled by root, then renamed in by a user for whom ext4 keeps
            # no blocks in reserve, so that the real run meets the full
            # disk whatever was left; copied whole.
            first = os.path.join(images, "dry")
            mount_ext4(first, mounts[0], 8)
            make(mounts[0], names)
            fill = os.open(os.path.join(mounts[0], "FILL"), os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while True:
                    os.write(fill, b"\0" * 65536)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
            os.close(fill)
            os.chown(mounts[0], _nobody(), -1)
            sh("umount", mounts[0])
            second = os.path.join(images, "real")
            shutil.copyfile(first, second)
            for image, mount in zip((first, second), mounts):
                sh("mount", "-o", "loop", image, mount)
            return dry_and_real(["*.DAT", "X", "FRONT"], *mounts, AS_NOBODY)

        dry, real = self.assertPredicts(
            in_private_mounts(runs), ["F0.DAT -> XF0.DAT  may be refused: the file system is full"],
            "full")
        self.assertTrue(dry.stdout.endswith(
            "2000 of 2000 entries would be renamed (2000 may be refused: the file system is full); "
            "nothing was renamed (dry run).\n"))
        self.assertIn(": No space left on device\n", real.stderr)

    def test_on_an_overlay_a_directory_may_be_refused(self):
        require_private_mounts(self)
        layers = self.new_directory()
        mounts = self.copies()

        def runs():
            for copy, mount in zip(("dry", "real"), mounts):
                lower, upper, work = (os.path.join(layers, copy, part)
                                      for part in ("lower", "upper", "work"))
                for part in (lower, upper, work):
                    os.makedirs(part)
                make(lower, ["A.TXT"], ["SUB"])
                # Without redirects an overlay refuses to move a directory of
                # its lower layer, as many kernels are built.
                sh("mount", "-t", "overlay", "tarvine", "-o",
                   f"lowerdir={lower},upperdir={upper},workdir={work},redirect_dir=off", mount)
                make(mount, [], ["NEW"])  # of the upper layer alone
                make(os.path.join(mount, "NEW"), ["IN.TXT"])
            return dry_and_real(["*.*", "X", "FRONT"], *mounts)

        _, real = self.assertPredicts(
            in_private_mounts(runs),
            ["A.TXT -> XA.TXT",
             "NEW -> XNEW  may be refused: a directory of an overlay file system",
             "SUB -> XSUB  may be refused: a directory of an overlay file system"], "overlay")
        self.assertIn("tarvine: not renamed: SUB -> XSUB: on another device\n", real.stderr)

    def test_on_fuse_every_rename_may_be_refused(self):
        mounts = []
        for _ in range(2):
            source, mount = self.mount_without_rename_noreplace()
            make(source, ["A.TXT", "B.TXT", "XB.TXT"], ["SUB"])
            os.symlink("A.TXT", os.path.join(source, "LINK"))
            mounts.append(mount)
        # The real run renames the directory and the link too, by its
        # fallback for a file system without RENAME_NOREPLACE.
        self.assertPredicts(dry_and_real(["*.*", "X", "FRONT"], *mounts),
                            ["A.TXT -> XA.TXT  may be refused: on a FUSE file system",
                             "B.TXT -> XB.TXT  not renamed: taken by XB.TXT",
                             "LINK -> XLINK  may be refused: on a FUSE file system",
                             "SUB -> XSUB  may be refused: on a FUSE file system",
                             "4 of 5 entries would be renamed (4 may be refused); "
                             "nothing was renamed (dry run)."], "FUSE")


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""The built program on file systems that refuse it something: a read-only
mount (code 150 for each rename; needs root for a private mount namespace)
and a FUSE mount without RENAME_NOREPLACE (bindfs), where files move by a
link and directories stay. Every run ends with its refusals reported and
nothing replaced."""

import os
import shutil
import subprocess
import unittest

from tarvine_e2e import BINARY, DirectoryTestCase, identities, plain_environment, require_tools


def can_make_private_mounts():
    return (os.geteuid() == 0 and shutil.which("unshare") is not None and
            subprocess.run(["unshare", "--mount", "true"], capture_output=True).returncode == 0)




class FileSystemTest(DirectoryTestCase):
    @unittest.skipUnless(can_make_private_mounts(), "needs root and mount namespaces")
    def test_a_read_only_mount_refuses_every_rename(self):
        self.make_files("A.TXT", "B.TXT")
        before = identities(self.directory)
        # The bind mount exists only in the namespace of this one command.
        script = ('mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && '
                  'exec "$2" "*.TXT" X FRONT')
        result = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                 script, "sh", self.directory, BINARY],
                                capture_output=True, text=True, env=plain_environment(),
                                timeout=60)
        self.assertEqual(1, result.returncode, result.stderr)
        self.assertIn("   Not Renamed: 2", result.stdout)
        self.assertEqual(before, identities(self.directory))

    @unittest.skipUnless(os.access("/dev/fuse", os.R_OK | os.W_OK), "needs /dev/fuse")
    def test_without_rename_noreplace_files_move_by_a_link_and_nothing_is_replaced(self):
        require_tools(self, "bindfs")
        source, mount = self.new_directory(), self.new_directory()
        self.make_files("A.TXT", "B.TXT", "XB.TXT", directory=source)
        os.mkdir(os.path.join(source, "SUB"))
        self.make_files("IN.TXT", directory=os.path.join(source, "SUB"))
        subprocess.run(["bindfs", source, mount], check=True, timeout=30)
        unmount = shutil.which("fusermount3") or "fusermount"
        self.addCleanup(subprocess.run, [unmount, "-u", mount], capture_output=True)
        before = identities(mount)

        result = self.run_plain("*.*", "X", "FRONT", directory=mount)
        self.assertEqual(1, result.returncode)
        # B.TXT: XB.TXT is taken. SUB: a directory cannot move by a link.
        self.assertIn("   Not Renamed: 2", result.stdout)
        self.assertEqual(["B.TXT", "SUB", "XA.TXT", "XXB.TXT"], self.listing(mount))
        after = identities(mount)
        self.assertRenamedSafely(before, after)
        self.assertEqual(before["XB.TXT"], after["XXB.TXT"])


if __name__ == "__main__":
    unittest.main()

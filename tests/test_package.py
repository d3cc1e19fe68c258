"""What a user installs: `cmake --install` under a prefix, the manual page,
and the Debian package that cpack builds from the same install rules."""

import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

from tarvine_e2e import require_tools

BUILD_DIR = os.environ.get("TARVINE_BUILD_DIR", "")
INSTALLED = ["bin/tarvine", "share/man/man1/tarvine.1.gz"]


def run(*command, check=True, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=check, timeout=300,
                          **kwargs)


class PackageTest(unittest.TestCase):
    def setUp(self):
        if not BUILD_DIR:
            self.skipTest("TARVINE_BUILD_DIR is not set")
        self.scratch = tempfile.mkdtemp(prefix="tarvine-package-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_install_puts_the_program_and_its_manual_page_under_the_prefix(self):
        require_tools(self, "groff", "man")
        prefix = os.path.join(self.scratch, "prefix")
        run("cmake", "--install", BUILD_DIR, "--prefix", prefix)
        for path in INSTALLED:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        installed = run(os.path.join(prefix, "bin/tarvine"), cwd=self.scratch, check=False)
        self.assertEqual(2, installed.returncode)
        self.assertIn("Help Screen!", installed.stdout)

        page = os.path.join(prefix, "share/man/man1/tarvine.1.gz")
        with gzip.open(page, "rt") as f:
            source = f.read()
        lint = run("groff", "-ww", "-z", "-man", input=source)
        self.assertEqual("", lint.stderr)
        shown = run("man", "-l", page, env={**os.environ, "MANWIDTH": "80", "MANPAGER": "cat",
                                            "LANG": "C.UTF-8"})
        for heading in ("SYNOPSIS", "MODES", "MASKS", "SCREENS", "EXIT STATUS", "ENVIRONMENT",
                        "GUARANTEES"):
            self.assertIn(f"\n{heading}\n", shown.stdout)
        self.assertIn("NO_COLOR", shown.stdout)

    def test_the_debian_package_holds_the_install_and_describes_itself(self):
        require_tools(self, "dpkg-deb", "dpkg-shlibdeps")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
            "-B", self.scratch)
        packages = [name for name in os.listdir(self.scratch) if name.endswith(".deb")]
        self.assertEqual(["tarvine_1.2.0_amd64.deb"], packages)
        package = os.path.join(self.scratch, packages[0])

        def field(name):
            return run("dpkg-deb", "--field", package, name).stdout.strip()

        self.assertEqual("tarvine", field("Package"))
        self.assertEqual("1.2.0", field("Version"))
        self.assertEqual("amd64", field("Architecture"))
        self.assertRegex(field("Maintainer"), r"^[^<>]+ <[^@<>]+@[^@<>]+>$")
        self.assertIn("DOS 8.3 mask", field("Description"))
        self.assertRegex(field("Depends"), r"(^|, )libc6 \(>= [0-9.]+\)")

        contents = run("dpkg-deb", "--contents", package).stdout.split("\n")
        files = sorted(line.split()[-1] for line in contents if line.startswith("-"))
        self.assertEqual([f"./usr/{path}" for path in INSTALLED], files)
        self.assertTrue(any(line.startswith("-rwxr-xr-x root/root") and "usr/bin/tarvine" in line
                            for line in contents))


if __name__ == "__main__":
    unittest.main()

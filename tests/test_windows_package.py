# SPDX-License-Identifier: MIT
"""What a Windows user downloads: the ZIP that cpack makes of the Windows
build (`cpack --preset windows`), which holds tarvine.exe, README.txt and
LICENSE.txt and nothing else; the documents with Windows line ends, the
program a 64-bit console program, stripped, that needs no DLL but Windows'
own and runs as it is.

It packs the build TARVINE_WINDOWS_BUILD_DIR names (the windows preset's)
and skips without it."""

import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from tarvine_e2e import require_tools

BUILD_DIR = os.environ.get("TARVINE_WINDOWS_BUILD_DIR", "")
OBJDUMP = os.environ.get("TARVINE_OBJDUMP", "x86_64-w64-mingw32-objdump")
# How the build runs a Windows program (its tools/wine-run and prefix).
WINE_RUN = shlex.split(os.environ.get("TARVINE_WINE_RUN", ""))
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ARCHIVE = "tarvine-1.2.0-windows-x86_64.zip"
# DLLs of Windows itself. Any other, such as the compiler's libstdc++-6.dll,
# libgcc_s_seh-1.dll or libwinpthread-1.dll, would have to travel with the
# program; a system DLL the program comes to need is added here.
SYSTEM_DLLS = {"advapi32.dll", "kernel32.dll", "msvcrt.dll"}


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result


class WindowsPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tarvine-windows-package-")
        if BUILD_DIR:
            run("cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B",
                cls.scratch)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        if not BUILD_DIR:
            self.skipTest("TARVINE_WINDOWS_BUILD_DIR is not set")
        self.archive = os.path.join(self.scratch, ARCHIVE)

    def unpacked(self, name):
        folder = tempfile.mkdtemp(dir=self.scratch)
        with zipfile.ZipFile(self.archive) as archive:
            return archive.extract(name, folder)

    def test_the_archive_holds_the_program_and_its_documents_alone(self):
        self.assertEqual([ARCHIVE], [name for name in os.listdir(self.scratch)
                                     if name.endswith(".zip")])
        with zipfile.ZipFile(self.archive) as archive:
            self.assertEqual(["LICENSE.txt", "README.txt", "tarvine.exe"],
                             sorted(archive.namelist()))
            for source, document in (("README.md", "README.txt"), ("LICENSE", "LICENSE.txt")):
                with open(os.path.join(SOURCE_DIR, source), "rb") as f:
                    expected = f.read().replace(b"\n", b"\r\n")
                self.assertEqual(expected, archive.read(document), document)

    def test_the_program_is_a_stripped_64_bit_console_program_of_system_dlls(self):
        require_tools(self, "file", OBJDUMP)
        program = self.unpacked("tarvine.exe")
        self.assertIn("PE32+ executable (console) x86-64", run("file", "-b", program).stdout)
        headers = run(OBJDUMP, "--private-headers", "--section-headers", program).stdout
        dlls = {line.split(":", 1)[1].strip().lower() for line in headers.splitlines()
                if line.strip().startswith("DLL Name:")}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS)
        self.assertNotIn(".debug_", headers)

    def test_the_program_runs_as_packed(self):
        if not WINE_RUN:
            self.skipTest("TARVINE_WINE_RUN is not set")
        program = self.unpacked("tarvine.exe")
        self.assertEqual("tarvine 1.2\n", run(*WINE_RUN, program, "--version").stdout)


if __name__ == "__main__":
    unittest.main()

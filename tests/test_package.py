# SPDX-License-Identifier: MIT
"""What a user installs: `cmake --install` under a prefix, the manual page
and the bash completion, the Debian package that cpack builds from the same
install rules (lintian-clean and hardened), and the program built alone on
a machine without the test dependencies, where a build with the tests says
what to install."""

import gzip
import itertools
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tarvine_e2e import INSTRUMENTED, require_tools

BUILD_DIR = os.environ.get("TARVINE_BUILD_DIR", "")
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
INSTALLED = ["bin/tarvine", "share/bash-completion/completions/tarvine",
             "share/doc/tarvine/changelog.gz", "share/doc/tarvine/copyright",
             "share/man/man1/tarvine.1.gz"]


def run(*command, check=True, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=check, timeout=600,
                          **kwargs)


class PackageTest(unittest.TestCase):
    def setUp(self):
        if not BUILD_DIR:
            self.skipTest("TARVINE_BUILD_DIR is not set")
        self.scratch = tempfile.mkdtemp(prefix="tarvine-package-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def install(self):
        prefix = os.path.join(self.scratch, "prefix")
        run("cmake", "--install", BUILD_DIR, "--prefix", prefix)
        return prefix

    def package(self):
        require_tools(self, "dpkg-deb", "dpkg-shlibdeps")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
            "-B", self.scratch)
        packages = [name for name in os.listdir(self.scratch) if name.endswith(".deb")]
        self.assertEqual(["tarvine_1.2.0_amd64.deb"], packages)
        return os.path.join(self.scratch, packages[0])

    def test_install_puts_the_program_and_its_manual_page_under_the_prefix(self):
        require_tools(self, "groff", "man")
        prefix = self.install()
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
        for heading in ("SYNOPSIS", "MODES", "OPTIONS", "MASKS", "SCREENS", "EXIT STATUS",
                        "SIGNALS", "DIAGNOSTICS", "ENVIRONMENT", "GUARANTEES"):
            self.assertIn(f"\n{heading}\n", shown.stdout)
        self.assertIn("NO_COLOR", shown.stdout)
        # man finds the page from the bin directory on PATH.
        found = run("man", "-w", "tarvine", env={**os.environ, "MANPATH": "",
                                                 "PATH": f"{prefix}/bin:/usr/bin:/bin"})
        self.assertEqual(os.path.realpath(page), os.path.realpath(found.stdout.strip()))

    def test_the_debian_package_holds_the_install_and_describes_itself(self):
        package = self.package()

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

        # The changelog is versioned with the program.
        unpacked = os.path.join(self.scratch, "unpacked")
        run("dpkg-deb", "--extract", package, unpacked)
        with gzip.open(os.path.join(unpacked, "usr/share/doc/tarvine/changelog.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith("tarvine (1.2.0) "))

    @unittest.skipIf(INSTRUMENTED, "a build with sanitizers is not what a distribution packages")
    def test_the_debian_package_is_lintian_clean(self):
        require_tools(self, "lintian")
        package = self.package()
        lint = run("lintian", "--pedantic", "-I", "-E", package, check=False)
        self.assertEqual("", lint.stdout)
        self.assertEqual(0, lint.returncode, lint.stderr)

    @unittest.skipIf(INSTRUMENTED, "a build with sanitizers is not what a distribution packages")
    def test_the_packaged_program_is_hardened_and_stripped(self):
        require_tools(self, "readelf")
        unpacked = os.path.join(self.scratch, "unpacked")
        run("dpkg-deb", "--extract", self.package(), unpacked)
        binary = os.path.join(unpacked, "usr/bin/tarvine")

        def readelf(*options):
            return run("readelf", "--wide", *options, binary).stdout

        self.assertIn("Type:                              DYN", readelf("--file-header"))
        self.assertIn("GNU_RELRO", readelf("--program-headers"))
        self.assertRegex(readelf("--dynamic"), r"\(FLAGS\)\s+BIND_NOW")
        symbols = readelf("--dyn-syms")
        self.assertIn("__stack_chk_fail", symbols)  # -fstack-protector-strong
        self.assertRegex(symbols, r"__\w+_chk@")  # _FORTIFY_SOURCE
        sections = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", readelf("--section-headers"),
                              re.MULTILINE)
        for unneeded in (".symtab", ".comment", ".debug_info"):
            self.assertNotIn(unneeded, sections)

    def test_bash_completes_the_mode_the_options_and_the_names_it_can_see(self):
        require_tools(self, "bash")
        work = os.path.join(self.scratch, "work")
        os.mkdir(work)
        for name in ("A.TXT", "AB.DOC", "DATA.TXT", "b.txt", "a.long.name", ".hidden",
                     "ABCDEFGHI"):
            open(os.path.join(work, name), "w").close()
        os.mkdir(os.path.join(work, "ADIR"))
        script = os.path.join(SOURCE_DIR, "completion/tarvine")
        cases = [  # the words so far, the last being completed; what completes
            (["A"], "A.TXT AB.DOC ADIR"),
            (["AB"], "AB.DOC"),
            # The program matches names in any case, so the names do too.
            (["a"], "A.TXT AB.DOC ADIR"),
            (["da"], "DATA.TXT"),
            (["dAtA."], "DATA.TXT"),
            (["B"], "b.txt"),
            (["*.TXT", "X", ""], "FRONT INSERT END NEW"),
            (["*.TXT", "X", "in"], "INSERT"),
            (["--dry-run", "*.TXT", "X", "N"], "NEW"),
            (["*.TXT", "--"], "--dry-run --help --undo --verbose --version"),
            (["*.TXT", "--ver"], "--verbose --version"),
            (["*.TXT", "--u"], "--undo"),
            (["*.TXT", "X"], ""),
            # --undo takes no mask, text or mode: no name, even one that
            # matches, and no option but the one it takes.
            (["--undo", ""], "--dry-run"),
            (["--undo", "--"], "--dry-run"),
            (["--undo", "D"], ""),
            (["--undo", "--dry-run", ""], ""),
            (["--dry-run", "--undo", ""], ""),
        ]
        # A user's glob settings must not change which names it offers.
        shells = {"plain": "", "glob options": "shopt -s failglob dotglob nocaseglob; "
                                                "GLOBIGNORE='*.TXT'; "}
        for (words, expected), (shell, settings) in itertools.product(cases, shells.items()):
            with self.subTest(words=words, shell=shell):
                line = " ".join(["tarvine", *words])
                completing = " ".join(f"'{word}'" for word in ["tarvine", *words])
                result = run("bash", "--norc", "--noprofile", "-c",
                             f'source "$1" && complete -p tarvine && {settings}'
                             f'COMP_WORDS=({completing}) COMP_CWORD={len(words)} '
                             f'COMP_LINE="$2" COMP_POINT=${{#2}} && {{ _tarvine; '
                             'echo "${COMPREPLY[*]}"; }', "bash", script, line, cwd=work)
                registered, completed = result.stdout.split("\n")[:2]
                self.assertEqual("complete -F _tarvine tarvine", registered)
                self.assertEqual(sorted(expected.split()), sorted(completed.split()))
                self.assertEqual("", result.stderr)

    def test_the_program_alone_builds_without_the_test_dependencies(self):
        build = os.path.join(self.scratch, "bare")
        # The first command of README, on a machine that lacks them.
        run("cmake", "-S", SOURCE_DIR, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
            "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON")
        run("cmake", "--build", build, "-j", "4")
        self.assertEqual(["tarvine"], [name for name in os.listdir(build)
                                       if os.access(os.path.join(build, name), os.X_OK) and
                                       os.path.isfile(os.path.join(build, name))])
        result = run(os.path.join(build, "tarvine"), "--version")
        self.assertEqual("tarvine 1.2\n", result.stdout)

    def test_a_test_build_without_googletest_says_what_to_install(self):
        build = os.path.join(self.scratch, "no-gtest")
        result = run("cmake", "-S", SOURCE_DIR, "-B", build, "-DTARVINE_TESTS=ON",
                     "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", check=False)
        self.assertNotEqual(0, result.returncode)
        self.assertNotIn("Could NOT find GTest", result.stdout + result.stderr)
        message = " ".join(result.stderr.split())
        self.assertIn("install the package libgtest-dev", message)
        self.assertIn("run tools/run-tests", message)
        self.assertTrue(os.access(os.path.join(SOURCE_DIR, "tools/run-tests"), os.X_OK))


if __name__ == "__main__":
    unittest.main()

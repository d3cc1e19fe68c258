# SPDX-License-Identifier: MIT
"""The options and the dry run, end to end: a dry run on one copy of a
directory and the real run on another must agree on the screen, on every
entry's fate and on the exit code, and the dry run's copy must be exactly
as it was. Refused renames are explained on standard error."""

import os
import subprocess
import unittest

from tarvine_e2e import (BINARY, HELP_ASKED_SCREEN, SANITIZER_EXIT, DirectoryTestCase,
                         fingerprint, identities, plain_environment, require_private_mounts,
                         require_tools, run_as_nobody, unless_linux)


class DryRunTest(DirectoryTestCase):
    def copies(self, entries, directories=()):
        """Two directories holding the same entries, files whose content is
        their name and directories."""
        made = []
        for _ in range(2):
            directory = self.new_directory()
            self.make_files(*entries, directory=directory)
            for name in directories:
                os.mkdir(os.path.join(directory, name))
            made.append(directory)
        return made

    def test_the_dry_run_predicts_the_real_run(self):
        numbered = [f"F{i}.DAT" for i in range(3001)]
        cases = [  # what it shows, entries, directories, command line
            ("a collision decided by order", ["A.TXT", "A1.TXT"], [], ["*.TXT", "1", "END"]),
            ("a name freed before its turn", ["AB.TXT", "B.TXT"], [], ["*.TXT", "A", "FRONT"]),
            ("case twins", ["AB", "ab", "B"], [], ["*", "A", "FRONT"]),
            ("a chain", ["A", "XA", "XXA"], ["XXXA"], ["*", "X", "FRONT"]),
            ("a full stop giving an extension", ["README", "NOTES"], [], ["*", ".X", "END"]),
            ("two full stops", ["DATA.TXT", "NOTE"], [], ["*.*", "V1.0", "END"]),
            ("NEW over taken numbers", ["B.DOC", "C.DOC", "AN-00004.DOC"], [],
             ["*.DOC", "AN-", "NEW", "3"]),
            ("a directory", ["A.TXT"], ["SUB"], ["*", "X", "INSERT", "1"]),
            ("names too long", ["SHORT.TXT", "ABCDEFG.TXT", "ABCDEFGH.TXT"], [],
             ["*.TXT", "AB", "FRONT"]),
            ("too many", numbered, [], ["*.DAT", "X", "FRONT"]),
            ("not found", ["A.TXT"], [], ["*.DOC", "X", "FRONT"]),
            ("a bad command line", ["A.TXT"], [], ["*.TXT", "X", "SIDEWAYS"]),
            ("an unknown option", ["A.TXT"], [], ["*.TXT", "X", "FRONT", "-n"]),
        ]
        for name, entries, directories, words in cases:
            with self.subTest(name):
                dry_copy, real_copy = self.copies(entries, directories)
                before, untouched = identities(dry_copy), fingerprint(dry_copy)
                dry = self.run_plain(*words, "--dry-run", directory=dry_copy)
                real = self.run_plain(*words, directory=real_copy)
                self.assertEqual(untouched, fingerprint(dry_copy))
                # A dry run tells why the run ends as the real one does, and
                # leaves refusals to its list.
                self.assertEqual("" if real.returncode == 1 else real.stderr, dry.stderr)
                self.assertDryRunPredicts(dry, real, before, identities(real_copy), name)

    def test_a_dry_run_lists_each_entry_and_the_real_run_explains_its_refusal(self):
        dry_copy, real_copy = self.copies(["A.TXT", "B.TXT", "XB.TXT"])
        dry = self.run_plain("*.TXT", "X", "FRONT", "--dry-run", directory=dry_copy)
        self.assertEqual(1, dry.returncode)
        self.assertEqual(["A.TXT", "B.TXT", "XB.TXT"], self.listing(dry_copy))
        rows = dry.stdout.split("\n")
        self.assertEqual(" " * 29 + " Reading Files: 3", rows[1])
        self.assertEqual(" " * 29 + "Renaming Files: 3", rows[3])
        self.assertEqual(" " * 29 + "   Not Renamed: 1", rows[4])
        self.assertEqual(["A.TXT -> XA.TXT", "B.TXT -> XB.TXT  not renamed: taken by XB.TXT",
                          "XB.TXT -> XXB.TXT",
                          "2 of 3 entries would be renamed; nothing was renamed (dry run).", ""],
                         rows[9:])

        real = self.run_plain("*.TXT", "X", "FRONT", directory=real_copy)
        self.assertEqual(1, real.returncode)
        self.assertEqual(dry.stdout[:len(real.stdout)], real.stdout)
        self.assertEqual(["B.TXT", "XA.TXT", "XXB.TXT"], self.listing(real_copy))
        self.assertEqual("tarvine: not renamed: B.TXT -> XB.TXT: taken by XB.TXT\n", real.stderr)

    @unless_linux("the calls traced are Linux's")
    def test_a_dry_run_makes_no_call_that_writes(self):
        require_tools(self, "strace")
        self.make_files("A.TXT", "B.TXT", "XB.TXT")
        trace = os.path.join(self.new_directory(), "trace")
        writes = ("rename,renameat,renameat2,link,linkat,unlink,unlinkat,rmdir,mkdir,utime,utimes,"
                  "utimensat,futimesat,chmod,fchmod,fchmodat,chown,fchown,lchown,fchownat,truncate,"
                  "ftruncate,setxattr,lsetxattr,fsetxattr")
        calls = f"{writes},open,openat"
        # LeakSanitizer cannot work under a tracer.
        result = subprocess.run(["strace", "-f", "-o", trace, "-e", f"trace={calls}", BINARY,
                                 "*.TXT", "X", "FRONT", "--dry-run"], cwd=self.directory,
                                capture_output=True, text=True, timeout=60,
                                env=plain_environment({"ASAN_OPTIONS": f"detect_leaks=0:{SANITIZER_EXIT}"}))
        self.assertEqual(1, result.returncode, result.stderr)
        with open(trace) as f:
            traced = f.read()
        self.assertIn('openat(AT_FDCWD, ".", O_RDONLY', traced)  # the trace has the run
        for call in writes.split(","):
            self.assertNotIn(f" {call}(", traced)
        self.assertNotIn("O_WRONLY", traced)
        self.assertNotIn("O_RDWR", traced)
        self.assertEqual(["A.TXT", "B.TXT", "XB.TXT"], self.listing())

    def test_options_stand_anywhere_and_a_dash_word_after_the_mode_is_refused(self):
        help_screen = "\n".join(HELP_ASKED_SCREEN) + "\n"
        cases = [  # command line, exit code, standard output, standard error
            (["--version"], 0, "tarvine 1.2\n", ""),
            (["*.TXT", "X", "FRONT", "--version"], 0, "tarvine 1.2\n", ""),
            (["--version", "--dry-run", "*.TXT", "X", "FRONT"], 0, "tarvine 1.2\n", ""),
            (["--help"], 0, help_screen, ""),
            (["*.TXT", "--help", "X", "FRONT"], 0, help_screen, ""),
            (["--version", "--help"], 0, help_screen, ""),
            (["--help", "*.TXT", "X", "FRONT", "-n"], 0, help_screen, ""),
            (["*.TXT", "X", "FRONT", "-n"], 2, "", "tarvine: unknown option: -n\n"),
            (["*.TXT", "X", "end", "x", "--dryrun"], 2, "", "tarvine: unknown option: --dryrun\n"),
            (["*.TXT", "X", "INSERT", "1", "-f"], 2, "", "tarvine: unknown option: -f\n"),
            (["*.TXT", "X", "NEW", "1", "--dry-run", "-x"], 2, "",
             "tarvine: unknown option: -x\n"),
            # In NEW's number position, a dash word that is no number.
            (["*.TXT", "AN-", "NEW", "-n"], 2, "", "tarvine: unknown option: -n\n"),
            (["*.TXT", "AN-", "NEW", "--"], 2, "", "tarvine: unknown option: --\n"),
            (["*.TXT", "AN-", "NEW", "-"], 2, "", "tarvine: unknown option: -\n"),
            (["*.TXT", "AN-", "NEW", "--dryrun"], 2, "", "tarvine: unknown option: --dryrun\n"),
            # Dashes pasted from a web page, echoed as typed.
            (["*.TXT", "X", "FRONT", "\u2013dry-run"], 2, "",
             "tarvine: unknown option: \u2013dry-run\n"),
            (["*.TXT", "X", "FRONT", "\u2014n"], 2, "", "tarvine: unknown option: \u2014n\n"),
        ]
        for words, code, stdout, stderr in cases:
            with self.subTest(words=words):
                self.make_files("A.TXT")
                result = self.run_plain(*words)
                output = result.stdout
                if stdout == help_screen:  # the usage that follows is tested with the pipe
                    self.assertIn("nothing went wrong", output[len(help_screen):])
                    output = output[:len(help_screen)]
                self.assertEqual((code, stdout, stderr), (result.returncode, output, result.stderr))
                self.assertEqual(["A.TXT"], self.listing())

        # Other extra words stay ignored, and the fourth word of INSERT may
        # begin with a dash (a position the help screen then refuses).
        self.assertEqual(0, self.run_plain("*.TXT", "X", "FRONT", "EXTRA").returncode)
        self.assertEqual(["XA.TXT"], self.listing())
        self.assertEqual(2, self.run_plain("*.TXT", "X", "INSERT", "-1").returncode)
        # NEW's number keeps its meaning: -0 starts at 0, -5 is refused by the
        # help screen, and -- stays a text.
        self.assertEqual(0, self.run_plain("XA.TXT", "AN-", "NEW", "-0").returncode)
        self.assertEqual(["AN-00000.TXT"], self.listing())
        self.assertEqual(2, self.run_plain("*.TXT", "AN-", "NEW", "-5").returncode)
        self.make_files("B.TXT")
        self.assertEqual(0, self.run_plain("B.TXT", "--", "FRONT").returncode)
        self.assertEqual(["--B.TXT", "AN-00000.TXT"], self.listing())

    @unless_linux("a Windows command line is UTF-16, into which wine turns a byte that is "
                  "no UTF-8 as U+FFFD")
    def test_a_dash_word_that_is_no_utf8_is_refused_with_its_bytes_escaped(self):
        self.make_files("A.TXT")
        result = self.run_plain("*.TXT", "X", "FRONT", b"-\x9b2J")
        self.assertEqual((2, "", "tarvine: unknown option: -\\x9b2J\n"),
                         (result.returncode, result.stdout, result.stderr))
        self.assertEqual(["A.TXT"], self.listing())

    def test_an_option_pasted_in_look_alikes_is_that_option(self):
        """A command pasted from a web page: its dashes hyphens or minus
        signs, an invisible character before the word, the word in quotes.
        Each must be the dry run it shows, never a real run."""
        pasted = ["\u2010\u2010dry-run", "\u2011\u2011dry-run", "\u2012\u2012dry-run",
                  "\u2015\u2015dry-run", "\u2212\u2212dry-run", "\ufe63\ufe63dry-run",
                  "\uff0d\uff0ddry-run", "\u2043\u2043dry-run", "\u00ad--dry-run",
                  "\u200b--dry-run", "\ufeff--dry-run", "\u00a0--dry-run", "\u202f--dry-run",
                  '"--dry-run"', "\u201c--dry-run\u201d"]
        dry_list = "A.TXT -> XA.TXT\n1 of 1 entry would be renamed; nothing was renamed (dry run).\n"
        for word in pasted:
            # Where NEW's number would stand it is the option all the same,
            # and NEW is left with no number: never a real run from 0.
            for words, code in ((["*.TXT", "X", "FRONT", word], 0),
                                ([word, "*.TXT", "X", "FRONT"], 0),
                                (["*.TXT", "X", "NEW", word], 2)):
                with self.subTest(words=words):
                    self.make_files("A.TXT")
                    result = self.run_plain(*words)
                    self.assertEqual(code, result.returncode, result.stderr)
                    self.assertEqual(["A.TXT"], self.listing())
                    self.assertRegex(result.stderr, r"\Atarvine: read \S+ as --dry-run\n")
                    if code == 0:
                        self.assertTrue(result.stdout.endswith(dry_list), result.stdout)
        # One that is no option of ours is refused wherever it stands.
        for words in (["*.TXT", "\u2212n", "FRONT"], ["\u201c-x\u201d", "X", "FRONT"],
                      ["*.TXT", "X", "NEW", "\u2212" "5"], ["*.TXT", "X", "FRONT", "\u2010\u2010dryrun"]):
            with self.subTest(words=words):
                result = self.run_plain(*words)
                self.assertEqual(2, result.returncode)
                self.assertRegex(result.stderr, r"\Atarvine: unknown option: \S+\n\Z")
                self.assertEqual(["A.TXT"], self.listing())

    @unless_linux("the mount is made in a namespace of the program's own")
    def test_a_read_only_mount_is_predicted_and_explained(self):
        require_private_mounts(self)
        self.make_files("A.TXT", "B.TXT")
        # What the runs write needs a place outside the read-only mount.
        outputs = self.new_directory()
        script = ('mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && '
                  f'out={outputs} && shift && '
                  '{ "$@" --dry-run > "$out/dry"; echo $? > "$out/dry-status"; '
                  '"$@" > "$out/real" 2> "$out/refusals"; echo $? > "$out/real-status"; }')
        subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script,
                        "sh", self.directory, BINARY, "*.TXT", "X", "FRONT"], check=True,
                       env=plain_environment(), timeout=60)

        def output(name):
            with open(os.path.join(outputs, name)) as f:
                return f.read()

        self.assertEqual(("1\n", "1\n"), (output("dry-status"), output("real-status")))
        self.assertIn("A.TXT -> XA.TXT  not renamed: read-only file system\n", output("dry"))
        self.assertEqual("tarvine: not renamed: 2 entries: read-only file system\n",
                         output("refusals"))
        self.assertEqual(["A.TXT", "B.TXT"], self.listing())

    @unless_linux("wine runs a program only for the owner of its prefix")
    @unittest.skipUnless(os.geteuid() == 0, "needs root to run as a user without rights")
    def test_a_directory_the_user_cannot_write_or_read_is_predicted_and_explained(self):
        require_tools(self, "setpriv")
        os.chmod(self.directory, 0o755)
        self.make_files("A.TXT")
        dry = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", "--dry-run", cwd=self.directory)
        real = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", cwd=self.directory)
        self.assertEqual((1, 1), (dry.returncode, real.returncode))
        self.assertIn("A.TXT -> XA.TXT  not renamed: permission denied\n", dry.stdout)
        self.assertEqual("tarvine: not renamed: A.TXT -> XA.TXT: permission denied\n",
                         real.stderr)
        self.assertEqual(["A.TXT"], self.listing())

        os.chmod(self.directory, 0o311)  # enter and write, but not read
        for dry_run in ((), ("--dry-run",)):
            unreadable = run_as_nobody(BINARY, "*.TXT", "X", "FRONT", *dry_run,
                                       cwd=self.directory)
            self.assertEqual(6, unreadable.returncode, dry_run)
            self.assertIn("Reading Files:\n", unreadable.stdout, dry_run)
            self.assertEqual("tarvine: cannot read the current directory: Permission denied; "
                             "nothing was renamed\n", unreadable.stderr, dry_run)
        os.chmod(self.directory, 0o700)


if __name__ == "__main__":
    unittest.main()

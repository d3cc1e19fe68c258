# SPDX-License-Identifier: MIT
"""The documentation shows what the program does: README's screens are the
program's own plain output, and each example of README's mode table and of
the manual page does what it says. README also names the test command that
continuous integration runs, and its links lead to files that exist."""

import os
import re
import shlex
import subprocess
import unittest

from tarvine_e2e import DirectoryTestCase, require_tools

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read(path):
    with open(os.path.join(SOURCE_DIR, path), encoding="utf-8") as f:
        return f.read()


def manual_page_blocks():
    """(command, effect lines) of each example block of the manual page that
    shows a command and what it does."""
    source = read("man/tarvine.1").replace("\\(aq", "'").replace("\\-", "-")
    blocks = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE$", source, re.MULTILINE | re.DOTALL):
        command, *effects = block.strip().split("\n")
        if command.startswith("$ ") and effects:
            blocks.append((command.removeprefix("$ "), effects))
    return blocks


def manual_page_examples():
    """(command, [(old, new), ...]) for each example of names becoming others."""
    return [(command, [tuple(line.split("  becomes  ")) for line in effects])
            for command, effects in manual_page_blocks() if "  becomes  " in effects[0]]


# The dry run that README and the manual page show, on the names it lists.
DRY_RUN_COMMAND = ["*.TXT", "X", "front", "--dry-run"]
DRY_RUN_NAMES = ["A.TXT", "B.TXT", "XB.TXT"]


class DocumentationTest(DirectoryTestCase):
    def assertExampleRenames(self, command, before, after):
        directory = self.new_directory()
        self.make_files(*before, directory=directory)
        result = self.run_plain(*shlex.split(command)[1:], directory=directory)
        self.assertEqual(0, result.returncode)
        self.assertEqual(sorted(after), self.listing(directory))

    def test_the_pictures_are_the_program_s_own_output(self):
        text = read("README.md")
        self.make_files("CHAP1.DOC", "CHAP2.DOC", "INDEX.TXT")
        for args in (["*.*", "AN-", "NEW", "3"], ["*.TXT", "X", "SIDEWAYS"]):
            with self.subTest(args=args):
                output = self.run_plain(*args).stdout
                self.assertIn(f"```text\n{output}```\n", text)

    def test_each_mode_example_does_what_the_table_says(self):
        rows = re.findall(r"^\| (FRONT|INSERT|END|NEW) \|.*\| `(tarvine [^`]*)` \| (.*) \|$",
                          read("README.md"), re.MULTILINE)
        self.assertEqual(["FRONT", "INSERT", "END", "NEW"], [mode for mode, _, _ in rows])
        for mode, command, effect in rows:
            with self.subTest(mode):
                before, after = (re.findall(r"`([^`]+)`", side)
                                 for side in re.split(r" becomes? ", effect))
                self.assertExampleRenames(command, before, after)

    def test_the_dry_run_example_is_the_program_s_own_list(self):
        self.make_files(*DRY_RUN_NAMES)
        result = self.run_plain(*DRY_RUN_COMMAND)
        self.assertEqual(1, result.returncode)
        listed = [line for line in result.stdout.split("\n") if " -> " in line]
        listed.append(result.stdout.split("\n")[-2])
        self.assertIn("```text\n" + "\n".join(listed) + "\n```\n", read("README.md"))
        dry_runs = [(command, effects) for command, effects in manual_page_blocks()
                    if command.endswith("--dry-run")]
        self.assertEqual([("tarvine '*.TXT' X front --dry-run", listed)], dry_runs)
        self.assertEqual(DRY_RUN_NAMES, self.listing())

    def test_the_undo_example_takes_back_the_dry_run_example_s_real_run(self):
        self.make_files(*DRY_RUN_NAMES)
        self.assertEqual(1, self.run_plain(*DRY_RUN_COMMAND[:-1]).returncode)
        undo = self.run_plain("--undo")
        self.assertEqual((0, ""), (undo.returncode, undo.stderr))
        self.assertIn(f"```text\n$ tarvine --undo\n{undo.stdout}```\n", read("README.md"))
        self.assertEqual(DRY_RUN_NAMES, self.listing())

    def test_readme_names_the_test_command_and_links_only_to_files_that_exist(self):
        readme = read("README.md")
        self.assertIn("```sh\ncmake --workflow --preset test\n```\n", readme)
        for document in ("README.md", "CONTRIBUTING.md"):
            for target in re.findall(r"\]\(([^)#:]+)(?:#[^)]*)?\)", read(document)):
                with self.subTest(document=document, target=target):
                    self.assertTrue(os.path.isfile(os.path.join(SOURCE_DIR, target)))
        self.assertIn("](CONTRIBUTING.md)", readme)

    def test_the_manual_page_as_shown_ends_no_sentence_in_two_full_stops(self):
        # The closing lines the page quotes end in their own full stop; a
        # macro that adds the sentence's after one doubles it, which shows
        # only in the page as rendered.
        require_tools(self, "man")
        shown = subprocess.run(["man", "-l", os.path.join(SOURCE_DIR, "man/tarvine.1")],
                               capture_output=True, text=True, check=True, timeout=60,
                               env={**os.environ, "MANWIDTH": "80", "MANPAGER": "cat",
                                    "LANG": "C.UTF-8"}).stdout
        # Words as read: without bold overstrikes and hyphenation at line ends.
        text = " ".join(re.sub(r"\u2010\n\s*", "", re.sub(".\b", "", shown)).split())
        for closing_line in ("such as 2 of 3 entries renamed. ",
                             "such as 3 of 3 entries renamed back. "):
            self.assertIn(closing_line, text)
        self.assertEqual([], re.findall(r"\S*\.\.(?!/)\S*", text))

    def test_each_example_of_the_manual_page_does_what_it_says(self):
        examples = manual_page_examples()
        self.assertEqual(4, len(examples))
        for command, renames in examples:
            with self.subTest(command):
                self.assertExampleRenames(command, [old for old, _ in renames],
                                          [new for _, new in renames])


if __name__ == "__main__":
    unittest.main()

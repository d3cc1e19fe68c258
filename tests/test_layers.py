# SPDX-License-Identifier: MIT
"""The source folders are layers: each may include only itself and the
folders below it, so the vocabulary never learns of the platform, nor the
platform of the program it serves."""

import os
import re
import unittest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")

# Each folder and the folders it may include besides itself, lowest first.
# The terminal never learns of the directory's services, nor they of it;
# undo knows nothing of the program, its screens or the command's options.
LOWER = {"base", "terminal", "directory", "platform"}
ALLOWED = {
    "base": set(),
    "terminal": {"base"},
    "directory": {"base"},
    "platform": {"base", "terminal", "directory"},
    # The words for what became of renames, told by a run's report and an undo.
    "reasons": {"base", "directory"},
    "undo": LOWER | {"reasons"},
    "program": LOWER,
    "screens": LOWER | {"program"},
    "files": LOWER | {"program", "screens"},
    "rename": LOWER | {"program", "screens"},
    "core": LOWER | {"program", "screens", "files", "rename"},
    "command": LOWER | {"reasons", "undo", "program", "screens", "files", "rename", "core"},
    # main.cpp, at the top, builds the Linux platform and runs the command.
    ".": {"terminal", "command"},
}
# Test helpers and tests stand outside the stack and may include anything.
TESTING = "testing"

_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def project_includes(path):
    with open(path, encoding="utf-8") as f:
        return _INCLUDE.findall(f.read())


class LayerTest(unittest.TestCase):
    def test_every_folder_is_a_known_layer(self):
        folders = {entry for entry in os.listdir(SOURCE)
                   if os.path.isdir(os.path.join(SOURCE, entry))}
        self.assertEqual(set(ALLOWED) - {"."} | {TESTING}, folders)

    def test_no_include_runs_up_the_stack(self):
        wrong = []
        for directory, _, files in os.walk(SOURCE):
            folder = os.path.relpath(directory, SOURCE).split(os.sep)[0]
            if folder == TESTING:
                continue
            for name in files:
                if name.endswith("_test.cpp") or not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                for included in project_includes(path):
                    target = included.split("/")[0]
                    if target != folder and target not in ALLOWED[folder]:
                        wrong.append(f"{os.path.relpath(path, SOURCE)} includes {included}")
        self.assertEqual([], wrong)


if __name__ == "__main__":
    unittest.main()

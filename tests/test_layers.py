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
    # main, at the top, takes each system's words and runs the command.
    ".": {"base", "terminal", "command"},
}
# Test helpers and tests stand outside the stack and may include anything.
TESTING = "testing"

_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
_SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.MULTILINE)

# Headers of one system's calls, which a portable source reaches through an
# interface of ours instead.
_ONE_SYSTEM_HEADER = re.compile(
    r"(unistd|dirent|fcntl|signal|termios|poll|pwd|grp|pthread|dlfcn|"
    r"windows|io|direct|aclapi|sddl|winioctl)\.h$|^(sys|linux|asm)/")
# The build names, in each folder's call, the sources only one system
# builds: "tarvine_layer(directory base LINUX claim_watch ... WINDOWS ...)".
_BUILD = os.path.join(SOURCE, "..", "CMakeLists.txt")
_FOLDER_CALL = re.compile(r"^tarvine_(?:layer|sources)\((\w+)([^)]*)\)", re.MULTILINE)
# Linux-only headers with no source of their own to name in the build.
LINUX_HEADERS_WITHOUT_SOURCE = {"directory/directory_stream.h"}
# The Windows main, which the build names in the Windows program alone.
WINDOWS_MAIN = "windows_main.cpp"


def project_includes(path):
    with open(path, encoding="utf-8") as f:
        return _INCLUDE.findall(f.read())


def system_includes(path):
    with open(path, encoding="utf-8") as f:
        return _SYSTEM_INCLUDE.findall(f.read())


def one_system_files():
    """The files, as folder/name without extension, that the build names as
    one system's."""
    with open(_BUILD, encoding="utf-8") as f:
        build = f.read()
    names = set()
    for folder, arguments in _FOLDER_CALL.findall(build):
        words = arguments.split()
        for system in ("LINUX", "WINDOWS"):
            if system not in words:
                continue
            listed = words[words.index(system) + 1:]
            for word in listed:
                if word in ("LINUX", "WINDOWS"):
                    break
                names.add(f"{folder}/{word}")
    return names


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
                    # A header beside the file, as main's, is of its folder.
                    target = included.split("/")[0] if "/" in included else folder
                    if target != folder and target not in ALLOWED[folder]:
                        wrong.append(f"{os.path.relpath(path, SOURCE)} includes {included}")
        self.assertEqual([], wrong)

    def test_only_one_systems_files_include_its_headers(self):
        one_system = one_system_files()
        self.assertIn("directory/linux_directory", one_system)
        wrong = []
        for directory, _, files in os.walk(SOURCE):
            for name in files:
                if name.endswith("_test.cpp") or not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, SOURCE).replace(os.sep, "/")
                if (os.path.splitext(relative)[0] in one_system
                        or relative in LINUX_HEADERS_WITHOUT_SOURCE or relative == WINDOWS_MAIN):
                    continue
                wrong += [f"{relative} includes <{header}>"
                          for header in system_includes(path)
                          if _ONE_SYSTEM_HEADER.search(header)]
        self.assertEqual([], wrong)


if __name__ == "__main__":
    unittest.main()

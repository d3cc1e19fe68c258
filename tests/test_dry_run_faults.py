# SPDX-License-Identifier: MIT
"""A dry run, of a run or of --undo, while one of the calls it reads its
facts with fails every time (a preloaded shim, shims/fact_fault.c): each
entry is still listed, as a rename, as one that may be refused because the
program cannot tell, or, for a refusal of permission, as not renamed; the
closing line counts them; and nothing is written, neither in the directory
nor among the undo records, nor even tried (strace)."""

import errno
import hashlib
import os
import pwd
import re
import subprocess
import unittest

from tarvine_e2e import (BINARY, SANITIZER_EXIT, DirectoryTestCase, fingerprint, identities,
                         plain_environment, require_tools, skip_or_fail)

FACT_SHIM = os.environ.get("TARVINE_FACT_FAULT", "")

CALLS = ("statx", "statfs", "faccessat", "lstat", "capget")
ERRNOS = ("EINVAL", "ENOSYS", "ENOTSUP", "EPERM", "EIO")
WORDS = ("*.TXT", "X", "FRONT")
# What the run would do and --undo takes back, in the order each lists it.
RENAMES = [("A.TXT", "XA.TXT"), ("B.TXT", "XB.TXT"), ("DIR.TXT", "XDIR.TXT")]
TAKEN_BACK = [(new, old) for old, new in reversed(RENAMES)]

# Every call that changes a directory, and those that open a file to write.
WRITING_CALLS = ("rename", "renameat", "renameat2", "link", "linkat", "unlink", "unlinkat",
                 "mkdir", "mkdirat", "rmdir", "symlink", "symlinkat", "mknod", "mknodat",
                 "creat")
OPENING_CALLS = ("open", "openat", "openat2")
_TRACED = re.compile(r"\d+\s+(\w+)\((.*)")
_FIRST_PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
_WRITING_FLAGS = re.compile(r"\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")

_ENTRY = re.compile(r"(\S+) -> (\S+)(?:  (.+))?")
_CLOSING = re.compile(r"(\d+) of (\d+) entr(?:y|ies) would be renamed( back)?"
                      r"(?: \((\d+) may be refused\))?; nothing was renamed \(dry run\)\.")
_CANNOT_TELL = re.compile(r"may be refused: cannot tell: \S.*")


def snapshot(directory):
    """What any change to `directory` would change: each entry's identity
    (its content), inode and times, and the directory's times."""
    return identities(directory), fingerprint(directory)


def state_of(folder):
    """Every file under `folder` with its content and times: what keeping or
    marking an undo record would change."""
    found = {}
    for directory, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(directory, name)
            status = os.lstat(path)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = (
                    hashlib.sha256(f.read()).hexdigest(), status.st_mtime_ns, status.st_ctime_ns)
    return found


class DryRunFaultTest(DirectoryTestCase):
    def setUp(self):
        super().setUp()
        if not FACT_SHIM:
            skip_or_fail(self, "TARVINE_FACT_FAULT is not set")

    def fixture(self):
        """A fresh directory of A.TXT, B.TXT and the directory DIR.TXT, and a
        state folder of its own. As root they are another user's, in a
        sticky directory of theirs: only CAP_FOWNER then lets the rename
        through, so the dry run has to read the capabilities too."""
        directory, state = self.new_directory(), self.new_directory()
        self.make_files("A.TXT", "B.TXT", directory=directory)
        os.mkdir(os.path.join(directory, "DIR.TXT"))
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for name in ("A.TXT", "B.TXT", "DIR.TXT"):
                os.chown(os.path.join(directory, name), nobody.pw_uid, nobody.pw_gid)
            os.chown(directory, nobody.pw_uid, nobody.pw_gid)
            os.chmod(directory, 0o1777)
        return directory, state

    def skip_without_capabilities_to_read(self, call):
        if call == "capget" and os.geteuid() != 0:
            self.skipTest("needs root for a sticky directory where the capabilities count")

    def each_case(self, check):
        """`check(call, error, context)` for every call and errno, each a
        subtest of its own."""
        for call in CALLS:
            for error in ERRNOS:
                with self.subTest(call=call, errno=error):
                    self.skip_without_capabilities_to_read(call)
                    check(call, error, f"{call} {error}")

    def fault(self, call, error):
        """The program's environment that makes `call` fail with `error`,
        and the file the shim lists each failed call in."""
        log = os.path.join(self.new_directory(), "failed")
        open(log, "w").close()
        return {"LD_PRELOAD": FACT_SHIM, "TARVINE_FACT_FAULT_CALL": call,
                "TARVINE_FACT_FAULT_ERRNO": error, "TARVINE_FACT_FAULT_LOG": log}, log

    def run_faulted(self, words, directory, state, fault):
        return subprocess.run([BINARY, *words], cwd=directory, capture_output=True, text=True,
                              timeout=60, env=plain_environment({**fault, "XDG_STATE_HOME": state}))

    def run_traced(self, words, directory, state, fault):
        """The run under strace, the shim preloaded into the program alone;
        the run and the calls traced, one per line."""
        trace = os.path.join(self.new_directory(), "trace")
        calls = ",".join(f"?{call}" for call in WRITING_CALLS + OPENING_CALLS)
        variables = [word for name, value in fault.items() for word in ("-E", f"{name}={value}")]
        # LeakSanitizer cannot work under a tracer.
        env = plain_environment({"XDG_STATE_HOME": state,
                                 "ASAN_OPTIONS": f"detect_leaks=0:verify_asan_link_order=0:"
                                                 f"{SANITIZER_EXIT}"})
        result = subprocess.run(["strace", "-f", "-s", "4096", "-o", trace, "-e",
                                 f"trace={calls}", *variables, BINARY, *words], cwd=directory,
                                capture_output=True, text=True, timeout=60, env=env)
        with open(trace) as f:
            traced = f.read().splitlines()
        if not traced:  # a tracer may be forbidden, as in some containers
            skip_or_fail(self, f"strace traced nothing: {result.stderr.strip()}")
        return result, traced

    def assertNothingWrittenTried(self, result, traced, directory, state, context):
        """No call in `traced` changes a directory, and none opens a name in
        the run's directory or the state folder to write."""
        # The trace holds the whole run only if it holds the run's end.
        self.assertIn(f"+++ exited with {result.returncode} +++", traced[-1], context)
        inside = (os.path.realpath(directory), os.path.realpath(state))
        offending = []
        for line in traced:
            match = _TRACED.match(line)
            if not match:
                continue  # an exit, a signal
            call, arguments = match.groups()
            if call in WRITING_CALLS:
                offending.append(line)
            elif call in OPENING_CALLS and (path := _FIRST_PATH.search(arguments)):
                name = path.group(1)
                here = not name.startswith("/") or any(
                    name == folder or name.startswith(folder + "/") for folder in inside)
                if here and _WRITING_FLAGS.search(arguments):
                    offending.append(line)
        self.assertEqual([], offending, context)

    def assertUnchanged(self, directory, before, context):
        """`directory` is as its snapshot `before` found it; the names are
        compared first, so that a rename shows as one."""
        self.assertEqual(sorted(before[0]), sorted(os.listdir(directory)), context)
        self.assertEqual(before, snapshot(directory), context)

    def assertListed(self, result, pairs, error, back, context):
        """The output ends with a line for each of `pairs` in order and the
        dry run's closing line, which counts them; the exit code is 1 when
        an entry is not renamed (as only a refusal of permission may be),
        else 0."""
        lines = result.stdout.split("\n")
        self.assertEqual("", lines.pop(), context)
        closing = _CLOSING.fullmatch(lines.pop()) if lines else None
        self.assertIsNotNone(closing, f"{context}: no closing line; exit code "
                                      f"{result.returncode}, {result.stdout[-300:]!r}, "
                                      f"{result.stderr!r}")
        self.assertEqual(bool(back), closing[3] is not None, context)
        self.assertGreaterEqual(len(lines), len(pairs), context)
        refusal = ("not renamed back: " if back else "not renamed: ") + "permission denied"
        cautioned = not_renamed = 0
        for (old, new), line in zip(pairs, lines[len(lines) - len(pairs):]):
            match = _ENTRY.fullmatch(line)
            self.assertIsNotNone(match, f"{context}: {line!r}")
            self.assertEqual((old, new), match.group(1, 2), context)
            note = match[3]
            if note is None:
                continue
            if _CANNOT_TELL.fullmatch(note):
                cautioned += 1
            elif error == "EPERM" and note == refusal:
                not_renamed += 1
            else:
                self.fail(f"{context}: {line!r}")
        self.assertEqual((len(pairs) - not_renamed, len(pairs), cautioned),
                         (int(closing[1]), int(closing[2]), int(closing[4] or 0)), context)
        self.assertEqual(1 if not_renamed else 0, result.returncode, f"{context}: {result.stderr}")

    def assertUndoListed(self, result, error, context, call):
        """An undo's dry run lists each entry taken back as assertListed
        does; where the current directory's own facts cannot be read
        (statx, statfs), no record can be told for its own, and it ends
        before any, saying why."""
        if call in ("statx", "statfs"):
            self.assertEqual((6, "", "tarvine: cannot undo: cannot read the current directory: "
                                     f"{os.strerror(getattr(errno, error))}\n"),
                             (result.returncode, result.stdout, result.stderr), context)
        else:
            self.assertListed(result, TAKEN_BACK, error, True, context)

    def test_a_dry_run_whose_fact_call_fails_lists_every_entry_and_changes_nothing(self):
        reached = set()

        def check(call, error, context):
            directory, state = self.fixture()
            before = snapshot(directory)
            fault, log = self.fault(call, error)
            result = self.run_faulted((*WORDS, "--dry-run"), directory, state, fault)
            self.assertUnchanged(directory, before, context)
            self.assertEqual({}, state_of(state), f"{context}: a dry run keeps no record")
            self.assertListed(result, RENAMES, error, False, context)
            with open(log) as f:
                if f.read():
                    reached.add(call)

        self.each_case(check)
        # Each call that judges a rename did fail in the program, or its
        # cases test nothing. lstat judges none.
        judging = {"statx", "statfs", "faccessat"} | ({"capget"} if os.geteuid() == 0 else set())
        self.assertEqual(set(), judging - reached, "calls the program never made")

    def test_an_undo_dry_run_whose_fact_call_fails_takes_nothing_back(self):
        def check(call, error, context):
            directory, state = self.fixture()
            real = self.run_faulted(WORDS, directory, state, {})
            self.assertEqual(0, real.returncode, real.stderr)
            renamed, records = snapshot(directory), state_of(state)
            self.assertEqual(["XA.TXT", "XB.TXT", "XDIR.TXT"], sorted(renamed[0]))
            fault, _ = self.fault(call, error)
            result = self.run_faulted(("--undo", "--dry-run"), directory, state, fault)
            self.assertUnchanged(directory, renamed, context)
            self.assertEqual(records, state_of(state), f"{context}: the record changed")
            self.assertUndoListed(result, error, context, call)

        self.each_case(check)

    def test_no_dry_run_whose_fact_call_fails_tries_to_write(self):
        require_tools(self, "strace")

        def check(call, error, context):
            directory, state = self.fixture()
            before = snapshot(directory)
            fault, _ = self.fault(call, error)
            result, traced = self.run_traced((*WORDS, "--dry-run"), directory, state, fault)
            self.assertListed(result, RENAMES, error, False, context)
            self.assertNothingWrittenTried(result, traced, directory, state, context)
            self.assertUnchanged(directory, before, context)
            self.assertEqual({}, state_of(state), context)

            context += " --undo"
            real = self.run_faulted(WORDS, directory, state, {})
            self.assertEqual(0, real.returncode, real.stderr)
            renamed, records = snapshot(directory), state_of(state)
            result, traced = self.run_traced(("--undo", "--dry-run"), directory, state, fault)
            self.assertUndoListed(result, error, context, call)
            self.assertNothingWrittenTried(result, traced, directory, state, context)
            self.assertUnchanged(directory, renamed, context)
            self.assertEqual(records, state_of(state), context)

        self.each_case(check)


if __name__ == "__main__":
    unittest.main()

# SPDX-License-Identifier: MIT
"""A soak against the real file services: thousands of runs of the built
program with random command words on random directories (names of every
case, names it cannot see, directories, links, collisions). After each run
the directory holds exactly what it held, under safe names, and the
directory beside it is unchanged. A dry run of the same command line on a
copy of each directory must predict the real run and change nothing. TARVINE_SOAK_RUNS sets the number of
runs, TARVINE_SOAK_FIRST the number of the first; a run's number picks all
its randomness, so a failing run can be repeated on its own."""

import os
import random
import shutil
import unittest

from tarvine_e2e import (LINKS_ARE_ENTRIES, DirectoryTestCase, fingerprint, identities,
                         run_program, snapshot)

RUNS = int(os.environ.get("TARVINE_SOAK_RUNS", "2000"))
FIRST = int(os.environ.get("TARVINE_SOAK_FIRST", "20261222"))

NAME_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()-@^_`{}~"
TEXT_CHARACTERS = "ABCXYZ019-_~"
HOSTILE_CHARACTERS = "./\\*?: "
MASKS = ["*.*", "*", "*.TXT", "?.*", "A*.*", "*.?", "*.T?T", "??*.*", "../*", "*.*.*", "",
         "A.TXT", "*.DOC"]
MODES = ["FRONT", "INSERT", "END", "NEW", "front", "new", "SIDEWAYS"]
NUMBERS = ["1", "3", "8", "9", "0", "-1", "2.5", "$A", "99999999", "1E3", "x"]


def random_name(rng):
    # Mostly short bases, so that most texts still fit in 8 characters.
    length = rng.randint(1, 4) if rng.random() < 0.8 else rng.randint(5, 8)
    base = "".join(rng.choice(NAME_CHARACTERS) for _ in range(length))
    if rng.random() < 0.7:
        base += "." + rng.choice(["TXT", "txt", "DOC", "".join(
            rng.choice(NAME_CHARACTERS) for _ in range(rng.randint(1, 3)))])
    return base


def unseen_name(rng):
    return rng.choice([".hidden", "long-name.text", "two.dots.x", "with blank", "\u00e9.TXT",
                       "TRAIL.", "x" * rng.randint(9, 253)]) + str(rng.randint(0, 99))


def random_words(rng):
    """Mostly command lines the program takes, with hostile ones among them."""
    characters = TEXT_CHARACTERS + (HOSTILE_CHARACTERS if rng.random() < 0.2 else "")
    text = "".join(rng.choice(characters) for _ in range(rng.choice([1, 1, 2, 3, 4, 9])))
    mode = rng.choice(MODES[:4] * 3 + MODES[4:])
    number = str(rng.randint(0, 9)) if rng.random() < 0.7 else rng.choice(NUMBERS)
    words = [rng.choice(MASKS) or random_name(rng), text, mode, number]
    return words if rng.random() < 0.9 else words[:rng.randint(0, 3)]


class SoakTest(DirectoryTestCase):
    def fill(self, rng, work):
        """Entries whose every content differs, so each can be followed."""
        for serial in range(rng.randint(0, 30)):
            name = random_name(rng) if rng.random() < 0.8 else unseen_name(rng)
            if rng.random() < 0.3:  # the same name in another case
                name = name.swapcase()
            path = os.path.join(work, name)
            if os.path.lexists(path):
                continue
            kind = rng.random()
            if kind < 0.1:
                os.mkdir(path)
                self.make_files("MARK", content=str(serial), directory=path)
            elif kind < 0.2 and LINKS_ARE_ENTRIES:
                outside_again = "../outside" + "/." * serial  # each link's target differs
                os.symlink(rng.choice([outside_again, outside_again + "/KEEP.TXT",
                                       f"GONE{serial}"]), path)
            else:
                with open(path, "w") as f:
                    f.write(str(serial))

    def test_random_runs_lose_and_replace_nothing(self):
        root = self.new_directory()
        work, dry, outside = (os.path.join(root, name) for name in ("work", "dry", "outside"))
        os.mkdir(outside)
        self.make_files("KEEP.TXT", "A.TXT", directory=outside)
        around = snapshot(outside)
        for run in range(RUNS):
            rng = random.Random(FIRST + run)
            for directory in (work, dry):
                shutil.rmtree(directory, ignore_errors=True)
            os.mkdir(work)
            self.fill(rng, work)
            shutil.copytree(work, dry, symlinks=True)
            words = random_words(rng)
            before, untouched = identities(work), fingerprint(dry)

            def run_in(directory, *options):
                return run_program([*words, *options], directory, errors="replace")

            predicted, result = run_in(dry, "--dry-run"), run_in(work)
            context = f"run {FIRST + run}: {words}"
            self.assertIn(result.returncode, range(5), context)
            after = identities(work)
            self.assertRenamedSafely(before, after, context)
            self.assertEqual(untouched, fingerprint(dry), context)
            self.assertDryRunPredicts(predicted, result, before, after, context)
            self.assertEqual(["dry", "outside", "work"], sorted(os.listdir(root)), context)
            self.assertEqual(around, snapshot(outside), context)


if __name__ == "__main__":
    unittest.main()

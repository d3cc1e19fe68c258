# SPDX-License-Identifier: MIT
"""Runs one module of end-to-end tests for ctest, which tells a skipped test
from a passed one only by its exit status: 0 when every test that applies
passed, 77 when none failed but some were skipped (each named with its
reason), 1 otherwise. A test that does not apply to the system the suite
runs against (its reason begins with NOT_APPLICABLE) is named too, but is
no skip: nothing that should have run is missing."""

import sys
import unittest

SKIPPED = 77
NOT_APPLICABLE = "not on Windows: "


def main(module):
    suite = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    skipped = [(test, reason) for test, reason in result.skipped
                if not reason.startswith(NOT_APPLICABLE)]
    for test, reason in result.skipped:
        print(f"{'skipped' if (test, reason) in skipped else 'does not apply'}: {test.id()}: "
              f"{reason}")
    if not result.wasSuccessful() or result.testsRun == 0:
        return 1
    return SKIPPED if skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

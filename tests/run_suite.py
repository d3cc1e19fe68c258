# SPDX-License-Identifier: MIT
"""Runs one module of end-to-end tests for ctest, which tells a skipped test
from a passed one only by its exit status: 0 when every test passed, 77
when none failed but some were skipped (each named with its reason), 1
otherwise."""

import sys
import unittest

SKIPPED = 77


def main(module):
    suite = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    for test, reason in result.skipped:
        print(f"skipped: {test.id()}: {reason}")
    if not result.wasSuccessful() or result.testsRun == 0:
        return 1
    return SKIPPED if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

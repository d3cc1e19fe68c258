# SPDX-License-Identifier: MIT
"""The wine prefix a test process runs the Windows program in: its own,
made at its first use and taken down with the process, so that what one
suite's runs leave in it (the user's folders, the registry) never meets
another's. Its server is kept up between runs, so each program starts in
a wine already running."""

import atexit
import os
import shutil
import subprocess
import tempfile

_prefix = None
_SETTINGS = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree=;mshtml="}


def wine_variables():
    """The variables that run a Windows program in this process's prefix,
    without the offer to install the .NET and HTML runtimes, which the
    program does not use."""
    global _prefix
    if _prefix is None:
        _prefix = tempfile.mkdtemp(prefix="tarvine-wine-")
        atexit.register(_take_down, _prefix)
        for command in (["wineserver", "--persistent=30"], ["wineboot", "--init"]):
            subprocess.run(command, env=wine_environment(os.environ), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True,
                           timeout=300)
    return {"WINEPREFIX": _prefix, **_SETTINGS}


def wine_environment(env):
    """`env` with the variables of wine_variables, and without a display: a
    console program needs no window."""
    wine = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    wine.update(wine_variables())
    return wine


def _take_down(prefix):
    subprocess.run(["wineserver", "--kill"], env=wine_environment(os.environ),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    shutil.rmtree(prefix, ignore_errors=True)


def without_wines_lines(stderr):
    """Standard error, text or bytes, without the lines wine writes of its
    own (such as that it cannot read the volume serial of the root folder's
    drive)."""
    newline, mark = (b"\n", b"wine: ") if isinstance(stderr, bytes) else ("\n", "wine: ")
    return newline.join(line for line in stderr.split(newline) if not line.startswith(mark))

#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own.

The source folders stand in layers, from the bottom up; a file may include
headers of its own layer and of those below, never of one above. ftp/, sftp/
and webdav/ stand side by side on net/: none includes another; git/ stands
beside them and uses sftp/ alone. The command
line (tools/cli/) stands on the core alone. A quoted include is read as the
compiler reads it: beside the including file first, then from the source
root; one that climbs out of its folder with "../" is refused, as it would
find a header the target was not given.

Usage: check-includes.py SOURCE_ROOT      checks the tree, lists what is wrong
       check-includes.py --self-test      checks a small tree of planted faults
"""

import os
import re
import sys
import tempfile

# Layer of each folder, by the longest folder that holds the file.
LAYERS = [
    ("platform", 0),
    ("app", 1),  # settings, helpers and the string table: the core's own helpers
    ("net", 2),
    ("document", 3),
    ("ftp", 4),
    ("sftp", 4),
    ("webdav", 4),
    ("git", 4),  # on sftp/'s sessions and net/'s HTTP
    ("publish", 5),
    ("tools/cli", 6),  # the command line: the core and nothing else
    ("desktop", 7),
    ("app/ui", 8),
    ("document/ui", 9),
    ("publish/ui", 10),
    ("window", 11),
    ("program", 12),
]
# The highest layer of the core: no core file includes anything above it.
CORE_TOP = 5
# Side by side in one layer, and still apart.
APART = {("ftp", "sftp"), ("sftp", "ftp"), ("ftp", "webdav"), ("webdav", "ftp"), ("sftp", "webdav"),
         ("webdav", "sftp"), ("ftp", "git"), ("git", "ftp"), ("webdav", "git"), ("git", "webdav")}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The layer folder holding `path` (a path from the root), or None."""
    best = None
    for folder, _ in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def rank(folder):
    return dict(LAYERS)[folder]


def resolve(root, including, name):
    """The path from the root a quoted include finds, or None for a header
    outside the tree (a generated form, a library's)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, name)):
        return os.path.normpath(name)
    return None


def check(root):
    faults = []
    for folder, _ in LAYERS:
        top = os.path.join(root, folder)
        for here, dirs, files in os.walk(top):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(here, file), root)
                own = folder_of(path)
                if own != folder:
                    continue  # a deeper layer's file, checked there
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        name = m.group(1)
                        where = f"{path}:{number}: includes \"{name}\""
                        if ".." in name.split("/"):
                            faults.append(f"{where}, which climbs out of its folder")
                            continue
                        target = resolve(root, path, name)
                        if target is None:
                            continue
                        theirs = folder_of(target)
                        if theirs == own:
                            continue
                        if theirs is None:
                            faults.append(f"{where}, which lies in no layer")
                        elif (own, theirs) in APART:
                            faults.append(f"{where}: {own}/ and {theirs}/ stand apart")
                        elif own == "tools/cli" and rank(theirs) > CORE_TOP:
                            faults.append(f"{where}: the command line uses the core only, and {theirs}/ is not core")
                        elif rank(theirs) > rank(own):
                            faults.append(f"{where}: {theirs}/ stands above {own}/")
    return faults


def self_test():
    planted = {
        "platform/Low.h": '#include "window/High.h"\n',         # up
        "net/Socket.h": '#include "platform/Low.h"\n',           # down: fine
        "sftp/Session.h": '#include "ftp/Engine.h"\n',           # sideways
        "ftp/Engine.h": '#include "../window/High.h"\n',         # climbs out
        "publish/Run.cpp": '#include "ui/Dialog.h"\n',           # up, found beside it
        "publish/ui/Dialog.h": '#include "publish/Run.h"\n',     # down: fine
        "publish/Run.h": "",
        "tools/cli/Main.cpp": '#include "desktop/Box.h"\n',      # past the core
        "desktop/Box.h": '#include "ui_box.h"\n',                # generated: not ours
        "window/High.h": '#include "program/Main.h"\n',          # up
        "program/Main.h": '#include "window/High.h"\n',          # down: fine
    }
    want = [
        ('ftp/Engine.h:1', "climbs out"),
        ('platform/Low.h:1', "window/ stands above platform/"),
        ('publish/Run.cpp:1', "publish/ui/ stands above publish/"),
        ('sftp/Session.h:1', "sftp/ and ftp/ stand apart"),
        ('tools/cli/Main.cpp:1', "desktop/ is not core"),
        ('window/High.h:1', "program/ stands above window/"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for path, text in planted.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        faults = sorted(check(root))
    ok = len(faults) == len(want) and all(f.startswith(w[0]) and w[1] in f for f, w in zip(faults, want))
    if not ok:
        print("the check did not find exactly the planted faults; it found:")
        for f in faults:
            print("  " + f)
        return 1
    print(f"the check found the {len(want)} planted faults and nothing else")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print("usage: check-includes.py SOURCE_ROOT | --self-test", file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) run against the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that every #include of the project's C and C++ sources names its
header by the header's own name, so that what a layer sees is decided by the
libraries it links and nothing else.

A quoted include is looked up first in the folder of the file that includes
it, and a path is taken as written from every folder of the include path, so
the compiler finds "../linewriter/line_writer.h" from src/core whatever
src/core's library may see. This check refuses, in src/ and in the folders
that build against it (tests/, bench/, tools/, fuzz/):
  - an include whose path climbs out of a folder (a ".." in it),
  - an include by an absolute path,
  - an include that names a header by its folder under src/
    ("lookup/lookup_args.h"), which a library with src/ on its include path
    would otherwise reach.
Each refused include is reported as FILE:LINE: the include and the problem.

Usage: scripts/check-includes.py [source-root]   (default: this script's clone)
Exit status 0 when every include is by name, 1 when some are not, 2 when the
source root has no src/ folder.
"""

import os
import re
import sys

FOLDERS = ("src", "tests", "bench", "tools", "fuzz")
SKIPPED = ("fuzz/corpus",)
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp")
INCLUDE = re.compile(rb'^\s*#\s*include\s*(["<])([^">]*)[">]')
HOW_TO_FIX = ("include the header by its name alone, from a library this one links "
              "(each folder's CMakeLists.txt says what its layer may see)")


def source_files(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for here, dirs, files in os.walk(top):
            relative_here = os.path.relpath(here, root).replace(os.sep, "/")
            dirs[:] = sorted(d for d in dirs if relative_here + "/" + d not in SKIPPED)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield relative_here + "/" + name


def problem_of(root, path):
    """Why an include path reaches past the fence, or None."""
    parts = path.replace("\\", "/").split("/")
    if path.startswith(("/", "\\")) or re.match(r"^[A-Za-z]:", path):
        return "names an absolute path"
    if ".." in parts:
        return "climbs out of its folder"
    if len(parts) > 1 and os.path.isfile(os.path.join(root, "src", *parts)):
        return "reaches into the folder src/" + "/".join(parts[:-1])
    return None


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 2 or not os.path.isdir(os.path.join(root, "src")):
        print("usage: scripts/check-includes.py [source-root]   (a folder with src/ in it)", file=sys.stderr)
        return 2
    refused = 0
    checked = 0
    for relative in source_files(root):
        checked += 1
        with open(os.path.join(root, relative), "rb") as handle:
            for number, line in enumerate(handle, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                path = match.group(2).decode("latin-1")
                problem = problem_of(root, path)
                if problem is None:
                    continue
                opening = match.group(1).decode()
                closing = '"' if opening == '"' else ">"
                print("%s:%d: #include %s%s%s %s; %s" % (relative, number, opening, path, closing, problem,
                                                        HOW_TO_FIX))
                refused += 1
    if refused:
        print("check-includes: %d of the includes in %d files reach past their layer" % (refused, checked))
        return 1
    print("check-includes: %d files, every include by its header's name" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

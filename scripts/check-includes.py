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
  - an include that names a file by a folder of src/ ("lookup/lookup_args.h",
    "window/Vellarin.h", "msw/native_access.cpp"), which a library with that
    folder's parent on its include path would otherwise reach.
And in src/, outside the folders named for a platform (gtk, msw, plain,
posix, windows), it refuses a preprocessor test of a platform ("#ifdef
__WXMSW__", "#if defined(_WIN32)"): what differs by platform lives in those
folders, behind one header, and the build picks the folder.
Each refusal is reported as FILE:LINE: the line and the problem.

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
PLATFORM_FOLDERS = ("gtk", "msw", "plain", "posix", "windows")
PLATFORM_MACROS = ("_WIN32", "_WIN64", "__WXMSW__", "__WXGTK__", "__WXGTK3__", "__WXOSX__", "__WXMAC__",
                   "__WXQT__", "__WXX11__", "__linux__", "__APPLE__", "__unix__", "_POSIX_VERSION")
CONDITION = re.compile(rb'^\s*#\s*(?:if|ifdef|ifndef|elif)\b(.*)$')
PLATFORM_FIX = ("put what differs in a file of its own in the platform's folder, behind one header, "
                "and let the build pick it")


def source_files(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for here, dirs, files in os.walk(top):
            relative_here = os.path.relpath(here, root).replace(os.sep, "/")
            dirs[:] = sorted(d for d in dirs if relative_here + "/" + d not in SKIPPED)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield relative_here + "/" + name


def src_folders(root):
    """src/ and every folder under it, as paths relative to the root."""
    for here, dirs, _ in os.walk(os.path.join(root, "src")):
        dirs.sort()
        yield os.path.relpath(here, root).replace(os.sep, "/")


def problem_of(root, folders, path):
    """Why an include path reaches past the fence, or None."""
    parts = path.replace("\\", "/").split("/")
    if path.startswith(("/", "\\")) or re.match(r"^[A-Za-z]:", path):
        return "names an absolute path"
    if ".." in parts:
        return "climbs out of its folder"
    if len(parts) > 1:
        for folder in folders:
            if os.path.isfile(os.path.join(root, folder, *parts)):
                return "reaches into the folder " + "/".join([folder] + parts[:-1])
    return None


def tests_platform(condition):
    """The platform macro a preprocessor condition tests, or None."""
    for macro in PLATFORM_MACROS:
        if re.search(rb"\b" + re.escape(macro.encode()) + rb"\b", condition):
            return macro
    return None


def in_platform_folder(relative):
    return any(part in PLATFORM_FOLDERS for part in relative.split("/")[:-1])


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 2 or not os.path.isdir(os.path.join(root, "src")):
        print("usage: scripts/check-includes.py [source-root]   (a folder with src/ in it)", file=sys.stderr)
        return 2
    refused = 0
    checked = 0
    folders = list(src_folders(root))
    for relative in source_files(root):
        checked += 1
        platform_free = relative.startswith("src/") and not in_platform_folder(relative)
        with open(os.path.join(root, relative), "rb") as handle:
            for number, line in enumerate(handle, start=1):
                condition = CONDITION.match(line) if platform_free else None
                macro = tests_platform(condition.group(1)) if condition else None
                if macro is not None:
                    print("%s:%d: %s tests the platform (%s); %s" % (relative, number, line.decode("latin-1").strip(),
                                                                     macro, PLATFORM_FIX))
                    refused += 1
                    continue
                match = INCLUDE.match(line)
                if not match:
                    continue
                path = match.group(2).decode("latin-1")
                problem = problem_of(root, folders, path)
                if problem is None:
                    continue
                opening = match.group(1).decode()
                closing = '"' if opening == '"' else ">"
                print("%s:%d: #include %s%s%s %s; %s" % (relative, number, opening, path, closing, problem,
                                                        HOW_TO_FIX))
                refused += 1
    if refused:
        print("check-includes: %d lines in %d files reach past their layer" % (refused, checked))
        return 1
    print("check-includes: %d files, every include by its header's name" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

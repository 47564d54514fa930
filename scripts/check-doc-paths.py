#!/usr/bin/env python3
"""Checks that every repository path the documents name is there, so that a
file moved or renamed cannot leave a document pointing at nothing.

The documents: README.md, CONTRIBUTING.md, docs/*.md and the manual pages
(docs/vellarin.1, docs/vellarin-lookup.1.in). What counts as a repository
path:
  - a word that starts with a folder of the repository's top and a slash
    (src/lookup/lookup_args.cpp, tests/wine/, docs/*.png), wherever it
    stands: in prose, in `code`, in a code block, in a table. A word that
    continues a longer path (/usr/share/..., ~/.cache/..., build/... or any
    other folder the top's .gitignore leaves out) is not one, and neither is
    a word under a top folder the tree does not have;
  - the target of a Markdown link, [text](target), relative to the
    document's folder, and its #anchor when it leads to a Markdown file's
    heading;
  - a `name_test`, `name_bench` or `name_fuzzer` in backticks: the test,
    benchmark or fuzzer program of that name.
A path is there when it exists, when its wildcards match something, or when
it names the program or file built from a source of that name
(tests/core/match_test from match_test.cpp, docs/vellarin-lookup.1 from
vellarin-lookup.1.in). A program is there when tests/, bench/ or fuzz/ holds
a source of its name.

Each path that is not is reported as DOCUMENT:LINE: the path and the
problem.

Usage: scripts/check-doc-paths.py [source-root]   (default: this script's clone)
Exit status 0 when every path is there, 1 when some are not (or none is
named at all), 2 when a document is missing.
"""

import fnmatch
import glob
import os
import re
import sys

# The files a path names may be built from, by adding one of these.
SOURCE_SUFFIXES = (".cpp", ".c", ".sh", ".py", ".in")
# Where the test, benchmark and fuzzer programs' sources are.
PROGRAM_FOLDERS = ("tests", "bench", "fuzz")
PROGRAM = re.compile(r"^[a-z0-9_]+_(test|bench|fuzzer)$")

CODE_SPAN = re.compile(r"`([^`]+)`")
# [text](target) and ![alt](target), an optional "title" after the target.
LINK = re.compile(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
URL_SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
# What a path's words are made of; anything else ends the path.
PATH_CHARS = r"[\w.*?+/-]"


def markdown_documents(root):
    return ["README.md", "CONTRIBUTING.md"] + sorted(
        os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))


MANUAL_PAGES = ["docs/vellarin.1", "docs/vellarin-lookup.1.in"]


def top_entries(root):
    """The top folder's entries that are part of the repository: all but .git
    and what the top .gitignore's anchored patterns (/build*/) leave out."""
    ignored = []
    try:
        with open(os.path.join(root, ".gitignore"), encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("/"):
                    ignored.append(line.strip("/"))
    except OSError:
        pass
    folders, files = set(), set()
    for name in os.listdir(root):
        if name == ".git" or any(fnmatch.fnmatchcase(name, pattern) for pattern in ignored):
            continue
        (folders if os.path.isdir(os.path.join(root, name)) else files).add(name)
    return folders, files


def path_pattern(folders):
    names = "|".join(re.escape(n) for n in sorted(folders, key=len, reverse=True))
    # Not inside a longer word or path: /usr/share/docs/..., build/tests/...
    return re.compile(r"(?<![\w.~$%/\\-])((?:" + names + r")/" + PATH_CHARS + r"*)")


def is_there(root, path):
    """Whether path (relative to root) exists, matches, or is made from a
    source of its name."""
    full = os.path.join(root, path)
    if any(c in path for c in "*?"):
        return bool(glob.glob(full))
    if os.path.exists(full):
        return True
    return not path.endswith("/") and any(os.path.isfile(full + s) for s in SOURCE_SUFFIXES)


def program_sources(root):
    names = set()
    for folder in PROGRAM_FOLDERS:
        for dirpath, _, filenames in os.walk(os.path.join(root, folder)):
            for name in filenames:
                stem, suffix = os.path.splitext(name)
                if suffix in SOURCE_SUFFIXES:
                    names.add(stem)
    return names


def slug(heading):
    """The anchor a Markdown heading gets: lower case, only letters, digits,
    blanks, hyphens and underscores kept, each blank a hyphen."""
    text = re.sub(r"[`*_]{1,2}([^`*_]+)[`*_]{1,2}", r"\1", heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    return re.sub(r"[^\w\- ]", "", text.strip().lower()).replace(" ", "-")


def anchors(path, cache={}):
    """The anchors of a Markdown file's headings (a repeated one numbered as
    renderers number it: name, name-1, ...)."""
    if path not in cache:
        made, seen, fenced = set(), {}, False
        with open(path, encoding="utf-8") as f:
            for line in f:
                if FENCE.match(line):
                    fenced = not fenced
                    continue
                heading = None if fenced else HEADING.match(line)
                if heading:
                    base = slug(heading.group(2))
                    count = seen.get(base, 0)
                    seen[base] = count + 1
                    made.add(base if count == 0 else "%s-%d" % (base, count))
        cache[path] = made
    return cache[path]


def roff_text(line):
    """A manual page's line with roff's escapes that can stand inside a path
    undone: \\- is a hyphen, \\& nothing, \\fB and the like fonts."""
    line = line.replace("\\-", "-").replace("\\&", "")
    return re.sub(r"\\f[BIRP]|\\f\(..", "", line)


def check_link(root, document, target):
    """The problem with a link's target, or None."""
    if URL_SCHEME.match(target):
        return None
    path, _, anchor = target.partition("#")
    base = os.path.dirname(os.path.join(root, document))
    full = os.path.normpath(os.path.join(base, path)) if path else os.path.join(root, document)
    if not os.path.exists(full):
        return "no such file or folder"
    if not os.path.realpath(full).startswith(os.path.realpath(root) + os.sep):
        return "outside the repository"
    if anchor and full.endswith(".md") and anchor not in anchors(full):
        return "no heading of %s makes the anchor #%s" % (os.path.relpath(full, root), anchor)
    return None


def check_document(root, document, folders, programs, report):
    """Reports each path of the document that is not there; returns how many
    paths it names."""
    pattern = path_pattern(folders)
    markdown = document.endswith(".md")
    named = 0
    with open(os.path.join(root, document), encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        text = line if markdown else roff_text(line)
        for match in pattern.finditer(text):
            path = match.group(1).rstrip(".,:;")
            named += 1
            if not is_there(root, path):
                report(document, number, path, "no such file or folder, nor a source of that name")
        if not markdown:
            continue
        for match in LINK.finditer(line):
            named += 1
            problem = check_link(root, document, match.group(1))
            if problem:
                report(document, number, match.group(1), problem)
        for match in CODE_SPAN.finditer(line):
            word = match.group(1).strip()
            if PROGRAM.match(word):
                named += 1
                if word not in programs:
                    report(document, number, word, "no test, benchmark or fuzzer source of that name in "
                           + ", ".join(f + "/" for f in PROGRAM_FOLDERS))
            elif word.endswith(".md") and " " not in word and "/" not in word and word not in folders:
                # A Markdown file by its name alone: beside the document or at the top.
                named += 1
                beside = os.path.join(os.path.dirname(os.path.join(root, document)), word)
                if not os.path.exists(beside) and not os.path.exists(os.path.join(root, word)):
                    report(document, number, word, "no such document beside it or at the top")
    return named


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    documents = markdown_documents(root) + MANUAL_PAGES
    missing = [d for d in documents if not os.path.isfile(os.path.join(root, d))]
    if missing:
        for d in missing:
            print("%s: the document is missing" % d)
        return 2
    folders, _ = top_entries(root)
    programs = program_sources(root)
    problems = []

    reported = set()

    def report(document, number, path, problem):
        # A link's target that is also a path of the top is reported once.
        if (document, number, path) not in reported:
            reported.add((document, number, path))
            problems.append("%s:%d: %s: %s" % (document, number, path, problem))

    named = sum(check_document(root, d, folders, programs, report) for d in documents)
    for p in problems:
        print(p)
    if named == 0:
        print("no repository path found in %d documents: the documents or this check are wrong" % len(documents))
        return 1
    if problems:
        print("%d of the %d paths named in %d documents are not in the repository" %
              (len(problems), named, len(documents)))
        return 1
    print("every one of the %d paths named in %d documents is there" % (named, len(documents)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""What scripts/check-doc-paths.py takes for a repository path, on a small
tree of its own: each line of the documents below is a case, either a path
that is there (or no repository path at all) or one the check must report.

Usage: doc_paths_rules_test.py <check-doc-paths.py>
Exits 0 when the check reports exactly the lines it should.
"""

import os
import subprocess
import sys
import tempfile

# The tree's files besides the documents.
FILES = [
    "src/core/a.cpp",
    "src/core/a-b.cpp",
    "tests/core/match_test.cpp",
    "tests/window/start_close_test.sh",
    "docs/page.1.in",
    "tools/gen.py",
    "build/tests/built_only_test",  # a build tree the .gitignore leaves out
]
GITIGNORE = "/build*/\n*.swp\n"

# (document, line, reported): the lines of each document, in order, and
# whether the check must report the line. A reported line names one path.
CASES = [
    ("docs/guide.md", "# A heading", None),
    ("docs/guide.md", "## Rules", None),
    ("docs/guide.md", "The file `src/core/a.cpp` is there.", None),
    ("docs/guide.md", "So is the folder src/core/ in prose, and src/core/a.cpp:12 with a line.", None),
    ("docs/guide.md", "A program made from its source: tests/core/match_test, `match_test`.", None),
    ("docs/guide.md", "A script's test by its name: `start_close_test`.", None),
    ("docs/guide.md", "A page made from its template: docs/page.1.", None),
    ("docs/guide.md", "Wildcards that match: `src/core/*.cpp`, docs/*.md.", None),
    ("docs/guide.md", "Links: [top](../README.md), [here](#a-heading), [rules](guide.md#rules).", None),
    ("docs/guide.md", "A link out: [site](https://example.org/src/gone.cpp).", None),
    ("docs/guide.md", "Not the repository's: /usr/share/docs/x, ~/.cache/src/y, build/tests/z, out/src/w.", None),
    ("docs/guide.md", "Nor a word that a longer one holds: metadata/x, build-tools/y, C:\\src\\z.", None),
    ("docs/guide.md", "    python3 tools/gen.py --check src/core/a.cpp", None),
    ("docs/guide.md", "A command without paths: `cmake -S . -B build`.", None),
    ("docs/guide.md", "A placeholder ends the path: `tests/<area>/`.", None),
    ("docs/guide.md", "A file that moved: `src/core/b.cpp`.", "src/core/b.cpp"),
    ("docs/guide.md", "One in prose, in a table: | tests/stress_test.cpp under Xvfb |", "tests/stress_test.cpp"),
    ("docs/guide.md", "In a code block:", None),
    ("docs/guide.md", "    tools/old_gen.py --check", "tools/old_gen.py"),
    ("docs/guide.md", "Wildcards that match nothing: src/core/*.h.", "src/core/*.h"),
    ("docs/guide.md", "A program without a source: `gone_test`.", "gone_test"),
    ("docs/guide.md", "A program only a build tree has: `built_only_test`.", "built_only_test"),
    ("docs/guide.md", "A link to nothing: [gone](gone.md).", "gone.md"),
    ("docs/guide.md", "An anchor no heading makes: [x](#no-such-heading).", "#no-such-heading"),
    ("docs/guide.md", "Another document's: [x](../README.md#nope).", "../README.md#nope"),
    ("docs/guide.md", "A document by its name alone: `missing.md`.", "missing.md"),
    ("README.md", "# Top", None),
    ("README.md", "![A picture](docs/page.1.in) and [the guide](docs/guide.md#rules).", None),
    ("README.md", "[A folder that moved](tests/windows/).", "tests/windows/"),
    ("CONTRIBUTING.md", "Nothing here but words.", None),
    ("docs/vellarin.1", ".TH X 1", None),
    ("docs/vellarin.1", "Read from src/core/a\\-b.cpp, roff's hyphen undone.", None),
    ("docs/vellarin.1", ".I /usr/share/bash\\-completion/completions/src/x", None),
    ("docs/vellarin.1", "Built from tools/streets.tsv.", "tools/streets.tsv"),
    ("docs/vellarin-lookup.1.in", "@OPTIONS@", None),
]


def main(argv):
    check = argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for path in FILES:
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            open(os.path.join(root, path), "w").close()
        with open(os.path.join(root, ".gitignore"), "w") as f:
            f.write(GITIGNORE)
        expected = set()
        lines = {}
        for document, line, reported in CASES:
            lines.setdefault(document, []).append(line)
            if reported:
                expected.add("%s:%d: %s" % (document, len(lines[document]), reported))
        for document, text in lines.items():
            with open(os.path.join(root, document), "w", encoding="utf-8") as f:
                f.write("\n".join(text) + "\n")

        ran = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        reports = [line for line in ran.stdout.splitlines() if not line.endswith("not in the repository")]
        got = {line.rsplit(": ", 1)[0] for line in reports}
        for missed in sorted(expected - got):
            failures.append("not reported: " + missed)
        for extra in sorted(got - expected):
            failures.append("reported, though not a wrong path: " + extra)
        if ran.returncode != 1:
            failures.append("exit status %d, not 1" % ran.returncode)

        # With the wrong paths mended, the same tree passes.
        for document, text in lines.items():
            kept = [line for line in text
                    if not any(c[0] == document and c[1] == line and c[2] for c in CASES)]
            with open(os.path.join(root, document), "w", encoding="utf-8") as f:
                f.write("\n".join(kept) + "\n")
        clean = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        if clean.returncode != 0:
            failures.append("the mended tree fails (%d): %s" % (clean.returncode, clean.stdout))

        # A document that is not there is named.
        os.remove(os.path.join(root, "CONTRIBUTING.md"))
        gone = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        if gone.returncode != 2 or "CONTRIBUTING.md: the document is missing" not in gone.stdout:
            failures.append("a missing document: status %d, %r" % (gone.returncode, gone.stdout))

    if failures:
        print(ran.stdout)
        for f in failures:
            print("FAIL  " + f)
        return 1
    print("ok    %d cases, %d of them reported" % (len(CASES), len(expected)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""The address reader's table of words, src/data/address_words.cpp, read
for the scripts that write from it: the test lines' generator and the
handbook's list of words. Standard library only."""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ADDRESS_WORDS = os.path.join(ROOT, "src", "data", "address_words.cpp")

WORD_ROW = re.compile(r'^\s*\{"((?:[^"\\]|\\x[0-9A-Fa-f]{2})*)", K::(\w+), "([^"]*)"\},\s*$')


def read_address_words(path=ADDRESS_WORDS, program="address_words.py"):
    """The table's rows, (text, kind, means), in table order; a row this
    cannot read ends the program with its file and line."""
    rows = []
    try:
        with open(path, encoding="ascii") as handle:
            for number, line in enumerate(handle, 1):
                if not line.lstrip().startswith('{"'):
                    continue
                m = WORD_ROW.match(line)
                if not m:
                    sys.exit("%s: %s:%d: a word row this script cannot read: %s"
                             % (program, path, number, line.strip()))
                text = re.sub(r"\\x([0-9A-Fa-f]{2})",
                              lambda h: bytes([int(h.group(1), 16)]).decode("cp1252"), m.group(1))
                rows.append((text, m.group(2), m.group(3)))
    except (OSError, UnicodeDecodeError) as error:
        sys.exit("%s: cannot read %s: %s" % (program, path, getattr(error, "strerror", None) or error))
    if not rows:
        sys.exit("%s: %s holds no words" % (program, path))
    return rows


# ---- The handbook's list of the words ---------------------------------------------

KIND_NAMES = [
    ("direction", "Directions"),
    ("type", "Street types the type table lacks"),
    ("type_before", "Types written before the name (French)"),
    ("name_form", "Words of a name the index writes otherwise"),
    ("ordinal", "Ordinals spelled out"),
    ("joined_prefix", "Prefixes joined to the next word"),
    ("unit", "Unit words (before the unit)"),
    ("unit_alone", "Units with no number"),
    ("floor", "Floors"),
    ("province", "The province"),
    ("country", "The country"),
    ("region", "Regions"),
    ("post_box", "Post office boxes"),
    ("station", "Postal stations"),
    ("rural_route", "Rural routes"),
    ("crossing", "Words that join two crossing streets"),
    ("crossing_lead", "Words that open a crossing"),
    ("crossing_range", "A street between two others"),
]
BEGIN = "<!-- The words below are written by tools/address_words.py from src/data/address_words.cpp. -->"
END = "<!-- End of the words. -->"


def words_section(rows):
    known = {kind for kind, _ in KIND_NAMES}
    for text, kind, _ in rows:
        if kind not in known:
            sys.exit("address_words.py: the kind %s of '%s' has no heading here" % (kind, text))
    lines = [BEGIN, "", "| Kind | Words |", "|---|---|"]
    for kind, heading in KIND_NAMES:
        words = []
        for text, row_kind, means in rows:
            if row_kind == kind:
                shown = "`%s`" % text.replace("|", "\\|")
                words.append(shown + (" (%s)" % means if means else ""))
        if words:
            lines.append("| %s | %s |" % (heading, ", ".join(words)))
    lines += ["", END]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv[1:] if a != "--check"]
    doc = paths[0] if paths else os.path.join(ROOT, "docs", "addresses.md")
    try:
        with open(doc, encoding="utf-8") as handle:
            text = handle.read()
    except OSError as error:
        sys.exit("address_words.py: cannot read %s: %s" % (doc, error.strerror))
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        sys.exit("address_words.py: %s has no section between '%s' and '%s'" % (doc, BEGIN, END))
    written = text[:begin] + words_section(read_address_words()) + text[end + len(END):]
    if check:
        if written != text:
            line = text.count("\n", 0, begin) + 1
            sys.exit("address_words.py: %s:%d: the list of words is not the table's; run python3 "
                     "tools/address_words.py" % (doc, line))
        print("address_words.py: %s lists the table's words" % doc)
        return 0
    if written != text:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from write_atomically import write_file_atomically
        write_file_atomically(doc, written.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

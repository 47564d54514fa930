#!/usr/bin/env python3
"""Writes src/core/text_fold_table.cpp: the tables FoldForIndex
(src/core/text_fold.cpp) folds web text with, so that it reaches the index's
Windows-1252 as people read it.

A character Windows-1252 holds stays as it is, so that text already in the
code page reaches the index unchanged; but for the additions below, which
apply to every character:

- zero-width and other invisible format characters, and the soft hyphen,
  are dropped;
- every dash, hyphen and minus sign is a hyphen;
- the apostrophes the code page lacks are its apostrophe.

Every other character the code page lacks is folded by Unicode's
compatibility normalisation (NFKC), the folded characters folded again:
fullwidth letters and digits are their plain letters and digits, ligatures
their letters. A character whose fold the code page cannot hold is left
out of the table: the index cannot hold it. Blanks and line ends are not
in the table either: the core's one blank rule (IsQueryBlank,
src/core/street_rules.h) takes them first.

Beside the folds: the pairs of a letter and a combining mark that compose
to a letter of the code page ("e" and U+0301 are "\xe9"), the ranges of
combining marks and of the Latin letters the code page lacks, and which of
the code page's bytes are letters or digits.

Deterministic: everything comes from Python's unicodedata, whose Unicode
version is pinned below, and the lists here. Standard library only.

    python3 tools/generate_text_fold.py [output.cpp]
        (default src/core/text_fold_table.cpp)
"""

import os
import sys
import unicodedata

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from write_atomically import write_file_atomically  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(ROOT, "src", "core", "text_fold_table.cpp")

# The Unicode data the committed table was made from (Debian 12's Python).
UNICODE_VERSION = "14.0.0"

# Invisible characters web text carries, dropped wherever they stand.
DROPPED = [
    (0x00AD, 0x00AD),  # SOFT HYPHEN
    (0x034F, 0x034F),  # COMBINING GRAPHEME JOINER
    (0x061C, 0x061C),  # ARABIC LETTER MARK
    (0x180E, 0x180E),  # MONGOLIAN VOWEL SEPARATOR
    (0x200B, 0x200F),  # ZERO WIDTH SPACE .. RIGHT-TO-LEFT MARK
    (0x202A, 0x202E),  # LEFT-TO-RIGHT EMBEDDING .. RIGHT-TO-LEFT OVERRIDE
    (0x2060, 0x2064),  # WORD JOINER .. INVISIBLE PLUS
    (0x2066, 0x206F),  # LEFT-TO-RIGHT ISOLATE .. NOMINAL DIGIT SHAPES
    (0xFE00, 0xFE0F),  # VARIATION SELECTORS
    (0xFEFF, 0xFEFF),  # ZERO WIDTH NO-BREAK SPACE (the byte order mark)
]

# Minus signs, beside every character Unicode calls a dash (category Pd,
# the soft hyphen aside): all of them a hyphen.
MINUS_SIGNS = [
    0x02D7,  # MODIFIER LETTER MINUS SIGN
    0x2212,  # MINUS SIGN
    0x2796,  # HEAVY MINUS SIGN
]

# Apostrophes the code page lacks, as people mean them.
APOSTROPHES = [
    0x02BC,  # MODIFIER LETTER APOSTROPHE
    0x201B,  # SINGLE HIGH-REVERSED-9 QUOTATION MARK
    0x2032,  # PRIME
]


def fail(message):
    sys.stderr.write("generate_text_fold.py: " + message + "\n")
    sys.exit(1)


def code_page():
    """The code page's characters, each with its byte."""
    held = {}
    for byte in range(256):
        try:
            held[bytes([byte]).decode("cp1252")] = byte
        except UnicodeDecodeError:
            pass  # a byte the code page leaves undefined
    return held


HELD = code_page()
DROPPED_SET = {chr(c) for first, last in DROPPED for c in range(first, last + 1)}
DASH_SET = {chr(c) for c in range(0x110000)
            if unicodedata.category(chr(c)) == "Pd" and chr(c) not in DROPPED_SET} | {chr(c) for c in MINUS_SIGNS}
APOSTROPHE_SET = {chr(c) for c in APOSTROPHES}


def is_blank_or_line_end(character):
    # Tab, the line ends and the Unicode spaces: the core's blank rule.
    return character in "\t\n\v\f\r\x85" or unicodedata.category(character) in ("Zs", "Zl", "Zp")


def fold(character):
    """The code page's text for one character, or None when it cannot be held."""
    if character in DROPPED_SET:
        return ""
    if character in DASH_SET:
        return "-"
    if character in APOSTROPHE_SET:
        return "'"
    if character in HELD:
        return character
    if is_blank_or_line_end(character):
        return " "
    folded = unicodedata.normalize("NFKC", character)
    if folded == character:
        return None
    parts = [fold(c) for c in folded]
    if any(part is None for part in parts):
        return None
    return "".join(parts)


def literal(text):
    """A C++ string literal of the code page's bytes: octal escapes, which
    never run into the character after them."""
    out = '"'
    for character in text:
        byte = HELD[character]
        if byte == 0x22 or byte == 0x5C:
            out += "\\" + chr(byte)
        elif 0x20 <= byte < 0x7F:
            out += chr(byte)
        else:
            out += "\\%03o" % byte
    return out + '"'


def ranges(code_points):
    """Sorted code points as [first, last] runs."""
    runs = []
    for c in code_points:
        if runs and runs[-1][1] == c - 1:
            runs[-1][1] = c
        else:
            runs.append([c, c])
    return runs


def is_surrogate(c):
    return 0xD800 <= c <= 0xDFFF


def make_table():
    folds = []
    latin = []
    marks = []
    for c in range(0x110000):
        if is_surrogate(c):
            continue
        character = chr(c)
        if unicodedata.category(character).startswith("M") and character not in DROPPED_SET:
            marks.append(c)
        if is_blank_or_line_end(character):
            continue  # the core's blank rule
        folded = fold(character)
        if folded is None:
            if unicodedata.name(character, "").startswith("LATIN ") and not unicodedata.category(character).startswith("M"):
                latin.append(c)
            continue
        if folded != character:
            folds.append((c, folded))

    compositions = []
    for character, byte in HELD.items():
        decomposition = unicodedata.decomposition(character).split()
        if len(decomposition) != 2 or decomposition[0].startswith("<"):
            continue
        base, mark = (chr(int(d, 16)) for d in decomposition)
        if base in HELD and unicodedata.normalize("NFC", base + mark) == character:
            compositions.append((HELD[base], ord(mark), byte))
    compositions.sort()

    lines = [
        "// Made by tools/generate_text_fold.py from Unicode " + UNICODE_VERSION + "; do not edit.",
        "// scripts/check-generated.sh checks that it is what the script makes.",
        "#include \"text_fold_table.h\"",
        "",
        "// One entry a line, as made.",
        "// clang-format off",
        "namespace text_fold {",
        "",
        "const CharacterFold kFolds[] = {",
    ]
    lines += ["    {0x%04X, %s}," % (c, literal(folded)) for c, folded in folds]
    lines += ["};", "const std::size_t kFoldCount = sizeof kFolds / sizeof kFolds[0];", ""]
    lines += ["const Composition kCompositions[] = {"]
    lines += ["    {0x%02X, 0x%04X, 0x%02X}," % entry for entry in compositions]
    lines += ["};", "const std::size_t kCompositionCount = sizeof kCompositions / sizeof kCompositions[0];", ""]
    lines += ["const CodeRange kCombiningMarks[] = {"]
    lines += ["    {0x%04X, 0x%04X}," % (first, last) for first, last in ranges(marks)]
    lines += ["};", "const std::size_t kCombiningMarkCount = sizeof kCombiningMarks / sizeof kCombiningMarks[0];", ""]
    lines += ["const CodeRange kUnheldLatinLetters[] = {"]
    lines += ["    {0x%04X, 0x%04X}," % (first, last) for first, last in ranges(latin)]
    lines += ["};",
              "const std::size_t kUnheldLatinLetterCount = sizeof kUnheldLatinLetters / sizeof kUnheldLatinLetters[0];",
              ""]
    lines += ["}  // namespace text_fold", "// clang-format on", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) > 2:
        fail("usage: generate_text_fold.py [output.cpp]")
    if unicodedata.unidata_version != UNICODE_VERSION:
        fail("this Python's Unicode data is %s, the table is made from %s: run it with Debian 12's python3 "
             "(/usr/bin/python3), or change UNICODE_VERSION and commit the table it makes"
             % (unicodedata.unidata_version, UNICODE_VERSION))
    output = argv[1] if len(argv) == 2 else DEFAULT_OUTPUT
    try:
        write_file_atomically(output, make_table().encode("ascii"))
    except OSError as error:
        fail("cannot write %s: %s" % (output, error.strerror or error))


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Writes tests/core/address_lines.tsv: address lines made from the street
index in the forms people write them, each with the records it means.

Each line names one street of the index the way an email or a web page
would: a unit in its Canadian forms, a house number, the street type
written out or shortened, a direction before or after the name, the
community by name, code or the name people use, the province, the country,
the postal code, in any case and spacing. The records a line means are
known here from the index alone: the generator only writes a line for a
street whose name words (the name without its type and direction) no other
name of the named communities shares, so that the line can mean nothing
else. The test reads every line with the program's address reader and
compares what it found with that.

Then lines in the forms other people write: French type words and
directions, units and floors of every shape, web dashes and quotes, notes,
a venue's name, rural routes, a region, the first half of a postal code,
a community with a letter left out. The French words and the unit words
come from the reader's own table of words, src/data/address_words.cpp.

Deterministic: the streets are taken at a fixed stride through the index and
the forms in turn. Standard library only.

    python3 tools/generate_address_lines.py [data/streets.tsv] [output.tsv]
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_streets import COMMUNITIES, STREET_TYPES  # noqa: E402
from write_atomically import write_file_atomically  # noqa: E402
from address_words import read_address_words  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINES_WANTED = 330
NEW_FORM_LINES_EACH = 8

# The names people use for communities that the lines write: some of the
# names of kCommunityKnownAs (src/data/vancouver_communities.cpp), each under
# every community the table gives it, so that a name for two means both.
# street_tables_test checks them against the table.
KNOWN_AS = {
    "PC": ["PoCo"], "PM": ["PoMo"], "NW": ["New West"], "WV": ["West Van"],
    "AB": ["Abby"], "CO": ["Coq"], "KE": ["Agassiz"], "HHS": ["Harrison"],
    "CH": ["Chwk"], "VA": ["Van"],
    "NVC": ["North Van", "North Vancouver"], "NVD": ["North Van", "North Vancouver"],
}
NAME_OF = {code: name for name, code, _ in COMMUNITIES}

# The written forms of each type word the index uses: the type's name, its
# variants, the index's own abbreviation with its full stop, and the forms
# of everyday writing the table does not hold.
EXTRA_FORMS = {"HIGHWAY": ["Highway", "Hwy", "HWY."]}
TYPE_OF_WORD = {}
for name, variants in STREET_TYPES:
    for word in [name] + variants:
        TYPE_OF_WORD.setdefault(word, name)
FORMS_OF_TYPE = {name: [name.title()] + [v.title() for v in variants] for name, variants in STREET_TYPES}

DIRECTION_FORMS = {"N": ["N", "North", "N."], "S": ["S", "South", "S."], "E": ["E", "East", "E."],
                   "W": ["W", "West", "W."]}
SPELLED = {"N": "NORTH", "S": "SOUTH", "E": "EAST", "W": "WEST"}

# A plain street: one or two words of letters, a type word with its full
# stop, perhaps a direction letter with its own.
PLAIN = re.compile(r"^((?:Mc|Mac|ST\. )?[A-Z0-9][A-Z0-9']*(?: [A-Z][A-Z']*)?) ([A-Z]+)\.(?: ([NSEW])\.?)?$")


def read_index(path):
    records = []
    with open(path, encoding="cp1252") as handle:
        next(handle)
        for line in handle:
            name, community, _page, _grid = line.rstrip("\n").split("\t")
            records.append((name, community))
    return records


def words_of(name):
    """The name's words, folded, apostrophes out, as the index parts them."""
    return [w for w in re.split(r"[ .,\-/()&]+", name.replace("'", "").lower()) if w]


def name_words(name):
    """The words before the type and direction: what another name must not share."""
    m = PLAIN.match(name)
    if m:
        return words_of(m.group(1))
    words = words_of(name)
    while len(words) > 1 and (words[-1].upper() in TYPE_OF_WORD or words[-1].upper() in SPELLED
                              or words[-1] in ("n", "s", "e", "w")):
        words.pop()
    return words


def title(words):
    return " ".join(w[:1].upper() + w[1:].lower() for w in words.split(" "))


class Index:
    def __init__(self, records):
        self.records = records
        self.by_words = {}
        for name, community in records:
            self.by_words.setdefault((tuple(name_words(name)), community), set()).add(name)
        self.names_by_words = {}
        for name, _ in records:
            self.names_by_words.setdefault(tuple(name_words(name)), set()).add(name)

    def alone(self, name, codes):
        """No other name of these communities (all, for None) shares the name words."""
        words = tuple(name_words(name))
        if codes is None:
            return self.names_by_words.get(words, set()) == {name}
        return all(self.by_words.get((words, c), set()) <= {name} for c in codes)

    def has_words(self, words, codes):
        return any(self.by_words.get((tuple(words), c)) for c in codes)

    def meant(self, name, codes):
        return [(n, c) for n, c in self.records if n == name and (codes is None or c in codes)]


def community_forms(code, i):
    """Ways of naming the community of `code`, and the codes each means."""
    forms = [(NAME_OF[code], [code]), (code, [code])]
    for short in KNOWN_AS.get(code, []):
        forms.append((short, [c for c, names in KNOWN_AS.items() if short in names]))
    return forms[i % len(forms)]


def postal(i):
    letters = "ABCEGHJKLMNPRSTVXY"
    return "V%d%s %d%s%d" % (i % 10, letters[i % 18], (i * 7) % 10, letters[(i * 5) % 18], (i * 3) % 10)


def street_text(m, i, with_type=True):
    """The street as written: its words in some case, the type in some form."""
    words = m.group(1)
    if words.startswith("Mc") or words.startswith("Mac"):
        head = "Mc" if words.startswith("Mc") else "Mac"
        written = head + (" " if i % 2 == 0 else "") + title(words[len(head):])
    elif words.startswith("ST. "):
        written = ("Saint " if i % 2 == 0 else "St. ") + title(words[4:])
    else:
        written = title(words)
    if "'" in written and i % 3 == 0:
        written = written.replace("'", "\u2019")
    if not with_type:
        return written
    type_word = m.group(2)
    type_name = TYPE_OF_WORD.get(type_word, "HIGHWAY" if type_word == "HWY" else None)
    if type_name is None:
        return None
    forms = FORMS_OF_TYPE.get(type_name, EXTRA_FORMS.get(type_name)) + [type_word + "."]
    return written + " " + forms[i % len(forms)]


def cased(text, i):
    return [text, text.upper(), text.lower()][i % 3] if i % 7 == 0 else text


def make_line(index, name, code, i):
    """One line for the record (name, code) in form i, with the communities
    it names (None for none); or None when the form does not suit it."""
    m = PLAIN.match(name)
    if not m:
        return None
    direction = m.group(3)
    number = 100 + (i * 137) % 19800
    unit = 100 + (i * 11) % 800
    form = i % 16
    place, codes = community_forms(code, i // 16)
    if not index.alone(name, codes):
        return None
    street = street_text(m, i)
    if street is None:
        return None
    if direction:
        # After the name, as the index has it, or before it; before it only
        # where no name of the community starts with the spelled-out word.
        written = DIRECTION_FORMS[direction][i % 3]
        if i % 2 == 0 and not index.has_words([SPELLED[direction].lower()] + words_of(m.group(1)), codes):
            words, type_part = street.rsplit(" ", 1)
            street = "%s %s %s" % (written, words, type_part)
        else:
            street = "%s %s" % (street, written)
    if form == 0:
        line = "%d %s, %s" % (number, street, place)
    elif form == 1:
        line = "#%d-%d %s, %s BC %s" % (unit, number, street, place, postal(i))
    elif form == 2:
        line = "%d-%d %s, %s" % (unit, number, street.upper(), place)
    elif form == 3:
        line = "Suite %d, %d %s, %s, B.C." % (unit, number, street, place)
    elif form == 4:
        line = ("Unit %d, %d %s %s" % (unit, number, street, place)).lower()
    elif form == 5:
        line = "Apt. %d, %d %s, %s" % (unit, number, street, place)
    elif form == 6:
        line = "%d %s #%d, %s, British Columbia, Canada" % (number, street, unit, place)
    elif form == 7:
        line = "%d %s Unit %d, %s %s" % (number, street, unit, place, postal(i).replace(" ", ""))
    elif form == 8:
        line = "%dA %s, %s" % (number, street, place)
    elif form == 9:
        line = "%d-%d %s, %s" % (number, number + 2, street, place)
    elif form == 10:
        line = "  %d   %s ,  %s  " % (number, street.replace(" ", "  "), place)
    elif form == 11:
        line = ("%d %s, %s" % (number, street, place)).replace(" ", "\u00a0")
    elif form == 12:
        line = "%s %s" % (street, place)
    elif form == 13:
        # No type: every name of the community with these words is meant,
        # and the generator only takes names no other shares.
        bare = street_text(m, i, with_type=False)
        if direction:
            bare += " " + DIRECTION_FORMS[direction][0]
        line = "%d %s, %s" % (number, bare, place)
    elif form == 14:
        if not index.alone(name, None):
            return None
        codes = None
        line = "%d %s" % (number, street)
    else:
        line = "# %d, %d %s, %s, BC, Canada %s" % (unit, number, street, place, postal(i))
    return cased(line, i), codes


# The addresses people bring, each naming a street the index must hold:
# a number that is a street's name, the index's names over a reading, a
# direction before the name, a type the table does not hold.
HAND_PICKED = [
    ("1234 Kingsway, Burnaby", "KINGSWAY", ["BU"]),
    ("#305-1234 Kingsway, Burnaby BC V5H 2B1", "KINGSWAY", ["BU"]),
    ("Kingsway Burnaby", "KINGSWAY", ["BU"]),
    ("Kingsway", "KINGSWAY", None),
    ("4500 W Balfour Ave, Vancouver", "BALFOUR AVE. W.", ["VA"]),
    ("Abbeybank Highway", "ABBEYBANK HWY.", None),
    ("20123 88 Ave, Langley", "88 AVE.", ["LN"]),
    ("88 Ave, Langley", "88 AVE.", ["LN"]),
    ("100 East Hastings St, Surrey", "EAST HASTINGS ST.", ["SU"]),
    ("100 E Hastings St, Burnaby", "HASTINGS ST. E", ["BU"]),
    ("100 E. Hastings Street, Burnaby, BC", "HASTINGS ST. E", ["BU"]),
    ("123 SW Marine Dr", "MARINE DR. S.W.", None),
    ("123 Marine Drive S.W.", "MARINE DR. S.W.", None),
    ("8000 No. 1 Rd, Richmond", "NO. 1 RD.", ["RI"]),
]


# ---- The forms other people write -------------------------------------------------

class Words:
    def __init__(self, rows):
        self.rows = rows

    def of(self, kind, means=None):
        return [t for t, k, m in self.rows if k == kind and (means is None or m == means)]

    def french_direction(self, letter):
        # The table gives each direction's words English first, French last.
        return self.of("direction", letter)[-1].title()

    def french_type(self, type_name):
        words = self.of("type_before", type_name)
        return words[0] if words else None


def osa(a, b):
    """Edits between two texts: a letter dropped, added, changed, or two swapped."""
    d = [[0] * (len(b) + 1) for _ in range(len(a) + 1)]
    for i in range(len(a) + 1):
        d[i][0] = i
    for j in range(len(b) + 1):
        d[0][j] = j
    for i in range(1, len(a) + 1):
        for j in range(1, len(b) + 1):
            cost = 0 if a[i - 1] == b[j - 1] else 1
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost)
            if i > 1 and j > 1 and a[i - 1] == b[j - 2] and a[i - 2] == b[j - 1]:
                d[i][j] = min(d[i][j], d[i - 2][j - 2] + 1)
    return d[len(a)][len(b)]


def misspelt_community(code):
    """The community's name with a letter left out, where no other name is as
    near and the result names none; None where no such slip exists."""
    name = NAME_OF[code]
    if " " in name or "." in name or len(name) < 7:
        return None
    slip = name[:len(name) // 2] + name[len(name) // 2 + 1:]
    others = [osa(slip.lower(), n.lower()) for n in NAME_OF.values() if n != name]
    if osa(slip.lower(), name.lower()) != 1 or min(others) <= 1:
        return None
    return slip


def new_form_line(index, words, name, code, form, i):
    """One line for the record (name, code) in a form others write, with the
    communities it names; or None when the form does not suit it."""
    m = PLAIN.match(name)
    if not m or not index.alone(name, [code]):
        return None
    type_word = m.group(2)
    type_name = TYPE_OF_WORD.get(type_word)
    direction = m.group(3)
    street = street_text(m, i)
    if street is None or type_name is None:
        return None
    place = NAME_OF[code]
    english = street + (" " + DIRECTION_FORMS[direction][i % 3] if direction else "")
    number = 100 + (i * 137) % 19800
    unit = 100 + (i * 11) % 800
    letter = "ABCDFGH"[i % 7]
    units_alone = words.of("unit_alone")
    if form == "french":
        french_type = words.french_type(type_name)
        if french_type is None:
            return None
        french = "%s %s" % (french_type, street_text(m, i, with_type=False))
        if direction:
            french += " " + words.french_direction(direction)
        province = ["(C.-B.)", "(Colombie-Britannique)"][i % 2]
        return "%d, %s, %s %s" % (number, french, place, province)
    lines = {
        "en dash": "%d\u2013%d %s, %s" % (unit, number, english, place),
        "em dash": "%d %s\u2014%s" % (number, english, place),
        "quotes": "\u201c%d %s, %s\u201d" % (number, english, place),
        "lone unit": "%s, %d %s, %s" % (units_alone[i % len(units_alone)].title(), number, english, place),
        "glued unit": "PH%d, %d %s, %s" % (i % 9 + 1, number, english, place),
        "unit number word": "Apt No. %d, %d %s, %s" % (unit, number, english, place),
        "letter unit": ["Unit %s - %d %s, %s" % (letter, number, english, place),
                        "Ste %s, %d %s, %s" % (letter, number, english, place),
                        "%s-%d %s, %s" % (letter, number, english, place),
                        "%d %s Unit %s, %s" % (number, english, letter, place)][i % 4],
        "unit after the type": "%s %d, %s" % (english, unit, place),
        "spaced hyphen": "%d - %d %s, %s" % (unit, number, english, place),
        "floor": ["%dth Floor, %d %s, %s" % (i % 6 + 4, number, english, place),
                  "Sixth Floor, %d %s, %s" % (number, english, place),
                  "%d %s, %dth Fl, %s" % (number, english, i % 6 + 4, place)][i % 3],
        "fraction": ["%d 1/2 %s, %s" % (number, english, place),
                     "%d\u00bd %s, %s" % (number, english, place),
                     "%d-%s %s, %s" % (number, letter, english, place)][i % 3],
        "note": "%d %s (rear entrance), %s" % (number, english, place),
        "venue": "Harbour Clinic, %d %s, %s" % (number, english, place),
        "end": ["%d %s, %s BC V%dX" % (number, english, place, i % 10),
                "%d %s, %s, Metro Vancouver, BC" % (number, english, place)][i % 2],
        "rural route": "%d %s, RR %d, %s" % (number, english, i % 9 + 1, place),
    }
    if form == "misspelt community":
        slip = misspelt_community(code)
        return None if slip is None else "%d %s, %s" % (number, english, slip)
    return lines[form]


NEW_FORMS = ["french", "en dash", "em dash", "quotes", "lone unit", "glued unit", "unit number word",
             "letter unit", "unit after the type", "spaced hyphen", "floor", "fraction", "note", "venue",
             "end", "rural route", "misspelt community"]


def new_form_rows(index, words, records):
    """NEW_FORM_LINES_EACH lines of each new form, from streets at a stride."""
    rows = []
    taken = set()
    i = 0
    for form in NEW_FORMS:
        made = 0
        for at in range(len(records)):
            if made >= NEW_FORM_LINES_EACH:
                break
            position = (at * 53 + 11) % len(records)
            name, code = records[position]
            if position in taken:
                continue
            line = new_form_line(index, words, name, code, form, i)
            if line is None:
                continue
            taken.add(position)
            rows.append((line, index.meant(name, [code])))
            made += 1
            i += 1
        if made < NEW_FORM_LINES_EACH:
            sys.exit("generate_address_lines.py: only %d lines of the form '%s' could be made" % (made, form))
    return rows


def main(argv):
    tsv = argv[1] if len(argv) > 1 else os.path.join(ROOT, "data", "streets.tsv")
    out = argv[2] if len(argv) > 2 else os.path.join(ROOT, "tests", "core", "address_lines.tsv")
    records = read_index(tsv)
    index = Index(records)
    rows = []
    for line, name, codes in HAND_PICKED:
        meant = index.meant(name, codes)
        if not meant:
            sys.exit("generate_address_lines.py: the index has no %s%s" % (name, "" if codes is None else " in " + ",".join(codes)))
        rows.append((line, meant))
    # The rarer shapes first, each up to its share: directions, Mc and Mac,
    # ST., apostrophes and numbered streets; then streets at a stride
    # through the index.
    pools = [
        (lambda n: re.search(r" [NSEW]\.?$", n), 48),
        (lambda n: n.startswith(("Mc", "Mac")), 12),
        (lambda n: n.startswith("ST. "), 8),
        (lambda n: "'" in n, 12),
        (lambda n: n[:1].isdigit(), 10),
        (lambda n: True, LINES_WANTED),
    ]
    taken = set()
    i = 0
    for wanted, share in pools:
        made_here = 0
        for at in range(len(records)):
            if made_here >= share or len(rows) >= LINES_WANTED:
                break
            position = (at * 37) % len(records)
            name, code = records[position]
            if position in taken or not wanted(name):
                continue
            made = make_line(index, name, code, i)
            if made is None:
                continue
            taken.add(position)
            line, codes = made
            rows.append((line, index.meant(name, codes)))
            made_here += 1
            i += 1
    if len(rows) < LINES_WANTED:
        sys.exit("generate_address_lines.py: only %d lines could be made" % len(rows))
    rows += new_form_rows(index, Words(read_address_words(program="generate_address_lines.py")), records)
    text = "line\tmeans\n"
    for line, meant in rows:
        text += "%s\t%s\n" % (line, "; ".join("%s [%s]" % record for record in meant))
    try:
        write_file_atomically(out, text.encode("utf-8"))
    except OSError as error:
        sys.exit("generate_address_lines.py: cannot write %s: %s" % (out, error.strerror))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Reads the running program's window the way a screen reader does, through
the AT-SPI bus, and drives it with real key presses (xdotool).

Usage: accessibility_probe.py <program's standard output file> <source folder> <program's process id>

Checks that each caption labels its own control, that every control has a
name, that the results grid is named after the last search with the count
of streets it found and reads out the row under its cursor, that Tab leaves
the grid, and that a search that finds nothing is told with its nearest
names, which Tab reaches after the Search button and keys choose. The expected row text is taken from the
program's own output and the street index, not written here.
Exits 0 when every check passes.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

stdout_path, source_dir, program_pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
failures = []


def check(condition, message):
    print(("ok    " if condition else "FAIL  ") + message)
    if not condition:
        failures.append(message)
    return condition


def wait_until(condition, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        # The events the program sends (names changed) are taken here.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            value = condition()
        except Exception:  # the tree may change under the query
            value = None
        if value or time.monotonic() > end:
            return value
        time.sleep(0.05)


def walk(node):
    yield node
    if node.getRoleName() == "menu":  # the closed lists' items
        return
    for child in node:
        if child is not None:
            yield from walk(child)


def targets(node, relation_type):
    found = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            found += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return found


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        # By process: the name a toolkit gives the application may change.
        if app is not None and app.get_process_id() == program_pid:
            return app
    return None


def focused(app):
    for node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def describe(node):
    return "nothing" if node is None else "%s %r" % (node.getRoleName(), node.name)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def program_lines():
    with open(stdout_path, encoding="latin-1") as out:
        return out.read().splitlines()


# ---- The data the expected texts come from ----------------------------------
# The rows of the communities table alone: the names people use for them
# stand beside it in the same file.
with open(source_dir + "/src/data/vancouver_communities.cpp", encoding="latin-1") as f:
    table = re.search(r"communities\[\] = \{(.*?)\n\};", f.read(), re.S).group(1)
    community_names = {code: name for name, code in re.findall(r'\{"([^"]+)", "([^"]+)"\}', table)}
with open(source_dir + "/data/streets.tsv", encoding="latin-1") as f:
    index = [line.rstrip("\n").split("\t") for line in f.readlines()[1:]]

app = wait_until(find_app, 20)
if not check(app is not None, "the program is on the accessibility bus"):
    sys.exit(1)
frame = app[0]
check(frame.name == "Vellarin", "the window is named 'Vellarin'")

# ---- Captions, names and labels ---------------------------------------------
nodes = list(walk(app))
captions = {n.name: n for n in nodes if n.getRoleName() == "label"}
street = next(n for n in nodes if n.getRoleName() == "text" and n.parent.getRoleName() != "combo box")
lists = [n for n in nodes if n.getRoleName() == "combo box"]
button = next(n for n in nodes if n.getRoleName() == "push button")
scroll = next(n for n in nodes if n.getRoleName() == "scroll pane")
grid = next(n for n in scroll if n.getRoleName() == "panel")

# The pairing is made once the window is shown: wait for it.
wait_until(lambda: targets(captions["Street Name"], pyatspi.RELATION_LABEL_FOR) == [street])

check(street.name == "Street Name", "street name field is named %r" % street.name)
check(targets(street, pyatspi.RELATION_LABELLED_BY) == [captions["Street Name"]],
      "street name field is labelled by 'Street Name' alone")
check(targets(captions["Street Name"], pyatspi.RELATION_LABEL_FOR) == [street],
      "'Street Name' labels the street name field alone")

check(len(lists) == 3, "three lists")
for combo, caption in zip(lists, ["Type", "Dir", "Community"]):
    field = next(n for n in combo if n.getRoleName() == "text")
    check(combo.name == caption, "list %r is named %r" % (caption, combo.name))
    check(field.name == caption, "the focusable field of list %r is named %r" % (caption, field.name))
    for part in (combo, field):
        check(targets(part, pyatspi.RELATION_LABELLED_BY) == [captions[caption]],
              "%s of list %r is labelled by %r alone" % (part.getRoleName(), caption, caption))
    label_for = targets(captions[caption], pyatspi.RELATION_LABEL_FOR)
    check(len(label_for) == 2 and combo in label_for and field in label_for,
          "%r labels its list and the list's field, nothing else" % caption)
    check(not any(n.getRoleName() == "push button" for n in walk(combo)),
          "list %r shows no button of its own to the reader" % caption)

check(button.name == "Search", "the picture button is named %r" % button.name)
check(grid.name == "Results", "before a search the results grid is named %r" % grid.name)
check(grid.getState().contains(pyatspi.STATE_FOCUSABLE), "the results grid can take the focus")

# ---- A search from the keyboard ----------------------------------------------
x, y = frame.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(x + 20), str(y + 60)], check=True)  # no window manager: keys
street.queryComponent().grabFocus()                                              # go where the pointer is
check(wait_until(lambda: focused(app) == street), "the street name field takes the focus")
subprocess.run(["xdotool", "type", "--delay", "60", "HIGH"], check=True)
key("Return")

lines = []


def search_done():
    global lines
    lines = program_lines()
    return lines and grid.name == "Results, %d streets" % len(lines)


check(wait_until(search_done), "after the search for HIGH the grid is named %r for %d lines printed"
      % (grid.name, len(lines)))
# The index's own HIGH names, in index order: those that begin with the word
# and those that do after a leading "THE " (the only names the search finds
# by their second word). Found here in plain text, independently of the
# program.
high_lines = ["[%s] [%s] [%s]" % (name, page, code) for name, code, page, _ in index
              if name.upper().startswith("HIGH") or name.upper().startswith("THE HIGH")]
check(lines == high_lines, "the search for HIGH printed the index's %d HIGH lines (got %d)"
      % (len(high_lines), len(lines)))

# One Tab stop per list, in the order of the panel.
expected_stops = [("text", "Type"), ("text", "Dir"), ("text", "Community"), ("push button", "Search"),
                  ("panel", "Results, %d streets" % len(lines))]
for role, name in expected_stops:
    before = focused(app)
    key("Tab")
    now = wait_until(lambda: (lambda n: n if n is not None and n != before else None)(focused(app)), 5)
    check(now is not None and (now.getRoleName(), now.name) == (role, name),
          "Tab moves to %s %r (got %s)" % (role, name, describe(now)))



def spoken_row(number):
    """What the grid says on result row `number` (from 1), from the line the
    program printed for it, the street index and the community table."""
    name, page, code = re.fullmatch(r"\[(.*)\] \[(.*)\] \[(.*)\]", lines[number - 1]).groups()
    grid_refs = {r[3] for r in index if r[0] == name and r[1] == code and r[2] == page}
    check(len(grid_refs) == 1, "one grid reference in the index for %r" % lines[number - 1])
    return "%s, page %s, %s, %s, row %d of %d" % (name, page, min(grid_refs, default="?"),
                                                 community_names.get(code, code), number, len(lines))


# The cursor's row is read out: row 2 after Down.
key("Down")
second = spoken_row(2)
check(wait_until(lambda: grid.name == second, 5), "after Down the grid reads %r (got %r)" % (second, grid.name))

# Tab walks the row's other three cells: Down after them still moves the
# grid's cursor. The next Tab leaves the grid.
key("Tab", "Tab", "Tab", "Down")
third = spoken_row(3)
check(wait_until(lambda: grid.name == third, 5),
      "after three Tabs the grid keeps the focus: Down reads %r (got %r)" % (third, grid.name))
key("Tab")
check(wait_until(lambda: focused(app) == street, 5), "the next Tab leaves the grid for the street name field (at %s)"
      % describe(focused(app)))

# Each search's count is told with its results, in the words the window
# shows: none, and the whole index, typed in the street name field.
def count_words(found):
    if found == 0:
        return "no streets"
    return "{:,} street{}".format(found, "" if found == 1 else "s")


# A search tells the grid's new name once, not the rows the cursor passed
# while the grid was refilled.
names_heard = []


def on_name_changed(event):
    if event.source == grid:
        names_heard.append(event.any_data)


pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
for typed, found in (("zzzz", 0), ("", len(index))):
    printed_before = len(program_lines())
    key("ctrl+a", "BackSpace")
    if typed:
        subprocess.run(["xdotool", "type", "--delay", "60", typed], check=True)
    del names_heard[:]
    key("Return")
    spoken = "Results, " + count_words(found)
    check(wait_until(lambda: grid.name == spoken and spoken in names_heard, 20),
          "after a search for %r the grid is named %r (got %r)" % (typed, spoken, grid.name))
    check(names_heard == [spoken], "the search for %r told the grid's name once: %r" % (typed, names_heard))
    # The lines reach the file from the program's writer thread.
    wait_until(lambda: len(program_lines()) - printed_before >= found, 20)
    printed = len(program_lines()) - printed_before
    check(printed == found, "the search for %r printed %d lines, as many as its count (%d)" % (typed, printed, found))
pyatspi.Registry.deregisterEventListener(on_name_changed, "object:property-change:accessible-name")

# A chosen item the list is too narrow for is told whole.
key("Tab")
type_field = next(n for n in lists[0] if n.getRoleName() == "text")
check(wait_until(lambda: focused(app) == type_field, 5), "Tab moves to the Type list")
key("s", "s", "s")
check(wait_until(lambda: type_field.queryText().getText(0, -1) == "STREET", 5),
      "typing s three times chooses STREET")
check(wait_until(lambda: "STREET" in (lists[0].description, type_field.description), 5),
      "the Type list tells its whole choice, STREET, in its description")

# ---- A search that finds nothing --------------------------------------------
# The message over the empty results is a notification, read whole as it
# appears, its lines labels and its nearest names buttons; Tab reaches the
# names after the Search button, before the grid, and Enter searches for one.
key("Home")  # the Type list back to its blank item: any type
check(wait_until(lambda: type_field.queryText().getText(0, -1) == "", 5), "Home chooses the Type list's blank item")
street.queryComponent().grabFocus()
check(wait_until(lambda: focused(app) == street), "the street name field takes the focus again")
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "obrien"], check=True)
key("Return")


def message():
    return next((n for n in walk(app) if n.getRoleName() == "notification"
                 and n.getState().contains(pyatspi.STATE_SHOWING)), None)


shown = wait_until(message, 10)
if check(shown is not None, "after a search for obrien a notification is shown"):
    parts = [(n.getRoleName(), n.name) for n in shown]
    lines = [name for role, name in parts if role == "label"]
    names = [name for role, name in parts if role == "push button"]
    check(lines[:1] == ["no street name starts with 'obrien'; nearest:"],
          "its first line says what was looked for (got %r)" % lines)
    check(shown.name == " ".join(lines) + " " + ", ".join(names),
          "the notification is named with its lines and names (got %r)" % shown.name)
    # Each offered name is a street of the index, with its communities.
    index_names = {(name, community_names.get(code, code)) for name, code, _, _ in index}
    for offered in names:
        street_name, places = re.fullmatch(r"(.*) \((.*)\)", offered).groups()
        check(all((street_name, place) in index_names for place in places.split(", ")),
              "the offered name %r is a street of the index in those communities" % offered)
    check(len(names) >= 1, "at least one nearest name is offered (got %d)" % len(names))
    if names:
        # After the Search button Tab comes to the names, each heard as it
        # takes the focus, then to the grid, not to the cells under the
        # message; Shift+Tab goes back the same way.
        heard = []

        def on_focus(event):
            if event.detail1 == 1:
                heard.append((event.source.getRoleName(), event.source.name))

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        button.queryComponent().grabFocus()
        check(wait_until(lambda: focused(app) == button, 5), "the Search button takes the focus")

        def tab_to(keys, role, name):
            before = focused(app)
            del heard[:]
            key(keys)
            now = wait_until(lambda: (lambda n: n if n is not None and n != before else None)(focused(app)), 5)
            check(now is not None and (now.getRoleName(), now.name) == (role, name),
                  "%s moves to %s %r (got %s)" % (keys, role, name, describe(now)))
            if role == "push button":
                check(wait_until(lambda: (role, name) in heard, 5),
                      "a screen reader hears the focus come to %r (heard %r)" % (name, heard))

        for offered in names:
            tab_to("Tab", "push button", offered)
        tab_to("Tab", "panel", "Results, no streets")
        for offered in reversed(names):
            tab_to("shift+Tab", "push button", offered)
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
        chosen = names[0].rsplit(" (", 1)[0]
        key("Return")
        check(wait_until(lambda: street.queryText().getText(0, -1) == chosen, 5),
              "Enter on the name puts %r in the street name field" % chosen)
        check(wait_until(lambda: re.fullmatch(r"Results, \d+ streets?", grid.name) and grid.name != "Results, 0 streets",
                         5), "and its search fills the grid (named %r)" % grid.name)
        check(wait_until(lambda: message() is None, 5), "the notification is gone after that search")

# ---- An address ----------------------------------------------------------------
# A line that finds nothing but reads as an address: the notification says
# how it reads, a label, and offers the street it finds, a button.
street.queryComponent().grabFocus()
check(wait_until(lambda: focused(app) == street), "the street name field takes the focus for an address")
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "#305-1234 Kingsway, Burnaby BC V5H 2B1"], check=True)
key("Return")
shown = wait_until(message, 10)
if check(shown is not None, "after an address a notification is shown"):
    parts = [(n.getRoleName(), " ".join(n.name.split())) for n in shown]
    reading = ("Read as an address: KINGSWAY in Burnaby; the unit, the number, the province and the postal code "
               "left out")
    offered = "KINGSWAY (Burnaby, page 48, E-81,K-89,90)"
    check(("label", reading) in parts, "the reading is a line of it (got %r)" % parts)
    check(("push button", offered) in parts, "the street it finds is a button (got %r)" % parts)
    spoken = " ".join(shown.name.split())
    check(reading in spoken and spoken.endswith(offered),
          "the notification is named with the reading and the street (got %r)" % shown.name)

print("%d check(s) failed" % len(failures) if failures else "every check passed")
sys.exit(1 if failures else 0)

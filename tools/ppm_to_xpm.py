#!/usr/bin/env python3
"""Turns a binary PPM into XPM source text with an exact number of colours.

Usage: ppm_to_xpm.py <in.ppm> <out.xpm> <array-name> <colours|all>

Pure white is treated as background: the outermost ring of pixels is written
as #FFFFFF and the rest of the background as #FFFFFE. The remaining colours
are reduced (merging the cheapest colour into its nearest neighbour) or
spread (nudging single pixels of the commonest colours by one step) until the
palette holds exactly the requested number; "all" keeps every colour the
picture has. Every step is deterministic.
"""

import sys

# The build runs this script from the source tree, and leaves the tree as it is.
sys.dont_write_bytecode = True
from write_atomically import write_file_atomically  # noqa: E402 (after the line above)

# Key characters: printable, and none of '"', '\\', '?', '/' or '*', so the
# strings stay plain C and never look like comments or trigraphs.
KEY_CHARS = (" .+@#$%&=-;>,')!~{]^(_:<[}|"
             "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")

# Offsets tried, smallest first, when a colour has to be split in two.
NUDGES = sorted(((r, g, b) for r in range(-2, 3) for g in range(-2, 3)
                 for b in range(-2, 3) if (r, g, b) != (0, 0, 0)),
                key=lambda d: (sum(map(abs, d)), d))

EDGE_WHITE = (255, 255, 255)
BACKGROUND = (255, 255, 254)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    w, h = int(fields[1]), int(fields[2])
    raw = data[pos:pos + w * h * 3]
    if len(raw) != w * h * 3:
        sys.exit(f"{path}: pixel data cut short")
    px = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return w, h, px


def dist2(a, b):
    return sum((x - y) * (x - y) for x, y in zip(a, b))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[2])
    src, dst, name, wanted = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    most = len(KEY_CHARS) ** 2
    if wanted != "all" and not (wanted.isdigit() and 3 <= int(wanted) <= most):
        sys.exit(f"ppm_to_xpm: colours \"{wanted}\" is neither \"all\" nor a number from 3 to {most}")
    w, h, px = read_ppm(src)

    for i, c in enumerate(px):
        if c == EDGE_WHITE:
            x, y = i % w, i // w
            edge = x in (0, w - 1) or y in (0, h - 1)
            px[i] = EDGE_WHITE if edge else BACKGROUND
        elif c == BACKGROUND:
            px[i] = (255, 255, 253)  # keep drawn pixels distinct from the background
    fixed = {EDGE_WHITE, BACKGROUND}

    counts = {}
    for c in px:
        counts[c] = counts.get(c, 0) + 1
    if not fixed <= set(counts):
        sys.exit(f"{src}: needs both a white border and white background")
    wanted = len(counts) if wanted == "all" else int(wanted)
    if wanted > most:
        sys.exit(f"{src}: {wanted} colours, more than the {most} that two-character keys can name")

    # Too many colours: repeatedly merge the colour whose move costs least
    # (pixels * squared distance) into its nearest neighbour.
    remap = {}

    def nearest(c):
        return min((dist2(c, d), d) for d in counts if d != c)

    near = {c: nearest(c) for c in counts if c not in fixed}
    while len(counts) > wanted:
        _, c = min((counts[c] * near[c][0], c) for c in near)
        target = near.pop(c)[1]
        counts[target] += counts.pop(c)
        remap[c] = target
        for k, v in list(remap.items()):
            if v == c:
                remap[k] = target
        for k in near:
            if near[k][1] == c:
                near[k] = nearest(k)

    def resolve(c):
        while c in remap:
            c = remap[c]
        return c

    px = [resolve(c) for c in px]

    # Too few: split the commonest drawn colour by nudging its last pixel.
    while len(counts) < wanted:
        c = max((k for k in counts if k not in fixed), key=lambda k: (counts[k], k))
        i = max(j for j, p in enumerate(px) if p == c)
        for step in NUDGES:
            new = tuple(a + b for a, b in zip(c, step))
            if max(new) <= 255 and min(new) >= 0 and new not in counts:
                break
        else:
            sys.exit(f"{src}: cannot spread colour {c}")
        px[i] = new
        counts[c] -= 1
        counts[new] = 1

    # Keys: commonest colour first.
    order = sorted(counts, key=lambda c: (-counts[c], c))
    n = len(KEY_CHARS)
    keys = {c: KEY_CHARS[i % n] + KEY_CHARS[i // n] for i, c in enumerate(order)}

    lines = [f"{w} {h} {len(order)} 2"]
    lines += [f"{keys[c]}\tc #{c[0]:02X}{c[1]:02X}{c[2]:02X}" for c in order]
    lines += ["".join(keys[c] for c in px[y * w:(y + 1) * w]) for y in range(h)]
    body = ",\n".join(f'"{s}"' for s in lines)
    text = f"/* XPM */\nstatic const char* const {name}[] = {{\n{body}\n}};\n"
    try:
        write_file_atomically(dst, text.encode())
    except OSError as e:
        sys.exit(f"ppm_to_xpm: cannot write {dst}: {e.strerror or e}")


if __name__ == "__main__":
    main()

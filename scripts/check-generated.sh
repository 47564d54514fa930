#!/usr/bin/env bash
# Regenerates the street index (tools/generate_streets.py), the table of
# address lines made from it (tools/generate_address_lines.py) and the
# artwork (tools/draw_artwork.sh) into a temporary directory and fails if any byte
# differs from the committed files: what is committed is what the committed
# generators make.
#
# Usage: scripts/check-generated.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's python3: the generators need nothing beyond its standard library.
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$python" "$root/tools/generate_streets.py" "$work/streets.tsv" >/dev/null
if cmp -s "$work/streets.tsv" "$root/data/streets.tsv"; then
  echo "same: data/streets.tsv"
else
  echo "DIFFERS: data/streets.tsv is not what tools/generate_streets.py makes:"
  diff "$root/data/streets.tsv" "$work/streets.tsv" | head -20 || true
  failed=1
fi

"$python" "$root/tools/generate_address_lines.py" "$root/data/streets.tsv" "$work/address_lines.tsv"
if cmp -s "$work/address_lines.tsv" "$root/tests/core/address_lines.tsv"; then
  echo "same: tests/core/address_lines.tsv"
else
  echo "DIFFERS: tests/core/address_lines.tsv is not what tools/generate_address_lines.py makes:"
  diff "$root/tests/core/address_lines.tsv" "$work/address_lines.tsv" | head -20 || true
  failed=1
fi

PYTHON="$python" "$root/tools/draw_artwork.sh" "$work/res"
count=0
for made in "$work"/res/*; do
  name=$(basename "$made")
  count=$((count + 1))
  if [ ! -f "$root/res/$name" ]; then
    echo "MISSING: res/$name is drawn by tools/draw_artwork.sh but not committed"
    failed=1
  elif cmp -s "$made" "$root/res/$name"; then
    echo "same: res/$name"
  else
    echo "DIFFERS: res/$name is not what tools/draw_artwork.sh draws"
    failed=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "tools/draw_artwork.sh drew nothing"
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "generated files differ from their generators' output"
  exit 1
fi
echo "generated files checked: data/streets.tsv, tests/core/address_lines.tsv and $count pictures"

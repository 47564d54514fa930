#!/usr/bin/env bash
# Regenerates the street index (tools/generate_streets.py), the table of
# address lines made from it (tools/generate_address_lines.py), the fold of
# web text (tools/generate_text_fold.py) and the artwork
# (tools/draw_artwork.sh) into a temporary directory and fails if any byte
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

# same_as_committed <made> <committed, from the root> <generator>
same_as_committed() {
  if cmp -s "$1" "$root/$2"; then
    echo "same: $2"
  else
    echo "DIFFERS: $2 is not what $3 makes:"
    diff "$root/$2" "$1" | head -20 || true
    failed=1
  fi
}

"$python" "$root/tools/generate_streets.py" "$work/streets.tsv" >/dev/null
same_as_committed "$work/streets.tsv" data/streets.tsv tools/generate_streets.py
"$python" "$root/tools/generate_address_lines.py" "$root/data/streets.tsv" "$work/address_lines.tsv"
same_as_committed "$work/address_lines.tsv" tests/core/address_lines.tsv tools/generate_address_lines.py
"$python" "$root/tools/generate_text_fold.py" "$work/text_fold_table.cpp"
same_as_committed "$work/text_fold_table.cpp" src/core/text_fold_table.cpp tools/generate_text_fold.py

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
echo "generated files checked: data/streets.tsv, tests/core/address_lines.tsv, src/core/text_fold_table.cpp and $count pictures"

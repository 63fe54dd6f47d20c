#!/usr/bin/env bash
# Times the sample-book generator on the whole book: from scratch, unchanged, and after one
# page text changed. Usage: bench/book_generator.sh [CPU_LIST]   (e.g. 0,1 for two cores)
set -euo pipefail
cd "$(dirname "$0")/.."
run=()
if [[ $# -gt 0 ]]; then
    run=(taskset -c "$1")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r content/book "$work/book"

timed() {
    local label=$1
    local start=$EPOCHREALTIME
    "${run[@]}" tools/generate_book "$work/out" --book "$work/book" >/dev/null
    awk -v label="$label" -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%-28s %8.2f s\n", label, end - start }'
}

echo "book generator on ${1:-all usable cores}"
timed "from scratch"
timed "unchanged"
python3 - "$work/book/Pirate.json" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(text.replace('"the father"', '"the dad"', 1))
PY
timed "one page text changed"

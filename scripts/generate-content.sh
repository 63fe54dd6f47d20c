#!/usr/bin/env bash
# Lays the content tree into the build folder given as the first argument: copies the authored
# content and generates the sample book from content/book (quick when nothing changed).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: generate-content.sh BUILD_DIR}
mkdir -p "$build/content"
# content/book is what the book is generated from; the app reads only what comes out of it.
for entry in content/*; do
    if [[ "$(basename "$entry")" != book && "$(basename "$entry")" != lessons ]]; then
        cp -a "$entry" "$build/content/"
    fi
done
# The lesson scenes read their descriptions through the resource store, like every other text.
rm -rf "$build/content/resources/Lessons"
mkdir -p "$build/content/resources"
cp -a content/lessons "$build/content/resources/Lessons"
tools/generate_book "$build/content/resources"
# The page recogniser's training of every page, cached beside the book (only changed pictures are
# trained again). The tool comes with the build; a build without it trains when a lesson starts.
recognise="$build/tools/recognise/storyglass-recognise"
if [[ -x "$recognise" ]]; then
    "$recognise" --train "$build/content/resources/Book" --threads "${SG_JOBS:-$(nproc)}"
fi

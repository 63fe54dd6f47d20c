#!/usr/bin/env bash
# Lays the content tree into the build folder given as the first argument: copies the authored
# content and generates the sample book from content/book (quick when nothing changed).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: generate-content.sh BUILD_DIR}
mkdir -p "$build/content"
# content/book is what the book is generated from; the app reads only what comes out of it.
for entry in content/*; do
    if [[ "$(basename "$entry")" != book ]]; then
        cp -a "$entry" "$build/content/"
    fi
done
tools/generate_book "$build/content/resources"

#!/usr/bin/env bash
# Lays the content tree into the build folder given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: generate-content.sh BUILD_DIR}
mkdir -p "$build/content"
if [[ -d content ]] && [[ -n "$(ls -A content 2>/dev/null)" ]]; then
    cp -a content/. "$build/content/"
fi

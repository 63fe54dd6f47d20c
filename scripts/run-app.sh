#!/usr/bin/env bash
# Builds the app in release mode and runs it. Arguments are passed to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
scripts/generate-content.sh "$build"
exec "$build/app/storyglass" "$@"

#!/usr/bin/env bash
# Builds the default (Release) configuration with everything in it and runs its tests: the
# optimiser sees code the sanitized build does not (its warnings, and faults that show only when
# the code runs fast), so both builds are kept green.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${SG_RELEASE_BUILD:-build}
# SG_JOBS caps the build and test parallelism where several builds share one machine.
jobs=${SG_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
scripts/generate-content.sh "$build"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"

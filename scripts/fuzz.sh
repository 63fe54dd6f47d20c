#!/usr/bin/env bash
# The fuzz targets of tests/fuzz, built with clang and libFuzzer.
#   scripts/fuzz.sh smoke [BUILD]          every target over its seed corpus, a few seconds each
#   scripts/fuzz.sh run TARGET SECONDS [BUILD]
#                                          one target for that long on one core; new inputs go to
#                                          BUILD/corpus/TARGET, findings to BUILD/findings/TARGET
# Targets: Csv ShortcutTable ProfileList Png Audio Settings TargetCache. BUILD defaults to build-fuzz.
# Without clang the smoke run says so and exits 77, which CTest counts as skipped.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=${1:-smoke}
targets=(Csv ShortcutTable ProfileList Png Audio Settings TargetCache)
if [[ $mode == run ]]; then
    target=$2 seconds=$3 build=${4:-$root/build-fuzz}
else
    build=${2:-$root/build-fuzz}
fi
if ! command -v clang++ > /dev/null; then
    echo "fuzz targets skipped: clang++ is not installed"
    exit 77
fi
cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build "$build" --parallel "${SG_JOBS:-2}" > /dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:allocator_may_return_null=1
corpus() { echo "$root/tests/fuzz/corpus/$1"; }
if [[ $mode == run ]]; then
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    exec "$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "$(corpus "$target")"
fi
for target in "${targets[@]}"; do
    # Seeds first, then a short random walk from them; new inputs go to a scratch folder, the
    # first finding fails the run.
    mkdir -p "$build/smoke/$target"
    log="$build/smoke/$target.log"
    if ! "$build/fuzz_$target" -max_total_time=3 -rss_limit_mb=1024 -artifact_prefix="$build/smoke/" \
        "$build/smoke/$target" "$(corpus "$target")" > "$log" 2>&1; then
        tail -n 30 "$log"
        echo "fuzz_$target found a fault; the input is in $build/smoke/"
        exit 1
    fi
    echo "fuzz_$target: $(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#') runs, clean"
done
echo "fuzz smoke: ${#targets[@]} targets ran clean"

#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Quick when everything is present: one dpkg-query, no network.
set -euo pipefail

packages=(
    # toolchain and test frameworks
    g++ lld cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    # the layout checks of the test command and the static analysis (.clang-tidy)
    clang-format clang-tidy
    # engine facilities
    nlohmann-json3-dev libcli11-dev libsqlite3-dev libsodium-dev libcurl4-openssl-dev
    libcpp-httplib-dev libssl-dev openssl libsndfile1-dev libpng-dev libjpeg-dev
    libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra
    libpcre2-dev
    # page recognition, camera sources and the viewer's QR code
    libopencv-dev
    libzbar-dev
    # reference account server: event-driven HTTP front, PostgreSQL store, load-balancer example
    libboost-dev libpq-dev postgresql haproxy
    # the real window's tests: an X server without a screen
    xvfb xauth
    # fuzz targets (libFuzzer)
    clang libclang-rt-14-dev
    # subject pictures of the sample book
    fonts-noto-color-emoji
    # sample-book generator and content checker (tools/generate_book, tools/check_content)
    python3 python3-pil espeak-ng
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

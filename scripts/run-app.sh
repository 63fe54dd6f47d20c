#!/usr/bin/env bash
# Builds the app in release mode, starts the reference account server on this machine (HTTPS on
# loopback, data in the app's data folder), and runs the app pointed at it. Arguments are passed
# to the app (e.g. --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
scripts/generate-content.sh "$build"

data="${XDG_DATA_HOME:-${HOME:-.}/.local/share}/storyglass"
server_data="$data/account-server"
mkdir -p "$server_data"
tools/account_server/make-dev-cert.sh "$server_data" >/dev/null

# The server picks a free port and says which; the app is pointed at it.
server_log="$server_data/server.log"
coproc SERVER { exec "$build/tools/account_server/storyglass-account-server" --data "$server_data" \
    --cert "$server_data/dev-cert.pem" --key "$server_data/dev-key.pem" --port 0 2>>"$server_log"; }
server_pid=$SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
if ! read -r -t 30 line <&"${SERVER[0]}" || [[ "$line" != "listening on "* ]]; then
    echo "run-app: the account server did not start (see $server_log)" >&2
    exit 1
fi
address=${line#listening on }
echo "run-app: account server at https://$address/Api/ (data in $server_data)"

"$build/app/storyglass" --data "$data" --server-url "https://$address/Api/" \
    --ca "$server_data/dev-cert.pem" "$@"

#!/usr/bin/env bash
# Makes a self-signed certificate and key for 127.0.0.1 and localhost in DIR, for running the
# account server over HTTPS on one machine:
#   DIR/dev-cert.pem  the certificate (give it to the app as its extra trusted CA file)
#   DIR/dev-key.pem   the private key (owner-only)
# Does nothing when DIR already holds a matching pair that is valid for at least another day.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
cert="$dir/dev-cert.pem"
key="$dir/dev-key.pem"

pair_is_usable() {
    [[ -s "$cert" && -s "$key" ]] || return 1
    openssl x509 -in "$cert" -noout -checkend 86400 >/dev/null 2>&1 || return 1
    local cert_key file_key
    cert_key=$(openssl x509 -in "$cert" -noout -pubkey 2>/dev/null) || return 1
    file_key=$(openssl pkey -in "$key" -pubout 2>/dev/null) || return 1
    [[ "$cert_key" == "$file_key" ]]
}

if pair_is_usable; then
    echo "$cert and $key are in place"
    exit 0
fi

mkdir -p "$dir"
umask 077
# Written beside the final names and moved into place together, so that an interrupted run
# never leaves a certificate beside a key it does not match.
tmp_cert=$(mktemp "$dir/.dev-cert.XXXXXX")
tmp_key=$(mktemp "$dir/.dev-key.XXXXXX")
trap 'rm -f "$tmp_cert" "$tmp_key"' EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days 365 \
    -subj "/CN=localhost" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
    -addext "basicConstraints=critical,CA:FALSE" \
    -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=serverAuth" \
    -keyout "$tmp_key" -out "$tmp_cert" 2>/dev/null
chmod 600 "$tmp_key"
chmod 644 "$tmp_cert"
mv -f "$tmp_key" "$key"
mv -f "$tmp_cert" "$cert"
trap - EXIT
echo "made $cert and $key"

#!/usr/bin/env bash
# Remakes tests/data/nrbf from the real formatter. The files are committed; run this only
# when the profiles change.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../tests/data/nrbf"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/build.sh" "$tmp"
for p in typical nulls shared empty renamed; do
  mono "$tmp/SirenCity.exe" write "$p" "$data/$p.bin"
  mono "$tmp/SirenCity.exe" json "$p" > "$data/$p.json"
done
mono "$tmp/SomeGame.exe" write named "$data/named.bin"
mono "$tmp/SomeGame.exe" json named > "$data/named.json"

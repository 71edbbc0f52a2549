#!/usr/bin/env bash
# Builds the formatter peer twice (two library names) into the folder given (default: a new
# temporary folder, printed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(mktemp -d)}
mkdir -p "$out"
mcs -nologo -out:"$out/SirenCity.exe" "$here/NrbfPeer.cs"
mcs -nologo -out:"$out/SomeGame.exe" "$here/NrbfPeer.cs"
echo "$out"

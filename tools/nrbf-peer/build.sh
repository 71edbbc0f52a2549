#!/usr/bin/env bash
# Builds the formatter peer twice (two library names) into the folder given, default ./out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/out}
mkdir -p "$out"
mcs -nologo -out:"$out/SirenCity.exe" "$here/NrbfPeer.cs"
mcs -nologo -out:"$out/SomeGame.exe" "$here/NrbfPeer.cs"

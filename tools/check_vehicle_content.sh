#!/bin/sh
# Fails when the vehicle prefabs or the test city differ from what their tools write now.
set -e
root=$(dirname "$0")/..
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/content/prefabs"
python3 "$root/tools/vehicle_prefabs.py" --out "$tmp" >/dev/null
python3 "$root/tools/test_city.py" --out "$tmp" >/dev/null
status=0
for f in $(cd "$tmp" && find content -type f); do
  if ! cmp -s "$tmp/$f" "$root/$f"; then
    echo "$f is not what its tool writes: run tools/vehicle_prefabs.py and tools/test_city.py" >&2
    status=1
  fi
done
exit $status

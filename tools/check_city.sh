#!/bin/sh
# Fails when the city's files differ from what tools/city.py writes now, or when a file of the
# city's folder is one the tool no longer writes.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$root/tools/city.py" --out "$tmp" >/dev/null
status=0
for f in $(cd "$tmp" && find content -type f | sort); do
  if ! cmp -s "$tmp/$f" "$root/$f"; then
    echo "$f is not what tools/city.py writes: run python3 tools/city.py" >&2
    status=1
  fi
done
for f in $(cd "$root" && find content/world/city -type f | sort); do
  if [ ! -e "$tmp/$f" ]; then
    echo "$f is no longer written by tools/city.py: remove it" >&2
    status=1
  fi
done
exit $status

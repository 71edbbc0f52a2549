#!/usr/bin/env bash
# sirencity save write, then save show, on the real program: the JSON comes back the same and
# the file is the one the .NET formatter writes for that record; bad input changes nothing.
set -euo pipefail
sirencity=$1
data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/Data/GameData"

"$sirencity" --data-dir "$dir" save write < "$data/nrbf/typical.json" > /dev/null
cmp "$file" "$data/nrbf/typical.bin"
"$sirencity" --data-dir "$dir" save show > "$dir/a.json"
"$sirencity" --data-dir "$dir" save write < "$dir/a.json" > /dev/null
cmp "$file" "$data/nrbf/typical.bin"
"$sirencity" --data-dir "$dir" save show > "$dir/b.json"
cmp "$dir/a.json" "$dir/b.json"

# Nulls come out as null.
"$sirencity" save write --file "$dir/nulls" < "$data/nrbf/nulls.json" > /dev/null
"$sirencity" save show --file "$dir/nulls" | grep -q '"Guns": null'

# A wrong field: exit 1, a message naming it, the file untouched.
if sed 's/"coins"/"coinz"/' "$dir/a.json" | "$sirencity" --data-dir "$dir" save write 2> "$dir/err"; then
  echo "a wrong field was accepted"; exit 1
fi
grep -q '"coinz" is not a field of GameData' "$dir/err"
cmp "$file" "$data/nrbf/typical.bin"

# A damaged file: exit 1 and left as it is.
head -c 300 "$data/nrbf/typical.bin" > "$file"
if "$sirencity" --data-dir "$dir" save show > /dev/null 2> "$dir/err"; then
  echo "a damaged file was shown"; exit 1
fi
grep -q "not a readable saved game" "$dir/err"
test "$(stat -c %s "$file")" = 300
echo "save tool round trip: ok"

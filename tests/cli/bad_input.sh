#!/usr/bin/env bash
# The real program on a table of bad inputs: every refusal exits 1 (never by a signal, never a
# hang), and its message names the file and the reason.
set -uo pipefail
sirencity=$1
data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mkfifo "$dir/pipe"
mkdir -p "$dir/folder"
printf '\0\1\2 not a save' > "$dir/damaged"
echo '{"coins": 1e999}' > "$dir/huge.json"
echo '{"objects":[{"name":"A","position":[1e999,0,0]}]}' > "$dir/huge.scene.json"
echo "{\"objects\":[{\"prefab\":\"$dir/folder\"}]}" > "$dir/folder_prefab.scene.json"
head -c 200000 /dev/zero | tr '\0' '[' > "$dir/deep.scene.json"
truncate -s 5M "$dir/big"

failures=0
# check "what" "file" "reason" [< input] -- command...
check() {
  local what=$1 file=$2 reason=$3 input=$4
  shift 4
  local status=0
  timeout 60 "$@" < "$input" > /dev/null 2> "$dir/err" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL $what: exit status $status, wanted 1"; failures=$((failures + 1))
  elif ! grep -qF -- "$file" "$dir/err" || ! grep -qF -- "$reason" "$dir/err"; then
    echo "FAIL $what: the message does not name \"$file\" and \"$reason\":"; cat "$dir/err"
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

check "show a device"        /dev/zero   "is not a regular file"        /dev/null "$sirencity" save show --file /dev/zero
check "show a pipe"          "$dir/pipe" "is not a regular file"        /dev/null "$sirencity" save show --file "$dir/pipe"
check "show a folder"        "$dir/folder" "is a folder"                /dev/null "$sirencity" save show --file "$dir/folder"
check "show a huge file"     "$dir/big"  "more than the 4 MiB"          /dev/null "$sirencity" save show --file "$dir/big"
check "show a damaged file"  "$dir/damaged" "is not a readable saved game" /dev/null "$sirencity" save show --file "$dir/damaged"
check "show no file"         "$dir/none" "there is no saved game"       /dev/null "$sirencity" save show --file "$dir/none"
check "write 1e999"          "$dir/out"  "number overflow"              "$dir/huge.json" "$sirencity" save write --file "$dir/out"
check "write endless input"  "$dir/out"  "more than 16 MiB"             /dev/zero "$sirencity" save write --file "$dir/out"
check "write over a pipe"    "$dir/pipe" "is not a regular file"        "$data/nrbf/typical.json" "$sirencity" save write --file "$dir/pipe"
check "check a device"       /dev/zero   "is not a regular file"        /dev/null "$sirencity" content check /dev/zero
check "check a pipe"         "$dir/pipe" "is not a regular file"        /dev/null "$sirencity" content check "$dir/pipe"
check "check a folder"       "$dir/folder" "is a folder"                /dev/null "$sirencity" content check "$dir/folder"
check "check 1e999"          huge.scene.json "number overflow"          /dev/null "$sirencity" content check "$dir/huge.scene.json"
check "check a folder prefab" "$dir/folder" "is a folder"               /dev/null "$sirencity" content check "$dir/folder_prefab.scene.json"
check "check deep nesting"   deep.scene.json "nested too deep"          /dev/null "$sirencity" content check "$dir/deep.scene.json"
check "check no file"        "$dir/none" "cannot open"                  /dev/null "$sirencity" content check "$dir/none"
test -p "$dir/pipe" || { echo "FAIL the pipe was replaced"; failures=$((failures + 1)); }
test ! -e "$dir/out" || { echo "FAIL a refused write left a file"; failures=$((failures + 1)); }
exit $((failures > 0))

#!/bin/sh
# usage: help_and_no_display.sh SIRENCITY
# Each command answers --help (and -h) on standard output with status 0, and a file or script
# named --help is never opened. play without a display ends with status 1 and a message.
set -u
bin=$1
fail=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for words in "--help" "play --help" "play -h" "sim --help" "save --help" "save show --help" \
             "save write --help" "content --help" "content check --help" "content check -h" \
             "autoplay --help" "navmesh --help" "navmesh build --help"; do
    # shellcheck disable=SC2086
    "$bin" $words </dev/null >"$out" 2>&1
    code=$?
    if [ "$code" -ne 0 ]; then
        echo "FAIL: sirencity $words ended with status $code"; cat "$out"; fail=1
    elif ! grep -q "usage: sirencity" "$out"; then
        echo "FAIL: sirencity $words printed no usage"; cat "$out"; fail=1
    elif grep -q -- "--help:\|cannot read\|No such\|unknown" "$out"; then
        echo "FAIL: sirencity $words took --help for something else"; cat "$out"; fail=1
    fi
done

data=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$data" play --frames 1 >"$out" 2>&1
code=$?
rm -rf "$data"
if [ "$code" -ne 1 ]; then
    echo "FAIL: play without a display ended with status $code, not 1"; cat "$out"; fail=1
elif ! grep -q "no display" "$out"; then
    echo "FAIL: play without a display did not say so"; cat "$out"; fail=1
fi
exit $fail

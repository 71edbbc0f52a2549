#!/bin/sh
# Pictures of each kind of level for docs/screenshots, in English and in Chinese: the autopilot
# plays the level in the window (play --demo) at a fixed frame length, and the frame at the
# chosen second of play is kept.
#   tools/level_screenshots.sh [build/dev/app/sirencity] [NAME...]
# With names (e.g. chase helicopter) only those are taken again. A long level does not always
# play out frame for frame the same: look at each picture, take again the ones that miss.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/dev/app/sirencity}
[ $# -gt 0 ] && shift
only="$*"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # name, level, seconds of play
  case " ${only:-$1} " in *" $1 "*) ;; *) return 0 ;; esac
  for lang in en zh; do
    out="docs/screenshots/level_$1_$lang.png"
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$tmp/$1_$lang" play --demo --level "$2" \
      --language "$lang" --frame-time 0.02 --screenshot-at "$3" "$root/$out" >/dev/null 2>&1
    echo "$out"
  done
}
shot chase 1-2 18        # the red car ahead at speed
shot quads 1-4 32        # the bike in the park, a quad on the dirt track
shot bus 1-5 18          # the gang's car at the bus, the officer on foot
shot fight 2-3 20        # among the docks' containers
shot helicopter 1-11 83  # the helicopter over the docks at dusk

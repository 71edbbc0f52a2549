#!/bin/sh
# Pictures of the city's districts for docs/screenshots: the viewing scene from still cameras,
# by day, at dusk and at night (the dusk and night scenes are the day scene with the tool's other
# atmospheres, written to a temporary folder).
#   tools/city_screenshots.sh [build/dev/app/sirencity]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/dev/app/sirencity}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$root" "$tmp" <<'PY'
import json, sys
sys.dont_write_bytecode = True
root, tmp = sys.argv[1], sys.argv[2]
sys.path.insert(0, root + '/tools')
import city  # the tool's time-of-day settings
scene = json.load(open(root + '/content/scenes/City.scene.json'))
# the still camera looks instead of the riding one, without the riding controls over the picture
scene['objects'] = [o for o in scene['objects'] if o['name'] not in ('Camera', 'RideCanvas', 'MiniMap')]
airs = dict(city.ATMOSPHERES)
airs['clear'] = dict(airs['day'], fogStart=500, fogEnd=1600)
for name, fields in airs.items():
    for o in scene['objects']:
        if o['name'] == 'Atmosphere':
            o['components'][0]['fields'] = fields
    json.dump(scene, open('%s/City_%s.scene.json' % (tmp, name), 'w'))
PY
shot() {  # name, time of day, camera
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$tmp/data" play --scene "$tmp/City_$2.scene.json" \
    --camera "$3" --frames 10 --screenshot "$root/docs/screenshots/city_$1.png" >/dev/null 2>&1
  echo "docs/screenshots/city_$1.png"
}
shot overview clear "0,330,-470,40,0"
shot downtown day "-60,12,-60,12,45"
shot highway day "-175,9,20,8,75"
shot docks day "-150,20,330,20,90"
shot bridge day "-100,9,225,12,0"
shot suburbs day "-60,8,-330,15,60"
shot park day "-200,15,-10,15,-45"
shot oldtown day "150,10,60,10,45"
shot downtown_dusk dusk "-60,6,-60,8,45"
shot downtown_night night "-60,6,-60,8,45"
shot suburbs_night night "-60,5,-330,10,60"

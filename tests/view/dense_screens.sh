#!/usr/bin/env bash
# The window at device pixel ratios 1, 1.5 and 2 (QT_SCALE_FACTOR), each on an X screen
# of the same logical size, so the layout is the same: the window has 1.5 and 2 times the
# pixels, and at 2 the pictures and letters are drawn with them, not as doubled pixels of
# the small drawing. Pictures (dense-1.png, dense-1.5.png, dense-2.png and the three
# side-by-side.png) go to OUT_DIR.
#   dense_screens.sh ZELLPORT ZELLPORT_SIM GRAB OUT_DIR
set -euo pipefail
app=$1 sim=$2 grab=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
export HERE=$here
command -v Xvfb >/dev/null || { echo "SKIP: needs Xvfb"; exit 0; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.png
. "$here/../world/sim_instances.sh"
. "$here/../support/own_xvfb.sh"
export QT_QPA_PLATFORM=xcb
"$sim" new --computers 3 >/dev/null
"$sim" plug 1 scanner >/dev/null
"$sim" plug 2 printer >/dev/null

shot() {  # shot FACTOR: the window on a screen of 1280 x 800 logical pixels
  local factor=$1 w h display xvfb i win=""
  w=$(python3 -c "print(round(1280 * $factor))"); h=$(python3 -c "print(round(800 * $factor))")
  start_own_xvfb "${w}x${h}x24" || fail "Xvfb did not start at factor $factor"
  display=$DISPLAY
  xvfb=$own_xvfb_pid
  pids+=("$xvfb")
  for i in $(seq 1 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  mkdir -p "$work/pc1"
  (cd "$work/pc1" && DISPLAY=$display QT_SCALE_FACTOR=$factor ZELLPORT_SIM_PC=1 ZELLPORT_CONFIG_DIR=$work/pc1 exec "$app") \
    >"$out/pc1-$factor.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for i in $(seq 1 200); do
    win=$(DISPLAY=$display xdotool search --onlyvisible --name '^USB Zellport - PC Port No: 1$' 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window at factor $factor"
  sleep 1.5  # the first ticks have identified the devices
  DISPLAY=$display "$grab" "$out/dense-$factor.png" "$win"
  kill "$pid" "$xvfb" 2>/dev/null || true
  wait "$pid" "$xvfb" 2>/dev/null || true
}
for factor in 1 1.5 2; do shot "$factor"; done
python3 "$here/window_pictures.py" sidebyside "$out/side-by-side.png" "$out/dense-1.png" "$out/dense-1.5.png" "$out/dense-2.png"

python3 - "$out" <<'PY'
import struct, sys
sys.path.insert(0, __import__('os').environ['HERE'])
from window_pictures import read_png
out = sys.argv[1]
def size(path):
    return struct.unpack('>II', open(path, 'rb').read()[16:24])
sizes = {f: size(f'{out}/dense-{f}.png') for f in ('1', '1.5', '2')}
w1, h1 = sizes['1']
for f, (w, h) in sizes.items():
    print(f'factor {f}: window {w} x {h}')
    if abs(w - w1 * float(f)) > 3 or abs(h - h1 * float(f)) > 3:
        sys.exit(f'FAIL: at factor {f} the window is {w} x {h}, not {float(f)} times {w1} x {h1}')
# At 2, below the menu bar, the aligned 2 x 2 blocks on an edge (not one colour, or not the
# colour of the block to the right or below): how many are not one colour. Pictures and
# letters drawn small and doubled have none; drawn with the screen's pixels, most.
w, h = sizes['2']
pixel = read_png(f'{out}/dense-2.png')
def block(x, y):
    return (pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1))
edges = mixed = 0
for y in range(80, h - 3, 2):
    for x in range(0, w - 3, 2):
        b = block(x, y)
        one = len(set(b)) == 1
        if one and b == block(x + 2, y) and b == block(x, y + 2):
            continue
        edges += 1
        mixed += not one
share = mixed / max(edges, 1)
print(f'factor 2: {mixed} of {edges} 2x2 blocks on edges are not one colour ({share:.0%})')
if share < 0.3:
    sys.exit('FAIL: at factor 2 the picture is doubled pixels of the small drawing')
PY

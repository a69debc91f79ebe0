#!/usr/bin/env bash
# The window at the fractional device pixel ratios 1.25 and 1.5 (QT_SCALE_FACTOR), each on
# an X server of its own, repainted in parts as a user makes it: the default printer's tip
# shown by resting on it and taken away, the scanner dragged over the window and back onto
# its port. Then a new window size makes the window paint everything afresh, and the
# picture after the partial repaints must equal it pixel for pixel: nothing left stale,
# no device pixel a rectangle only partly covers left out. Pictures go to OUT_DIR.
#   partial_repaint_under_x.sh ZELLPORT ZELLPORT_SIM ZELLPORTCTL GRAB OUT_DIR
set -euo pipefail
app=$1 sim=$2 ctl=$3 grab=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
pictures() { python3 "$here/window_pictures.py" "$@"; }
command -v Xvfb >/dev/null || { echo "SKIP: needs Xvfb"; exit 0; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.png
. "$here/../world/sim_instances.sh"
. "$here/../support/own_xvfb.sh"
export QT_QPA_PLATFORM=xcb
"$sim" new --computers 2 >/dev/null
"$sim" plug 1 printer >/dev/null
"$sim" plug 2 scanner >/dev/null

settled() {  # settled WINDOW NAME: grabs until two grabs in a row are the same picture
  local i
  "$grab" "$out/$2.png" "$1"
  for i in $(seq 1 20); do
    sleep 0.4
    "$grab" "$out/$2.again.png" "$1"
    cmp -s "$out/$2.png" "$out/$2.again.png" && { rm -f "$out/$2.again.png"; return 0; }
    mv "$out/$2.again.png" "$out/$2.png"
  done
  fail "the window never settled for $2"
}

at_ratio() {  # at_ratio FACTOR
  local factor=$1 xvfb pid win="" i menubar lw lh px py qx qy n
  start_own_xvfb 1600x1000x24 || fail "Xvfb did not start at factor $factor"
  xvfb=$own_xvfb_pid
  pids+=("$xvfb")
  rm -rf "$work/pc1"
  mkdir -p "$work/pc1"
  (cd "$work/pc1" && QT_SCALE_FACTOR=$factor ZELLPORT_SIM_PC=1 ZELLPORT_CONFIG_DIR=$work/pc1 exec "$app") \
    >"$out/pc1-$factor.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for i in $(seq 1 200); do
    win=$(xdotool search --onlyvisible --name '^USB Zellport - PC Port No: 1$' 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window at factor $factor"
  xdotool windowmove "$win" 0 0
  ZELLPORT_SIM_PC=1 "$ctl" default-printer 1 >/dev/null || fail "the printer did not become the default"
  sleep 2.5  # the ticks have identified the devices and marked the default printer
  "$grab" "$out/start-$factor.png" "$win"
  menubar=$(pictures menubar "$out/start-$factor.png") || fail "no picture under the menu bar at factor $factor"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  # The view's points are logical; the pointer moves in the screen's device pixels.
  lw=$(python3 -c "print(round($WIDTH / $factor))")
  lh=$(python3 -c "print(round(($HEIGHT - $menubar) / $factor))")
  declare -A at
  while read -r name x y; do
    at[$name]=$(python3 -c "print(round($x * $factor), round($y * $factor + $menubar))")
  done < <(pictures points "$lw" "$lh")
  read -r px py <<<"${at[port0]}"
  read -r qx qy <<<"${at[port1]}"

  xdotool mousemove "$px" "$py"
  sleep 0.8
  "$grab" "$out/tip-$factor.png" "$win"
  [ "$(pictures changed "$out/start-$factor.png" "$out/tip-$factor.png" "$px" $((py + 60)) 12)" -gt 50 ] ||
    fail "no tip under the default printer at factor $factor"
  xdotool mousemove 5 $((menubar + 5))
  sleep 0.5
  xdotool mousemove "$qx" "$qy" mousedown 1
  sleep 0.2
  for i in $(seq 1 30); do xdotool mousemove $((qx + i * 13)) $((qy - i * 9)); sleep 0.03; done
  "$grab" "$out/drag-$factor.png" "$win"
  for i in $(seq 30 -1 0); do xdotool mousemove $((qx + i * 13 + 3)) $((qy - i * 9 + 1)); sleep 0.03; done
  xdotool mousemove "$qx" "$qy"
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  xdotool mousemove 5 $((menubar + 5))
  settled "$win" "partial-$factor"
  [ "$(pictures changed "$out/start-$factor.png" "$out/drag-$factor.png" $((qx + 390)) $((qy - 270)) 12)" -gt 50 ] ||
    fail "the drag picture was not drawn at factor $factor"

  xdotool windowsize "$win" $((WIDTH + 40)) $((HEIGHT + 40))
  sleep 0.7
  xdotool windowsize "$win" "$WIDTH" "$HEIGHT"
  sleep 0.5
  settled "$win" "whole-$factor"
  read -r n first <<<"$(pictures mismatch "$out/partial-$factor.png" "$out/whole-$factor.png")"
  echo "factor $factor: $n pixels differ between the partial repaints and a whole paint ${first:-}"
  [ "$n" = 0 ] || fail "at factor $factor the partial repaints left $n pixels a whole paint does not show (${first:-})"
  kill "$pid" "$xvfb" 2>/dev/null || true
  wait "$pid" "$xvfb" 2>/dev/null || true
}
for factor in 1.25 1.5; do at_ratio "$factor"; done

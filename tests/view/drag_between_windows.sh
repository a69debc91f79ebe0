#!/usr/bin/env bash
# Two program windows, computers 1 and 2, on one simulated world, driven under X like a
# user: the scanner is dragged from the hub box of computer 1's window onto computer 2's
# tile; the switch connects the port to computer 2 and both windows show the scanner in
# computer 2's tile. Then computer 2 is renamed through Edit > Computer Name 2 and the
# name is in computer 1's Zellport.ini once its window is closed. Pictures go to OUT_DIR.
#   drag_between_windows.sh ZELLPORT ZELLPORT_SIM GRAB CLOSE OUT_DIR
set -euo pipefail
app=$1 sim=$2 grab=$3 close=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
pictures() { python3 "$here/window_pictures.py" "$@"; }
[ -n "${DISPLAY:-}" ] || { echo "SKIP: needs an X display (run under xvfb-run)"; exit 0; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.png
. "$here/../world/sim_instances.sh"
export QT_QPA_PLATFORM=xcb
"$sim" new --computers 2 >/dev/null
"$sim" plug 1 scanner >/dev/null

window_of() {
  local id="" i
  for i in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^USB Zellport - PC Port No: $1\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window of computer $1"
}
switched_to() {  # the computer port 1 is switched to, as the switch has it
  "$sim" show --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["switches"][0]["ports"][0]["switchedTo"])'
}
shoot() { xdotool windowraise "$1"; sleep 0.3; "$grab" "$out/$2.png" "$1"; }
step() { sleep 0.05; }

start_pc 1
start_pc 2
w1=$(window_of 1)
w2=$(window_of 2)
# Both windows are centred; moved apart, each shows most of its picture.
xdotool windowmove "$w1" 0 0
xdotool windowmove "$w2" 720 450
menubar=
for i in $(seq 1 40); do
  shoot "$w1" pc1-before
  menubar=$(pictures menubar "$out/pc1-before.png") && break
  sleep 0.25
done
[ -n "$menubar" ] || fail "computer 1's window never painted its picture"
eval "$(xdotool getwindowgeometry --shell "$w1")"
declare -A at
while read -r name x y; do at[$name]="$x $((y + menubar))"; done < <(pictures points "$WIDTH" "$((HEIGHT - menubar))")
read -r px py <<<"${at[port0]}"
read -r qx qy <<<"${at[port1]}"
read -r sx sy <<<"${at[slot10]}"
read -r ex ey <<<"${at[slot11]}"
# shows PC NAME TEST...: polls (10 s) until computer PC's window, saved as NAME, passes
# every TEST: "device X Y X2 Y2" (the squares differ) or "same X Y X2 Y2".
shows() {
  local pc=$1 name=$2 w i ok; shift 2
  w=$w1; [ "$pc" = 2 ] && w=$w2
  for i in $(seq 1 40); do
    shoot "$w" "$name"
    ok=1
    for test in "$@"; do
      read -r kind ax ay bx by <<<"$test"
      n=$(pictures differ "$out/$name.png" "$ax" "$ay" "$bx" "$by" 20)
      if [ "$kind" = device ]; then [ "$n" -gt 50 ] || ok=0; else [ "$n" -lt 50 ] || ok=0; fi
    done
    [ "$ok" = 1 ] && return 0
    sleep 0.25
  done
  return 1
}
shows 1 pc1-before "device $px $py $qx $qy" || fail "computer 1's hub box does not show the scanner on port 1"
shows 2 pc2-before "device $px $py $qx $qy" || fail "computer 2's hub box does not show the scanner on port 1"

# The drag, in computer 1's window (its top-left corner is the screen's).
xdotool windowraise "$w1"; sleep 0.3
read -r tx ty <<<"${at[tile1]}"
xdotool mousemove "$px" "$py"; step
xdotool mousedown 1; step
xdotool mousemove $((px + 3)) $((py + 3)); step
xdotool mousemove $(((px + tx) / 2)) $(((py + ty) / 2)); step
xdotool mousemove "$tx" $((ty + 40)); sleep 0.3
"$grab" "$out/pc1-dragging.png" "$w1"
xdotool mouseup 1
for i in $(seq 1 30); do [ "$(switched_to)" = 2 ] && break; sleep 0.1; done
[ "$(switched_to)" = 2 ] || fail "port 1 is switched to computer $(switched_to), not 2"
echo "after the drop the switch connects port 1 to computer 2:"
"$sim" show --json | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["switches"][0]["ports"][0]))'
# Within a few ticks computer 2 sees the scanner and both windows follow the switch: in
# each, computer 2's first slot differs from its empty neighbour and the hub box's first
# port looks like the empty second one.
for pc in 1 2; do
  shows "$pc" "pc$pc-after-drop" "device $sx $sy $ex $ey" "same $px $py $qx $qy" ||
    fail "computer $pc's window does not show the scanner in computer 2's tile alone"
done
echo "both windows show the scanner in computer 2's tile"

# Edit > Computer Name 2 in computer 1's window; the comma and the hyphen do not go in.
read -r lx ly <<<"${at[tile1]}"
ly=$((ly - 30))  # the name label above the tile
opened=0
for attempt in 1 2 3; do
  xdotool windowraise "$w1"; sleep 0.3
  xdotool mousemove 20 $((menubar / 2)) click 1; sleep 0.5
  xdotool key 2; sleep 0.5
  "$grab" "$out/pc1-box.png" "$w1"
  if [ "$(pictures changed "$out/pc1-box.png" "$out/pc1-after-drop.png" "$lx" "$ly" 8)" -gt 10 ]; then opened=1; break; fi
  xdotool key Escape; sleep 0.3
done
[ "$opened" = 1 ] || fail "Edit > Computer Name 2 opened no box over the label"
xdotool type --delay 40 "Lab,-7x"; sleep 0.3
"$grab" "$out/pc1-renaming.png" "$w1"
xdotool key Return; sleep 0.3
"$grab" "$out/pc1-renamed.png" "$w1"
"$close" "$w1"
wait "${pids[0]}" || true
pids=("${pids[@]:1}")
grep -qx "CPU1=Lab7x" "$work/pc1/Zellport.ini" || fail "Zellport.ini: $(cat "$work/pc1/Zellport.ini" 2>&1)"
echo "computer 1's Zellport.ini after closing:"
cat "$work/pc1/Zellport.ini"

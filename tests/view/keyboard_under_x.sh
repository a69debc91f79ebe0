#!/usr/bin/env bash
# The keyboard alone, under X, on a program window of computer 1 of three: Tab to the
# scanner in the hub box, Space, 3, Enter moves it to computer 3's tile (the switch
# connects its port to computer 3 and records the owner); R sets its R mark in the
# switch; F2 renames computer 3, and the name is in Zellport.ini once the window closes.
# Pictures go to OUT_DIR.
#   keyboard_under_x.sh ZELLPORT ZELLPORT_SIM GRAB CLOSE OUT_DIR
set -euo pipefail
app=$1 sim=$2 grab=$3 close=$4 out=$5
[ -n "${DISPLAY:-}" ] || { echo "SKIP: needs an X display (run under xvfb-run)"; exit 0; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.png
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../world/sim_instances.sh"
export QT_QPA_PLATFORM=xcb
"$sim" new --computers 3 >/dev/null
"$sim" plug 1 scanner >/dev/null

port1() {  # FIELD of port 1 as the switch has it: switchedTo, raw, owner, redMark
  "$sim" show --json | python3 -c "import json,sys; p=json.load(sys.stdin)['switches'][0]['ports'][0]; print(p['$1'] if '$1' == 'switchedTo' else p['deviceValue']['$1'])"
}
wait_for() {  # wait_for FIELD VALUE: polls the switch for 3 s
  local i
  for i in $(seq 1 30); do [ "$(port1 "$1")" = "$2" ] && return 0; sleep 0.1; done
  fail "port 1 $1 is $(port1 "$1"), not $2"
}
key() { xdotool key --delay 60 "$@"; sleep 0.15; }

start_pc 1
w=""
for i in $(seq 1 100); do
  w=$(xdotool search --onlyvisible --name '^USB Zellport - PC Port No: 1$' 2>/dev/null | head -1) || true
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || fail "no window of computer 1"
sleep 1  # the first tick has identified the scanner
xdotool windowfocus --sync "$w"; sleep 0.3
"$grab" "$out/1-start.png" "$w"

# Tiles 1 to 4 (no devices in them yet), then the hub box's first port.
key Tab Tab Tab Tab
"$grab" "$out/2-focus-on-scanner.png" "$w"
key space 3
"$grab" "$out/3-carried-to-pc3.png" "$w"
key Return
wait_for switchedTo 3
wait_for owner 3
echo "Space, 3, Enter: port 1 is switched to computer 3, owner 3 (device value $(port1 raw))"
"$grab" "$out/4-dropped.png" "$w"

# The focus followed the scanner into computer 3's tile.
key r
wait_for redMark True
echo "R: the R mark is set in the switch (device value $(port1 raw))"
"$grab" "$out/5-r-mark.png" "$w"

key F2; sleep 0.3
xdotool type --delay 60 "Lab"; sleep 0.2
"$grab" "$out/6-renaming.png" "$w"
key Return
"$grab" "$out/7-renamed.png" "$w"
"$close" "$w"
wait "${pids[0]}" || true
pids=()
grep -qx "CPU2=Lab" "$work/pc1/Zellport.ini" || fail "Zellport.ini: $(cat "$work/pc1/Zellport.ini" 2>&1)"
echo "F2: computer 3 renamed; Zellport.ini has CPU2=Lab"
"$sim" show | sed -n '/^Switch/,/^$/p'

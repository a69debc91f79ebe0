#!/usr/bin/env bash
# The program as a Wayland client, under a headless weston of its own: the window shows
# and draws; the gestures, driven through the keyboard path by a screen reader's actions
# (Wayland gives no synthetic pointer or keys), move the scanner to computer 3 and set its
# R mark in the switch; a cascaded switch's window opens; a second start only raises the
# first; nothing warns about placement or activation. Screenshots by weston go to OUT_DIR.
#   wayland_check.sh ZELLPORT ZELLPORT_SIM OUT_DIR
set -euo pipefail
app=$1 sim=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v weston >/dev/null && command -v weston-screenshooter >/dev/null || { echo "SKIP: needs weston"; exit 0; }
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] || { echo "SKIP: needs qt6-wayland"; exit 0; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "SKIP: needs a session bus (run under dbus-run-session)"; exit 0; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "SKIP: needs gir1.2-atspi-2.0 and python3-gi"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt
. "$here/../world/sim_instances.sh"
unset DISPLAY
export WAYLAND_DISPLAY=wl-zellport QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus, started by the session bus on first use, keeps its socket in
# this run's own runtime folder, not in one every run on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" ${DISPLAY:+DISPLAY="$DISPLAY"} ||
  fail "cannot set the session bus's activation environment"
reader() { /usr/bin/python3 -W ignore "$here/reader_client.py" "$@"; }
port() {  # port N FIELD: switchedTo or a device-value field of port N as the switch has it
  "$sim" show --json | python3 -c "import json,sys; p=json.load(sys.stdin)['switches'][0]['ports'][$1-1]; print(p['$2'] if '$2' == 'switchedTo' else p['deviceValue']['$2'])"
}
wait_port() {  # wait_port N FIELD VALUE
  local i
  for i in $(seq 1 30); do [ "$(port "$1" "$2")" = "$3" ] && return 0; sleep 0.1; done
  fail "port $1 $2 is $(port "$1" "$2"), not $3"
}
shoot() {  # shoot NAME: the whole output, as weston has it
  local before
  before=$(ls "$work"/shots 2>/dev/null | wc -l)
  (cd "$work/shots" && timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
  mv "$(ls -t "$work"/shots/*.png | head -1)" "$out/$1.png"
}
colour_count() { python3 "$here/window_pictures.py" count "$@"; }  # colour_count PNG R G B

mkdir -p "$work/shots"
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=1280 --height=800 \
  --idle-time=0 --debug >"$out/weston.log" 2>&1 &
pids+=($!)
for i in $(seq 1 50); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston did not start: $(tail -3 "$out/weston.log")"

"$sim" new --computers 3 >/dev/null
"$sim" plug 1 scanner >/dev/null
"$sim" plug 2 switch >/dev/null
start_pc 1
pid=${pids[-1]}
reader wait "$pid" "Scanner in the hub box, Port 1" 15 >/dev/null || fail "the window never shows the scanner"
sleep 0.5
shoot 1-shown
blue=$(colour_count "$out/1-shown.png" 35 106 168)
[ "$blue" -gt 500 ] || fail "the screenshot shows no tile frames ($blue frame-blue pixels)"
echo "the window shows and draws under weston ($blue frame-blue pixels, sampled)"

reader do "$pid" "Scanner in the hub box, Port 1" "Move to PC 3"
wait_port 1 switchedTo 3
wait_port 1 owner 3
reader wait "$pid" "Scanner, owned by PC 3" >/dev/null
reader do "$pid" "Scanner, owned by PC 3" "Set R mark"
wait_port 1 redMark True
echo "by the keyboard path: port 1 switched to computer 3, owner 3, R mark set"
sleep 0.5
shoot 2-moved-and-marked
red=$(colour_count "$out/2-moved-and-marked.png" 222 36 49)
[ "$red" -gt 50 ] || fail "the screenshot shows no red scanner ($red red pixels)"

# The cascaded switch: onto this computer's tile, then its window.
reader do "$pid" "Hub in the hub box, Port 2" "Move to HOST PC"
reader wait "$pid" "Hub, owned by HOST PC" >/dev/null || fail "the hub did not come to this computer's tile"
reader do "$pid" "Hub, owned by HOST PC" "Open cascaded switch"
child=""
for i in $(seq 1 50); do
  for p in /proc/[0-9]*; do
    [ "$(cat "$p/cmdline" 2>/dev/null | tr '\0' ' ')" = "$app 1 1 1,3 " ] && child=${p#/proc/}
  done
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || fail "no window was started for the cascaded switch"
pids+=("$child")
# On a loaded machine a new window can take a while to join the accessibility bus.
shown=0
for attempt in 1 2 3; do
  kill -0 "$child" 2>/dev/null || fail "the cascaded switch's window ended: process $child is gone"
  reader tree "$child" >"$out/cascade-tree.txt" 2>"$out/cascade-reader.txt" && { shown=1; break; }
done
[ "$shown" = 1 ] || fail "the cascaded window shows no switch: $(tail -1 "$out/cascade-reader.txt")"
sleep 1
shoot 3-cascaded-window
echo "the cascaded switch's window opened (process $child)"

# A second start of computer 1 only raises the first window.
(cd "$work/pc1" && ZELLPORT_SIM_PC=1 ZELLPORT_CONFIG_DIR=$work/pc1 timeout 10 "$app") >"$out/second-start.log" 2>&1 ||
  fail "the second start did not end cleanly: $(cat "$out/second-start.log")"
sleep 0.5
if grep -iE 'warn|does not support|not supported|qt\.qpa' "$out/pc1.log" "$out/second-start.log"; then
  fail "the program warned under Wayland"
fi
echo "no warnings from the program under Wayland"

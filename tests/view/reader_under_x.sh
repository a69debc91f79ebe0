#!/usr/bin/env bash
# The switch view read by a screen-reader client over AT-SPI, on the test's own session
# bus under X: the tree before; the scanner moved to computer 3 by its element's action
# (the switch connects the port and records the owner); then moved by others, followed by
# the reader: to computer 2 by computer 2 (zellportctl there), and in the simulated world
# unplugged from port 1 and plugged into port 3; the tree after. Output goes to OUT_DIR.
#   reader_under_x.sh ZELLPORT ZELLPORT_SIM ZELLPORTCTL OUT_DIR
set -euo pipefail
app=$1 sim=$2 ctl=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "SKIP: needs an X display (run under xvfb-run)"; exit 0; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "SKIP: needs a session bus (run under dbus-run-session)"; exit 0; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 0; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: needs at-spi2-core"; exit 0; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "SKIP: needs gir1.2-atspi-2.0 and python3-gi"; exit 0; }
mkdir -p "$out"
rm -f "$out"/*.txt
. "$here/../world/sim_instances.sh"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus, started by the session bus on first use, keeps its socket in
# this run's own runtime folder, not in one every run on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" ${DISPLAY:+DISPLAY="$DISPLAY"} ||
  fail "cannot set the session bus's activation environment"
reader() { /usr/bin/python3 -W ignore "$here/reader_client.py" "$@"; }
"$sim" new --computers 3 >/dev/null
"$sim" plug 1 scanner >/dev/null
port1() {  # FIELD of port 1 as the switch has it: switchedTo or owner
  "$sim" show --json | python3 -c "import json,sys; p=json.load(sys.stdin)['switches'][0]['ports'][0]; print(p['$1'] if '$1' == 'switchedTo' else p['deviceValue']['$1'])"
}

start_pc 1
pid=${pids[0]}
reader wait "$pid" "Scanner in the hub box, Port 1" 15 >/dev/null || fail "the reader never finds the scanner in the hub box"
reader tree "$pid" | tee "$out/tree-before.txt"
grep -q 'list item: "Scanner in the hub box, Port 1" \[focusable\] actions: Move to HOST PC; Move to PC 2; Move to PC 3' "$out/tree-before.txt" ||
  fail "the hub box's scanner is not offered to the connected computers"
grep -q 'panel: "PC 4, not connected" \[focusable, unavailable\]' "$out/tree-before.txt" || fail "computer 4 is not told apart"

reader listen "$pid" 20 >"$out/events.txt" &
listener=$!
sleep 1
# The keyboard's focus mark, told as the focus: Tab from computer 1's tile to computer 2's.
w=$(xdotool search --onlyvisible --name '^USB Zellport - PC Port No: 1$' | head -1)
xdotool windowfocus --sync "$w"; sleep 0.3
xdotool key Tab; sleep 0.5
reader tree "$pid" >"$out/tree-focus.txt"
grep -q 'panel: "PC 2, connected" \[focusable, focused\]' "$out/tree-focus.txt" || fail "computer 2's tile is not the focused element"
reader do "$pid" "Scanner in the hub box, Port 1" "Move to PC 3"
reader wait "$pid" "Scanner, owned by PC 3" || fail "the reader does not see the scanner in computer 3's tile"
for i in $(seq 1 30); do [ "$(port1 switchedTo)" = 3 ] && [ "$(port1 owner)" = 3 ] && break; sleep 0.1; done
[ "$(port1 switchedTo)" = 3 ] && [ "$(port1 owner)" = 3 ] ||
  fail "port 1 is switched to $(port1 switchedTo), owner $(port1 owner), not 3 and 3"
echo "by its action: port 1 switched to computer 3, owner 3"
reader tree "$pid" >"$out/tree-moved-by-action.txt"

# Computer 2 takes the scanner; the next ticks show it there.
ZELLPORT_SIM_PC=2 "$ctl" assign 1 2
reader wait "$pid" "Scanner, owned by PC 2" 10 || fail "the reader does not follow the scanner to computer 2"
reader tree "$pid" >"$out/tree-moved-by-computer-2.txt"
# The world moves it: out of port 1, into port 3.
"$sim" unplug 1 >/dev/null
"$sim" plug 3 scanner >/dev/null
reader wait "$pid" "Scanner in the hub box, Port 3" 10 || fail "the reader does not follow the scanner to port 3"
reader tree "$pid" | tee "$out/tree-after.txt"
grep -c 'Scanner' "$out/tree-after.txt" | grep -qx 1 || fail "the scanner is shown more than once"
wait "$listener" || true
echo "events heard:"
sort "$out/events.txt" | uniq -c
grep -q 'state-changed:focused: "PC 2, connected"' "$out/events.txt" || fail "the focus on computer 2's tile was not announced"
grep -q 'accessible-name: "Scanner, owned by PC 3"' "$out/events.txt" || fail "no name change was announced for computer 3's slot"
grep -q 'accessible-name: "Scanner, owned by PC 2"' "$out/events.txt" || fail "no name change was announced for computer 2's slot"

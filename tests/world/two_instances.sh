#!/usr/bin/env bash
# Two program instances, computers 1 and 2, as separate processes on one simulated
# world. A scanner plugged into a port switched to computer 1 gets its kind (7) in the
# switch within two ticks, from computer 1 alone; switched to computer 2, it is
# identified there. Under X (xvfb-run) each window is saved as a PNG in OUT_DIR.
#   two_instances.sh ZELLPORT ZELLPORT_SIM ZELLPORTCTL GRAB OUT_DIR
set -euo pipefail
app=$1 sim=$2 ctl=$3 grab=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
. "$here/sim_instances.sh"
if [ -n "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=xcb; else export QT_QPA_PLATFORM=offscreen; fi
"$sim" new --computers 2 >/dev/null

# kind PORT: the kind bits the switch holds for a port (1-based), as zellportctl reads them.
kind() {
  ZELLPORT_SIM_PC=1 "$ctl" status --json |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["ports"][int(sys.argv[1]) - 1]["kind"])' "$1"
}
# Waits up to SECONDS for port PORT to hold kind KIND; prints the milliseconds it took.
await_kind() {
  local port=$1 want=$2 seconds=$3 start now
  start=$(date +%s%N)
  while :; do
    [ "$(kind "$port")" = "$want" ] && { echo $(( ($(date +%s%N) - start) / 1000000 )); return 0; }
    now=$(date +%s%N)
    [ $(( (now - start) / 1000000 )) -lt $(( seconds * 1000 )) ] || return 1
    sleep 0.1
  done
}
shoot() {  # shoot PC NAME: saves computer PC's window
  [ -n "${DISPLAY:-}" ] || return 0
  local id="" i
  for i in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --name "^USB Zellport - PC Port No: $1\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window of computer $1 ($(xdotool search --name 'Zellport' getwindowname %@ 2>&1 | tr '\n' ';'))"
  # The two windows overlap (each is centred); the one shot comes to the top first.
  xdotool windowraise "$id"
  sleep 0.5
  "$grab" "$out/$2.png" "$id"
}
tick=2  # seconds

start_pc 2
sleep 1
"$sim" plug 2 scanner >/dev/null
sleep $(( 2 * tick + 1 ))
[ "$(kind 2)" = 0 ] || fail "computer 2 published a device it cannot see (kind $(kind 2))"
echo "computer 2 alone: port 2 (switched to computer 1) still holds kind 0 after two ticks"

start_pc 1
# Start-up writes the kinds it sees at once.
ms=$(await_kind 2 7 10) || fail "computer 1's start-up did not publish port 2"
echo "computer 1 started: port 2 holds kind 7 after $ms ms"
sleep 1
"$sim" plug 1 scanner >/dev/null
ms=$(await_kind 1 7 $(( 2 * tick ))) || fail "port 1 does not hold kind 7 within two ticks"
echo "scanner plugged into port 1 (switched to computer 1): kind 7 after $ms ms"
sleep $(( tick + 1 ))
shoot 1 pc1-plugged
shoot 2 pc2-plugged

"$sim" switch 1 2 >/dev/null
sleep $(( 2 * tick + 1 ))
[ "$(kind 1)" = 7 ] || fail "port 1 lost its kind when switched to computer 2"
echo "port 1 switched to computer 2: kind still 7"
shoot 1 pc1-switched
shoot 2 pc2-switched
for pid in "${pids[@]}"; do kill -0 "$pid" || fail "an instance ended early"; done
echo "both instances still running"

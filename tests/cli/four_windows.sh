#!/usr/bin/env bash
# Four program windows, computers 1 to 4, on one simulated world under X, and
# zellportctl beside them: `assign` gives the scanner to computer 3 and within two
# ticks every window shows it in computer 3's tile; `watch --json` tells the plug, the
# assign, the release and the unplug in that order; and a drag of the same device onto
# the same tile leaves the switch holding the same values as the command did.
# Each computer's window has an X screen of its own (a window takes 0.55 of its
# screen), so one dump of a screen shows that window whole, and quickly.
#   four_windows.sh ZELLPORT ZELLPORT_SIM ZELLPORTCTL OUT_DIR PICTURES_PY
set -euo pipefail
app=$1 sim=$2 ctl=$3 out=$4 pictures_py=$5
pictures() { python3 "$pictures_py" "$@"; }
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "SKIP: needs $tool"; exit 0; }
done
mkdir -p "$out"
rm -f "$out"/*.xwd "$out"/*.log "$out"/*.jsonl "$out"/*.json
. "$(dirname "$0")/../world/sim_instances.sh"
export QT_QPA_PLATFORM=xcb
tick_ms=2000

# An Xvfb of four screens; it tells the display number it took through a pipe.
mkfifo "$work/display"
Xvfb -displayfd 9 -nolisten tcp -screen 0 1280x800x24 -screen 1 1280x800x24 -screen 2 1280x800x24 \
  -screen 3 1280x800x24 9>"$work/display" >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r number <"$work/display"
display=":$number"

port2() {  # switchedTo and deviceValue of port 2, as the switch has them
  "$sim" show --json | python3 -c 'import json,sys; p=json.load(sys.stdin)["switches"][0]["ports"][1]; print(p["switchedTo"], p["deviceValue"]["raw"])'
}
now_ms() { date +%s%3N; }
screen_of() { echo "$display.$(($1 - 1))"; }
window_of() {
  local id="" i
  for i in $(seq 1 100); do
    id=$(DISPLAY=$(screen_of "$1") xdotool search --onlyvisible --name "^USB Zellport - PC Port No: $1\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window of computer $1"
}
shoot() { xwd -silent -root -display "$(screen_of "$1")" -out "$out/$2.xwd"; }

"$sim" new >/dev/null
# The watcher runs as computer 1 from before the scanner is plugged in.
ZELLPORT_SIM_PC=1 "$ctl" watch --json --interval 200 >"$out/watch.jsonl" 2>"$out/watch.log" &
watcher=$!
pids+=("$watcher")
sleep 0.5
"$sim" plug 2 scanner >/dev/null

declare -a w
for pc in 1 2 3 4; do DISPLAY=$(screen_of "$pc") start_pc "$pc"; done
for pc in 1 2 3 4; do w[$pc]=$(window_of "$pc"); done
# The windows are alike and placed alike on screens alike: one set of points serves all.
eval "$(DISPLAY=$(screen_of 1) xdotool getwindowgeometry --shell "${w[1]}")"
menubar=
for i in $(seq 1 40); do
  shoot 1 pc1-start
  menubar=$(pictures menubar "$out/pc1-start.xwd" "$X" "$Y") && break
  sleep 0.25
done
[ -n "$menubar" ] || fail "computer 1's window never painted its picture"
declare -A at
while read -r name x y; do at[$name]="$((X + x)) $((Y + menubar + y))"; done < <(pictures points "$WIDTH" "$((HEIGHT - menubar))")
read -r sx sy <<<"${at[slot21]}"  # computer 3's slot of port 2
read -r ex ey <<<"${at[slot23]}"  # an empty slot beside it
read -r px py <<<"${at[port1]}"   # port 2 in the hub box
read -r qx qy <<<"${at[port2]}"   # port 3, empty

# shows_in_three PC: computer PC's window shows the scanner in computer 3's tile: the
# slot's pixels differ from the empty slot's, the hub box's port 2 looks like empty port 3.
shows_in_three() {
  [ "$(pictures differ "$out/$2.xwd" "$sx" "$sy" "$ex" "$ey" 12)" -gt 50 ] &&
    [ "$(pictures differ "$out/$2.xwd" "$px" "$py" "$qx" "$qy" 12)" -lt 50 ]
}
# Every window first shows the scanner in the hub box, identified by computer 1.
for i in $(seq 1 40); do [ "$(port2)" = "1 7" ] && break; sleep 0.25; done
[ "$(port2)" = "1 7" ] || fail "the scanner was not identified: port 2 holds $(port2)"
sleep $((tick_ms / 1000 + 1))

# The command, as computer 1; the two ticks are counted from its return.
ZELLPORT_SIM_PC=1 "$ctl" assign 2 3 --json >"$out/assign.json"
t0=$(now_ms)
# Rounds of four dumps, each round's time taken at its start; the pictures are looked
# at afterwards so that a round stays short.
round=0
while [ $(($(now_ms) - t0)) -le $((2 * tick_ms)) ]; do
  round=$((round + 1))
  echo "$round $(($(now_ms) - t0))" >>"$out/rounds.log"
  for pc in 1 2 3 4; do shoot "$pc" "pc$pc-round$round"; done
  sleep 0.2
done
declare -A seen
while read -r r ms; do
  for pc in 1 2 3 4; do
    [ -n "${seen[$pc]:-}" ] && continue
    if shows_in_three "$pc" "pc$pc-round$r"; then seen[$pc]=$ms; cp "$out/pc$pc-round$r.xwd" "$out/pc$pc-after-assign.xwd"; fi
  done
done <"$out/rounds.log"
for pc in 1 2 3 4; do
  [ -n "${seen[$pc]:-}" ] || fail "computer $pc's window does not show the scanner in computer 3's tile within two ticks ($((2 * tick_ms)) ms) of the command"
  echo "computer $pc's window shows it in computer 3's tile: seen in a picture taken ${seen[$pc]} ms after the command"
done
rm -f "$out"/pc?-round*.xwd
cat "$out/assign.json"
python3 - "$out/assign.json" <<'PY' || fail "assign did not send the assign request, then the owner"
import json, sys
writes = [(w["usage"], w["value"]) for w in json.load(open(sys.argv[1]))["writes"]]
assert writes == [(43, 3), (42, 0x67)], writes
PY
by_command=$(port2)
[ "$by_command" = "3 103" ] || fail "after assign port 2 holds $by_command, not switched to 3 with owner 3 (103)"

ZELLPORT_SIM_PC=1 "$ctl" release 2
sleep 1
[ "$(port2)" = "3 7" ] || fail "after release port 2 holds $(port2)"

# The same device dragged onto the same tile in computer 1's window, from the same start.
"$sim" switch 2 1 >/dev/null
sleep $((tick_ms / 1000 + 1))
read -r tx ty <<<"${at[tile2]}"
# A loaded machine may lose a step of the pointer: the drag is made again until the switch
# has it (a drag that did not start writes nothing).
for attempt in 1 2 3; do
  DISPLAY=$(screen_of 1) xdotool mousemove --screen 0 "$px" "$py" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((px + 3)) $((py + 3)) sleep 0.2 mousemove $(((px + tx) / 2)) $(((py + ty) / 2)) sleep 0.2 \
    mousemove "$tx" $((ty + 40)) sleep 0.3 mouseup 1
  for i in $(seq 1 30); do [ "$(port2)" = "$by_command" ] && break 2; sleep 0.1; done
done
[ "$(port2)" = "$by_command" ] || fail "the drag left port 2 holding $(port2), the command $by_command"
echo "the drag and the command leave the switch the same: switched to, device value = $by_command"

ZELLPORT_SIM_PC=1 "$ctl" release 2
sleep 0.5
"$sim" unplug 2 >/dev/null
sleep 1
kill -INT "$watcher"
wait "$watcher" || fail "watch did not end cleanly when interrupted"
echo "watch --json told:"
cat "$out/watch.jsonl"
python3 - "$out/watch.jsonl" <<'PY' || fail "watch did not tell plug, assign, release, unplug in that order"
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
port2 = [e["event"] for e in events if e.get("port") == 2]
want, at = ["plug", "assign", "release", "unplug"], 0
for e in port2:
    if at < len(want) and e == want[at]:
        at += 1
assert at == len(want), port2
assign = next(e for e in events if e["event"] == "assign")
assert assign["pc"] == 3 and assign["device"] == "scanner", assign
PY
echo "four windows, the command and watch agree"

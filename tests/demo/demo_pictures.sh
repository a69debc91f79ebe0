#!/usr/bin/env bash
# The four-computer demo as the manual's screenshot script runs it: four windows open on
# one world, each is saved, and each computer sees its own place on the switch (so no two
# pictures are alike, and computer 4, whose cable is out, says the switch is not there).
#   demo_pictures.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1 build=$2
fail() { echo "demo_pictures: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY ZELLPORT_BUILD_DIR="$build" ZELLPORT_DEMO_SKIP_BUILD=1 ZELLPORT_DEMO_SHOTS_ONLY=1 \
  ZELLPORT_DEMO_DIR="$work/demo" ZELLPORT_DEMO_SHOTS="$work/shots" "$root/scripts/demo" 2>&1 | tee "$work/out.txt" || status=$?
[ "$status" -eq 0 ] || fail "the demo ended with $status"
# Computers 1-3 name their root port in the title; computer 4 finds no switch.
for pc in 1 2 3 4; do
  title="USB Zellport - PC Port No: $pc"
  [ "$pc" -ne 4 ] || title="USB Zellport"
  grep -q "^demo:   $title: display :[0-9]*\.$((pc - 1)) at .*picture $work/shots/demo-pc$pc.png" "$work/out.txt" \
    || { cat "$work/out.txt" >&2; fail "no window titled '$title' and its picture for computer $pc"; }
done
grep -q "^demo:   USB Zellport - Hub Level: 1 .*picture $work/shots/demo-cascade.png" "$work/out.txt" \
  || { cat "$work/out.txt" >&2; fail "no window and picture of the cascaded switch"; }
for a in pc1 pc2 pc3 pc4 cascade; do
  [ -s "$work/shots/demo-$a.png" ] || fail "demo-$a.png is empty"
  for b in pc1 pc2 pc3 pc4 cascade; do
    [ "$a" \< "$b" ] || continue
    ! cmp -s "$work/shots/demo-$a.png" "$work/shots/demo-$b.png" || fail "demo-$a.png and demo-$b.png are the same picture"
  done
done
# What the world holds, through the switch's values: the assigned devices and computer 4's pulled cable.
show=$("$build/sim/tool/zellport-sim" --world "$work/demo/world.json" show)
for line in "port 2: scanner, switched to PC 2" "port 3: storage, switched to PC 3" "port 4: switch, switched to PC 1" \
            "cable pulled" "port 1: keyboard" "port 2: mouse"; do
  grep -qF "$line" <<<"$show" || fail "the world has no '$line':"$'\n'"$show"
done
grep -q "owner PC 2" <<<"$show" && grep -q "owner PC 3" <<<"$show" || fail "the scanner and the stick have no owners:"$'\n'"$show"
echo "demo_pictures: four windows, the cascade's, five different pictures"

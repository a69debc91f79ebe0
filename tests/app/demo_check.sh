#!/usr/bin/env bash
# Drives the demo under Xvfb and records what it shows:
#   xvfb-run -a -s '-screen 0 1024x768x24' tests/app/demo_check.sh BUILD_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
export ZELLPORT_BUILD_DIR=$build
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
grab=$build/tests/app/zellport_grab_screen
close=$build/tests/app/zellport_close_window

# DEMO_CHECK_SKIP_BUILD=1 runs what is built already, as scripts/demo would after building.
if [ -z "${DEMO_CHECK_SKIP_BUILD:-}" ]; then
  "$root/scripts/build" >"$out/build.log" 2>&1
  demo=("$root/scripts/demo")
else
  mkdir -p "$build/demo"
  demo=(bash -c 'cd "$1/demo" && exec "$1/app/Zellport"' demo "$build")
fi
export ZELLPORT_CONFIG_DIR=$build/demo/pc1
rm -f "$ZELLPORT_CONFIG_DIR/Zellport.ini"

window() {  # waits for a window whose whole title is $1; prints its id
  local id="" i
  for i in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window titled '$1'" >&2; return 1; }
  echo "$id"
}
describe() { echo "$(xdotool getwindowname "$1") | $(xdotool getwindowgeometry "$1" | tr '\n' ' ')"; }

"${demo[@]}" >"$out/top.log" 2>&1 &
top=$!
# On the simulated switch of scripts/demo the title names computer 1's root port.
top_id=$(window "USB Zellport( - PC Port No: 1)?")
sleep 0.5
describe "$top_id" | tee "$out/windows.txt"
xprop -id "$top_id" WM_NORMAL_HINTS | tee -a "$out/windows.txt"
"$grab" "$out/top.png"

(cd "$build/demo" && exec "$build/app/Zellport" 1 1 1,5) >"$out/cascaded.log" 2>&1 &
cascaded=$!
cascaded_id=$(window "USB Zellport - Hub Level: 1 Port No :4")
sleep 0.5
describe "$cascaded_id" | tee -a "$out/windows.txt"
"$grab" "$out/both.png"

start=$(date +%s%N)
(cd "$build/demo" && "$build/app/Zellport"); rc=$?
echo "second plain start: exit $rc after $(( ($(date +%s%N) - start) / 1000000 )) ms;" \
     "windows titled USB Zellport: $(xdotool search --onlyvisible --name '^USB Zellport$' | wc -l)" | tee -a "$out/windows.txt"

"$close" "$cascaded_id"; wait "$cascaded" || true
"$close" "$top_id"; wait "$top" || true
echo "--- Zellport.ini" | tee -a "$out/windows.txt"
cat "$ZELLPORT_CONFIG_DIR/Zellport.ini" | tee -a "$out/windows.txt"
rm -rf "$runtime"

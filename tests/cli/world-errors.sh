#!/bin/sh
# zellportctl on a simulated world that cannot be used: it says why, alone, and exits 1,
# and leaves a broken world file as it was.
set -eu
ctl=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect CODE TEXT WORLD PC: exit CODE and one line on standard error, with TEXT
    set +e
    ZELLPORT_SIM=$3 ZELLPORT_SIM_PC=$4 "$ctl" status >"$work/out" 2>"$work/err"
    code=$?
    set -e
    if [ "$code" -ne "$1" ] || ! head -n 1 "$work/err" | grep -qF "$2" || [ "$(wc -l <"$work/err")" -ne 1 ]; then
        echo "expected exit $1 and '$2', got exit $code:"; cat "$work/err"; exit 1
    fi
}

expect 1 "does not exist (create it with: zellport-sim new)" "$work/absent.json" 1
printf '{"format": 1' >"$work/broken.json"
expect 1 "is not a valid world" "$work/broken.json" 1
test "$(cat "$work/broken.json")" = '{"format": 1'

# A world of more printers than it may hold: zellportctl, zellport-sim and the program
# (which opens its window all the same) give the same reason, and the file stays as it was.
sim=${2:-}
program=${3:-}
[ -n "$sim" ] || exit 0
ZELLPORT_SIM="$work/crowded.json" "$sim" new >/dev/null
python3 - "$work/crowded.json" <<'PY'
import json, sys
world = json.load(open(sys.argv[1]))
printers = world["computers"][0]["printers"]
printers[:] = [dict(printers[0], name="P%d" % i, default=False) for i in range(300)]
json.dump(world, open(sys.argv[1], "w"))
PY
cp "$work/crowded.json" "$work/crowded.before"
reason="computer 1: more than 256 printers, more than a world may hold"
expect 1 "$reason" "$work/crowded.json" 1
set +e
ZELLPORT_SIM="$work/crowded.json" "$sim" show >/dev/null 2>"$work/err"
code=$?
set -e
[ "$code" -eq 1 ] && grep -qF "$reason" "$work/err" || { echo "zellport-sim show: exit $code:"; cat "$work/err"; exit 1; }
if [ -n "$program" ]; then
    mkdir -m 700 "$work/run"
    set +e
    ZELLPORT_SIM="$work/crowded.json" ZELLPORT_SIM_PC=1 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" \
        ZELLPORT_CONFIG_DIR="$work/config" timeout 3 "$program" >/dev/null 2>"$work/err"
    code=$?
    set -e
    # Still running when the time was up: it did not end over the world.
    [ "$code" -eq 124 ] && head -n 1 "$work/err" | grep -qF "Zellport: world file '$work/crowded.json' is not a valid world ($reason)" ||
        { echo "the program: exit $code:"; cat "$work/err"; exit 1; }
fi
cmp -s "$work/crowded.json" "$work/crowded.before" || { echo "the crowded world was changed"; exit 1; }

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

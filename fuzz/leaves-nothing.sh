#!/bin/sh
# Runs a fuzzer briefly and expects it to leave no file behind, neither in the
# temporary folder it was given nor in /tmp.
set -eu
fuzzer=$1
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
"$fuzzer" -runs=300 -seed=1 >"$TMPDIR.log" 2>&1 &
pid=$!
wait "$pid" || { cat "$TMPDIR.log"; rm -f "$TMPDIR.log"; exit 1; }
rm -f "$TMPDIR.log"
left=$(ls -A "$TMPDIR"; ls -d /tmp/*fuzz*"$pid"* 2>/dev/null || true)
[ -z "$left" ] || { echo "left behind:"; echo "$left"; exit 1; }

#!/bin/sh
# Starts the program as computer 1 of a fresh world on an X server of its own,
# closes its window as a window manager would, and expects exit status 0 with nothing
# reported on the way out.
set -eu
# A server of its own, numbered apart from other tests that start one at the same time
# (xvfb-run -a alone may pick the same free number twice).
if [ -z "${ZELLPORT_ON_OWN_XVFB:-}" ]; then
    ZELLPORT_ON_OWN_XVFB=1 exec xvfb-run -a -n $(( $$ % 500 + 200 )) -s "-screen 0 1024x768x24" sh "$0" "$@"
fi
program=$1 sim=$2 close=$3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ZELLPORT_CONFIG_DIR="$work" ZELLPORT_SIM="$work/world.json" ZELLPORT_SIM_PC=1
unset QT_QPA_PLATFORM
"$sim" new >/dev/null
"$program" >"$work/out" 2>&1 &
pid=$!
id=
for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name '^USB Zellport' 2>/dev/null | head -1) || true
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "no window appeared"; cat "$work/out"; exit 1; }
sleep 1
"$close" "$id"
set +e
wait "$pid"
code=$?
set -e
pid=
cat "$work/out"
[ "$code" -eq 0 ] || { echo "exit status $code"; exit 1; }
! grep -q "Sanitizer" "$work/out"

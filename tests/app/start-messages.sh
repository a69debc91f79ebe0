#!/bin/sh
# What Zellport says on the terminal when it cannot do its work: no display (a clear line
# naming DISPLAY and WAYLAND_DISPLAY, exit 1, no abort) and an unusable simulated world
# (the same reason zellportctl gives, once, while the window goes on).
#   start-messages.sh ZELLPORT ZELLPORTCTL
set -eu
program=$1 ctl=$2
work=$(mktemp -d)
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT
export ZELLPORT_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work"

fail() { echo "$1"; cat "$work/err"; exit 1; }

# An X display number nobody serves.
free_display=:7391
while [ -e "/tmp/.X11-unix/X${free_display#:}" ]; do free_display=":$(( ${free_display#:} + 1 ))"; done

for case in "none" "unreachable"; do
    set +e
    if [ "$case" = none ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >/dev/null 2>"$work/err"
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$free_display" "$program" >/dev/null 2>"$work/err"
    fi
    code=$?
    set -e
    [ "$code" -eq 1 ] || fail "display $case: expected exit 1, got $code"
    grep -q "^Zellport: cannot open a window: .*DISPLAY.*WAYLAND_DISPLAY" "$work/err" || fail "display $case: no clear line"
done

for world in absent garbage; do
    export ZELLPORT_SIM="$work/$world.json" ZELLPORT_SIM_PC=1
    [ "$world" = garbage ] && printf 'not a world' >"$ZELLPORT_SIM"
    set +e
    "$ctl" status >/dev/null 2>"$work/ctl"
    # Two monitor ticks, then the end.
    QT_QPA_PLATFORM=offscreen timeout 5 "$program" >/dev/null 2>"$work/err"
    set -e
    why=$(sed -n 's/^zellportctl: //p' "$work/ctl")
    [ -n "$why" ] || fail "$world world: zellportctl gave no reason"
    [ "$(grep -cxF "Zellport: $why" "$work/err")" -eq 1 ] || fail "$world world: expected 'Zellport: $why' once"
done
echo "start messages: all as expected"

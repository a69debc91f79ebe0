#!/bin/sh
# --help and --version on the three programs: answered on standard output with exit 0,
# whatever the environment (no display, a bad computer number), and only as the first word.
#   information-options.sh VERSION ZELLPORT ZELLPORTCTL ZELLPORT_SIM
set -eu
version=$1 program=$2 ctl=$3 sim=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

answers() {  # answers TEXT COMMAND...: exit 0 and TEXT on the first line of standard output
    want=$1
    shift
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ZELLPORT_SIM_PC=9 "$@" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    if [ "$code" -ne 0 ] || [ "$(head -n 1 "$work/out")" != "$want" ] || [ -s "$work/err" ]; then
        echo "$*: expected exit 0 and '$want', got exit $code:"; cat "$work/out" "$work/err"; exit 1
    fi
}

answers "Zellport $version" "$program" --version
answers "usage: Zellport [LEVEL PORT PATH]" "$program" --help
answers "usage: Zellport [LEVEL PORT PATH]" "$program" -h
answers "zellportctl $version" "$ctl" --version
answers "usage: zellportctl COMMAND [ARGUMENTS]" "$ctl" --help
answers "usage: zellportctl COMMAND [ARGUMENTS]" "$ctl" -h
answers "zellport-sim $version" "$sim" --version
answers "usage: zellport-sim [--world FILE] COMMAND [ARGUMENTS]" "$sim" --help
answers "usage: zellport-sim [--world FILE] COMMAND [ARGUMENTS]" "$sim" -h
echo "information options: all answered"

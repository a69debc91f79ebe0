#!/bin/sh
# The demonstration with the installed programs: a new world, a scanner on port 2,
# and what computers 1 and 2 each report for it.
set -eu
sim=$1
ctl=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELLPORT_SIM="$work/world.json"

"$sim" new >/dev/null
"$sim" plug 2 scanner >/dev/null
one=$(ZELLPORT_SIM_PC=1 "$ctl" status)
two=$(ZELLPORT_SIM_PC=2 "$ctl" status)
echo "$one"
echo "$two"
echo "$one" | grep -q 'Port 2: device attached, switched to PC 1 (this computer)'
echo "$one" | grep -q 'seen here: PortDevice, class 06/01/01, type 1, name "Norvik ScanDesk 4800", kind 7 USB Scanner'
echo "$two" | grep -q 'Port 2: device attached, switched to PC 1;'
echo "$two" | grep -q 'seen here: nothing (attached, switched to another computer)'

# Without a switch: exit code 3.
"$sim" cable 1 off >/dev/null
set +e
ZELLPORT_SIM_PC=1 "$ctl" status >/dev/null 2>&1
code=$?
set -e
test "$code" -eq 3

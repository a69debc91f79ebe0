#!/bin/sh
# The tools on a world file that is a FIFO, and on a world whose writers' lock someone
# else holds: every command answers in bounded time, edits fail with exit 1 and a
# clear message, reads go on, and another user cannot hold a private world's lock.
set -eu
sim=$1
ctl=$2
work=$(mktemp -d)
trap 'exec 9>&-; rm -rf "$work"' EXIT
chmod 755 "$work"
export ZELLPORT_SIM_PC=1

expect() {  # expect CODE TEXT COMMAND...
    want=$1 text=$2
    shift 2
    set +e
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    if [ "$code" -ne "$want" ] || ! grep -qF -- "$text" "$work/out" "$work/err"; then
        echo "$*: expected exit $want and '$text', got exit $code:"; cat "$work/out" "$work/err"; exit 1
    fi
}

export ZELLPORT_SIM="$work/fifo.json"
mkfifo "$ZELLPORT_SIM"
expect 1 "is not a regular file" "$ctl" status
expect 1 "is not a regular file" "$sim" show
expect 1 "is not a regular file" "$sim" plug 1 mouse
test -p "$ZELLPORT_SIM"

export ZELLPORT_SIM="$work/world.json"
"$sim" new >/dev/null
before=$(cat "$ZELLPORT_SIM")
exec 9>"$ZELLPORT_SIM.lock"
flock -x 9
expect 0 "Port 1:" "$ctl" status
expect 0 "World " "$sim" show
expect 1 "stayed locked by another process" "$sim" plug 1 mouse
test "$(cat "$ZELLPORT_SIM")" = "$before"
exec 9>&-
expect 0 "plugged" "$sim" plug 1 mouse

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: a second user needs root (setpriv --reuid 65534)"
    exit 0
fi
# As another user: the world can be read, its lock neither opened nor held.
nobody="setpriv --reuid 65534 --regid 65534 --clear-groups"
# The build tree may sit where that user cannot go (a checkout in a 0700 folder): it runs
# a copy of zellportctl and of the project's libraries from the scratch folder instead.
mkdir "$work/bin"
cp "$ctl" "$work/bin/"
ldd "$ctl" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | while read -r lib; do
    case "$lib" in /lib/* | /usr/*) ;; *) cp "$lib" "$work/bin/" ;; esac
done
chmod -R a+rX "$work/bin"
if ! $nobody test -x "$work/bin/zellportctl" -a -r "$ZELLPORT_SIM"; then
    echo "SKIPPED: uid 65534 cannot reach the scratch folder $work (TMPDIR inside a private folder?)"
    exit 0
fi
expect 0 "Port 1:" $nobody env LD_LIBRARY_PATH="$work/bin" "$work/bin/zellportctl" status
if $nobody flock -n "$ZELLPORT_SIM.lock" true 2>"$work/err"; then
    echo "another user could hold the world's lock"; exit 1
fi
grep -qF "Permission denied" "$work/err" || { cat "$work/err"; exit 1; }
expect 0 "unplugged" "$sim" unplug 1

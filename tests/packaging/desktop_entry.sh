#!/usr/bin/env bash
# The desktop entry and the AppStream entry as the desktop's tools check them, and the
# entry's StartupWMClass against the class the program's window really has (a desktop
# groups the window with its launcher by it).
#   desktop_entry.sh DESKTOP_FILE METAINFO_FILE ZELLPORT SIM
set -euo pipefail
desktop=$1 metainfo=$2 program=$3 sim=$4
fail() { echo "desktop_entry: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli xvfb-run xdotool xprop; do
  command -v $tool >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
# The AppStream entry names this desktop entry, and its release is the programs' version.
grep -qF "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || fail "$metainfo does not launch $(basename "$desktop")"
version=$("$program" --version | awk '{print $NF}')
grep -qF "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"

# Exactly one main category.
main="AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility"
categories=$(sed -n 's/^Categories=//p' "$desktop" | tr ';' ' ')
count=0
for c in $categories; do for m in $main; do [ "$c" = "$m" ] && count=$((count + 1)); done; done
[ "$count" -eq 1 ] || fail "$count main categories in '$categories'"

wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wmclass" ] || fail "no StartupWMClass"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export ZELLPORT_SIM=$work/world.json ZELLPORT_SIM_PC=1 ZELLPORT_CONFIG_DIR=$work XDG_RUNTIME_DIR=$work HOME=$work
"$sim" new --computers 2 >/dev/null
cat >"$work/class.sh" <<'PROBE'
"$1" >/dev/null 2>&1 & pid=$!
for _ in $(seq 100); do
  w=$(xdotool search --onlyvisible --name '^USB Zellport - ' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] && xprop -id "$w" WM_CLASS
kill $pid; wait $pid 2>/dev/null
true
PROBE
class=$(env -u QT_QPA_PLATFORM xvfb-run -a bash "$work/class.sh" "$program")
[ -n "$class" ] || fail "the program's window did not appear"
# WM_CLASS(STRING) = "instance", "class"
actual=$(echo "$class" | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[ "$actual" = "$wmclass" ] || fail "the window's class is '$actual', the entry says '$wmclass'"
echo "desktop_entry: both entries validate; the window's class is $actual"

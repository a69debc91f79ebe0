#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed programs there, with the
# build tree out of their reach: zellport-sim makes a world, zellportctl reads it, and
# Zellport runs on it for a few seconds (offscreen; with Xvfb, F1 also opens the manual).
#   installed_programs.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "installed_programs: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }

for f in bin/Zellport bin/zellportctl bin/zellport-sim \
         lib/libUSBZellport.so lib/libZellportHID.so lib/libZellportPlatform.so \
         include/zellport/USBZellport.h include/zellport/ZellportHID.h include/zellport/ZellportHandles.h \
         share/zellport/help/index.html share/zellport/help/zellport.png \
         share/applications/org.zellport.Zellport.desktop share/metainfo/org.zellport.Zellport.metainfo.xml lib/udev/rules.d/70-zellport.rules \
         share/icons/hicolor/48x48/apps/zellport.png share/icons/hicolor/scalable/apps/zellport.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# Each library as Linux has it: the full version as the file, the SONAME with the major
# version, the plain name a link to it for the linker.
version=$(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/ZellportPlatform.pc")
major=${version%%.*}
[ -n "$version" ] || fail "the pkg-config file has no version"
for library in USBZellport ZellportHID ZellportPlatform; do
  file=$prefix/lib/lib$library.so
  [ -f "$file.$version" ] && [ ! -L "$file.$version" ] || fail "lib$library.so.$version is not installed"
  [ "$(readlink "$file.$major")" = "lib$library.so.$version" ] || fail "lib$library.so.$major does not lead to lib$library.so.$version"
  [ "$(readlink "$file")" = "lib$library.so.$major" ] || fail "lib$library.so does not lead to lib$library.so.$major"
  soname=$(readelf -d "$file.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$library.so.$major" ] || fail "lib$library's SONAME is '$soname'"
  [ -f "$prefix/lib/pkgconfig/$library.pc" ] || fail "$library.pc is not installed"
done
for f in lib/cmake/Zellport/ZellportConfig.cmake lib/cmake/Zellport/ZellportConfigVersion.cmake lib/cmake/Zellport/ZellportTargets.cmake; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

# A man page for each program, found by man below the prefix.
for program in Zellport zellportctl zellport-sim; do
  [ -f "$prefix/share/man/man1/$program.1" ] || fail "share/man/man1/$program.1 is not installed"
  page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man "$program" 2>&1) || fail "man $program: $page"
  grep -q "^NAME" <<<"$page" && grep -qF "usage: $program " <<<"$page" \
    || fail "man $program shows no page made from the program's help: $page"
done

# Nothing installed may still point into the build tree.
for f in "$prefix"/bin/* "$prefix"/lib/*.so.*.*; do
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then fail "$f still looks in $build"; fi
done

# A clean environment: no library path, a home, configuration and runtime folders of its own.
mkdir -p "$work/home" "$work/config" "$work/run"
chmod 700 "$work/run"
run() {
  env -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
    ZELLPORT_CONFIG_DIR="$work/config/zellport" ZELLPORT_SIM="$work/world.json" ZELLPORT_SIM_PC=1 "$@"
}
cd "$work/home"
run "$prefix/bin/zellport-sim" new --computers 2 >/dev/null || fail "zellport-sim new failed"
run "$prefix/bin/zellport-sim" plug 1 printer >/dev/null || fail "zellport-sim plug failed"

status=0
run "$prefix/bin/zellportctl" status >"$work/status.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/status.txt" >&2; fail "zellportctl status exited $status"; }
grep -q "this computer is PC 1" "$work/status.txt" || { cat "$work/status.txt" >&2; fail "zellportctl status did not find the switch"; }
grep -q 'Port 1: device attached' "$work/status.txt" || { cat "$work/status.txt" >&2; fail "zellportctl status missed the printer"; }

# Zellport keeps running until stopped: exit 124 is timeout's, anything else is the program's.
status=0
run env QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/Zellport" >"$work/zellport.txt" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/zellport.txt" >&2; fail "Zellport ended with $status within 3 seconds"; }

# On a real X server: F1 opens the installed manual in the program's own window, Ctrl+Q ends it.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  cat >"$work/keys.sh" <<'KEYS'
set -u
"$1" >"$2" 2>&1 & pid=$!
for i in $(seq 50); do
  w=$(xdotool search --onlyvisible --name '^USB Zellport - ' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || { echo "no main window"; kill $pid; exit 1; }
xdotool windowfocus --sync "$w"; xdotool key F1
for i in $(seq 50); do
  h=$(xdotool search --onlyvisible --name '^USB Zellport$' 2>/dev/null | head -1)
  [ -n "$h" ] && break
  sleep 0.1
done
[ -n "$h" ] || { echo "F1 opened no manual"; kill $pid; exit 1; }
xdotool windowfocus --sync "$w"; xdotool key ctrl+q
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "Ctrl+Q did not end the program"; kill $pid; exit 1; fi
wait $pid || { echo "Zellport exited $? after Ctrl+Q:"; cat "$2"; exit 1; }
KEYS
  run env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1024x768x24' bash "$work/keys.sh" "$prefix/bin/Zellport" "$work/zellport-x11.txt" >"$work/keys.txt" 2>&1 \
    || { cat "$work/keys.txt" >&2; fail "the installed program's help or Ctrl+Q failed"; }
fi
echo "installed_programs: everything installed runs from $prefix"

#!/usr/bin/env bash
# The Debian package on a fresh Debian 12 machine (a root made by scripts/fresh-root):
# apt-get installs it with its dependencies, every kind of file it carries is in place,
# the udev rules are reloaded, the installed zellportctl status and Zellport run, man
# shows the pages, and apt-get remove takes every file away again (reloading the rules).
#   deb_in_fresh_root.sh zellport_VERSION_amd64.deb     (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deb=$(realpath "$1")
fail() { echo "deb_in_fresh_root: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "no package $deb"
fresh=$(mktemp -d /var/tmp/zellport-deb.XXXXXX)
rmdir "$fresh"
trap '"$root/scripts/fresh-root" remove "$fresh"' EXIT
started=$SECONDS
"$root/scripts/fresh-root" make "$fresh" >&2
echo "deb_in_fresh_root: root made in $((SECONDS - started)) s" >&2

cp "$deb" "$fresh/root/"
# udev is neither installed nor running in the root: a stand-in udevadm records what the
# package asks of it (in /usr/sbin, as apt runs the maintainer scripts without /usr/local).
[ ! -e "$fresh/usr/sbin/udevadm" ] || fail "the fresh root has a udevadm of its own"
cat >"$fresh/usr/sbin/udevadm" <<'STUB'
#!/bin/sh
echo "$*" >>/root/udevadm.log
STUB
chmod 755 "$fresh/usr/sbin/udevadm"

cat >"$fresh/root/check.sh" <<'CHECK'
set -euo pipefail
fail() { echo "deb_in_fresh_root: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
cd /root
apt-get update -qq
# man itself, to read the pages with.
apt-get install -y -qq --no-install-recommends man-db >/dev/null
apt-get install -y -q --no-install-recommends ./zellport_*_amd64.deb >install.log 2>&1 || { cat install.log >&2; fail "apt-get install failed"; }
dpkg -L zellport >files.txt
libdir=/usr/lib/x86_64-linux-gnu
version=$(dpkg-query -W -f '${Version}' zellport)
for f in /usr/bin/Zellport /usr/bin/zellportctl /usr/bin/zellport-sim \
         $libdir/libUSBZellport.so.1 $libdir/libZellportHID.so.1 $libdir/libZellportPlatform.so.1 \
         $libdir/libUSBZellport.so.$version $libdir/pkgconfig/USBZellport.pc $libdir/cmake/Zellport/ZellportConfig.cmake \
         /usr/include/zellport/USBZellport.h /usr/include/zellport/ZellportHID.h /usr/include/zellport/ZellportHandles.h \
         /lib/udev/rules.d/70-zellport.rules /usr/share/applications/org.zellport.Zellport.desktop \
         /usr/share/icons/hicolor/48x48/apps/zellport.png /usr/share/icons/hicolor/scalable/apps/zellport.svg \
         /usr/share/man/man1/Zellport.1 /usr/share/man/man1/zellportctl.1 /usr/share/man/man1/zellport-sim.1 \
         /usr/share/metainfo/org.zellport.Zellport.metainfo.xml /usr/share/zellport/help/index.html \
         /usr/share/bash-completion/completions/zellportctl; do
  [ -e "$f" ] || fail "$f is not installed"
  grep -qxF "$f" files.txt || fail "$f is not the package's"
done
grep -qx "control --reload-rules" udevadm.log || fail "the udev rules were not reloaded on install: $(cat udevadm.log 2>/dev/null)"
# ld.so knows the libraries (the package's trigger ran ldconfig).
ldconfig -p | grep -q "libZellportHID.so.1 " || fail "ld.so's cache has no libZellportHID.so.1"
for program in Zellport zellportctl zellport-sim; do
  if ldd "/usr/bin/$program" | grep "not found"; then fail "$program misses a library"; fi
done

# The installed programs on a simulated switch.
export ZELLPORT_SIM=/root/world.json ZELLPORT_SIM_PC=1 XDG_RUNTIME_DIR=/root/run
mkdir -p -m 700 /root/run
zellport-sim new --computers 2 >/dev/null
zellport-sim plug 1 printer >/dev/null
zellportctl status >status.txt 2>&1 || { cat status.txt >&2; fail "zellportctl status failed"; }
grep -q "this computer is PC 1" status.txt || { cat status.txt >&2; fail "zellportctl status found no switch"; }
status=0
QT_QPA_PLATFORM=offscreen timeout 3 Zellport >zellport.txt 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat zellport.txt >&2; fail "Zellport ended with $status within 3 seconds"; }
page=$(MANWIDTH=100 man zellportctl 2>&1) || fail "man zellportctl: $page"
grep -q "zellportctl - " <<<"$page" && grep -q "status \[--json\]" <<<"$page" || fail "man zellportctl shows no page: $page"
MANWIDTH=100 man Zellport >/dev/null 2>&1 || fail "man Zellport shows nothing"

apt-get remove -y -q zellport >remove.log 2>&1 || { cat remove.log >&2; fail "apt-get remove failed"; }
left=0
while read -r f; do
  [ ! -d "$f" ] || continue   # folders (and /lib, a link to one) are shared
  if [ -L "$f" ] || [ -e "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done <files.txt
for d in /usr/share/zellport /usr/include/zellport $libdir/cmake/Zellport; do
  [ ! -e "$d" ] || { echo "left behind: $d" >&2; left=1; }
done
[ "$left" -eq 0 ] || fail "apt-get remove left files behind"
[ -z "$(dpkg-query -W -f '${Status}' zellport 2>/dev/null | grep ' installed$' || true)" ] || fail "zellport is still installed"
[ "$(grep -cx "control --reload-rules" udevadm.log)" -eq 2 ] || fail "the udev rules were not reloaded on removal"
echo "deb_in_fresh_root: $(wc -l <files.txt) paths installed, ran, and removed again"
CHECK
"$root/scripts/fresh-root" run "$fresh" /bin/bash /root/check.sh
echo "deb_in_fresh_root: done in $((SECONDS - started)) s" >&2

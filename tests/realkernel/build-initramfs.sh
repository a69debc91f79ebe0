#!/usr/bin/env bash
# build-initramfs.sh OUT.cpio.gz KVER PROGRAM...
# A busybox initramfs with guest-init, the modules of guest-modules.txt (with their
# dependencies, in load order, from the host's /lib/modules/KVER) and each PROGRAM in
# /realkernel together with every shared library it loads, at the host's own paths.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1 kver=$2
shift 2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

mkdir -p "$stage"/{bin,sbin,usr/bin,usr/sbin,proc,sys,dev,tmp,modules,realkernel}
cp /bin/busybox "$stage/bin/busybox"
install -m 0755 "$here/guest-init" "$stage/init"

# Modules: each listed one after its dependencies, none twice.
declare -A seen=()
: > "$stage/modules/load.list"
while read -r mod; do
    while read -r verb path _; do
        [ "$verb" = insmod ] || continue
        base=$(basename "$path")
        [ -n "${seen[$base]:-}" ] && continue
        seen[$base]=1
        case "$path" in
        *.ko) cp "$path" "$stage/modules/$base" ;;
        *.ko.xz) xz -dc "$path" > "$stage/modules/${base%.xz}"; base=${base%.xz} ;;
        *.ko.zst) zstd -qdc "$path" > "$stage/modules/${base%.zst}"; base=${base%.zst} ;;
        *) echo "build-initramfs: cannot load $path" >&2; exit 1 ;;
        esac
        echo "$base" >> "$stage/modules/load.list"
    done < <(modprobe -S "$kver" --show-depends "$mod")
done < <(grep -v -e '^#' -e '^$' "$here/guest-modules.txt")

# Programs and the shared libraries they load (the build tree's own by their RUNPATH).
for prog in "$@"; do
    name=$(basename "$prog")
    [ "${name%-guest-ids}" != "$name" ] && name=${name%-guest-ids}
    install -m 0755 "$prog" "$stage/realkernel/$name"
    ldd "$prog" | awk '/=> \//{print $3} /^\t\/[^ ]+ \(/{print $1}' | while read -r lib; do
        mkdir -p "$stage$(dirname "$lib")"
        cp -L "$lib" "$stage$lib"
    done
done

(cd "$stage" && find . | LC_ALL=C sort | cpio -o -H newc --quiet) | gzip -1 > "$out"
echo "initramfs: $(wc -l < "$stage/modules/load.list") modules, $# programs, $(du -k "$out" | cut -f1) KiB"

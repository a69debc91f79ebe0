#!/usr/bin/env bash
# The real-kernel test: builds an initramfs around the host's Debian kernel and the
# guest programs, boots the HID guest and the USB guest under QEMU side by side (KVM
# when /dev/kvm opens, software emulation otherwise) and checks what they report.
#   run-guests.sh --hid-guest P --usb-guest P --zellportctl P --usb-controller P --work DIR
#                 --install-deps SCRIPT
#   run-guests.sh --skip REASON
# Exits 0 when both guests pass, 77 (skipped) with the reason when QEMU cannot run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skip() {
    echo "realkernel: skipped: $*"
    [ -n "${work:-}" ] && mkdir -p "$work" && echo "$*" > "$work/skipped.txt"
    exit 77
}

hid_guest="" usb_guest="" ctl="" controller="" work="" install_deps=""
while [ $# -gt 0 ]; do
    case "$1" in
    --skip) skip "$2" ;;
    --hid-guest) hid_guest=$2; shift 2 ;;
    --usb-guest) usb_guest=$2; shift 2 ;;
    --zellportctl) ctl=$2; shift 2 ;;
    --usb-controller) controller=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --install-deps) install_deps=$2; shift 2 ;;
    *) echo "run-guests.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
rm -rf "$work" && mkdir -p "$work"
start=$SECONDS

# 1. QEMU, busybox, cpio and a kernel package, through the project's one install path.
if [ -n "$install_deps" ] && ! "$install_deps" --realkernel > "$work/install-deps.log" 2>&1; then
    cat "$work/install-deps.log"
    skip "the packages for the QEMU guests could not be installed (see above)"
fi
command -v qemu-system-x86_64 > /dev/null || skip "qemu-system-x86_64 is not installed"
[ -x /bin/busybox ] && [[ $(ldd /bin/busybox 2>&1) == *"not a dynamic"* ]] || skip "/bin/busybox is not the static busybox"
kver=""
for k in $(ls -v /boot/vmlinuz-* 2>/dev/null); do
    v=${k#/boot/vmlinuz-}
    [ -d "/lib/modules/$v/kernel/drivers/hid" ] && [ -r "$k" ] && kver=$v
done
[ -n "$kver" ] || skip "no readable /boot/vmlinuz-* with its modules in /lib/modules"
kernel=/boot/vmlinuz-$kver

# KVM when /dev/kvm opens and the kernel starts under it: some hosts' KVM runs only
# kernels built for it, which hang before their first line.
kvm_starts() {
    local log=$work/kvm-probe.log pid t
    qemu-system-x86_64 -M q35 -accel kvm -cpu host -m 256 -nodefaults -no-user-config -display none \
        -monitor none -no-reboot -serial "file:$log" -kernel "$kernel" \
        -append "console=ttyS0 earlyprintk=serial,ttyS0 panic=-1" > /dev/null 2>&1 &
    pid=$!
    for t in $(seq 40); do
        grep -q 'Linux version' "$log" 2> /dev/null && break
        kill -0 $pid 2> /dev/null || break
        sleep 0.25
    done
    kill $pid 2> /dev/null
    wait $pid 2> /dev/null
    grep -q 'Linux version' "$log" 2> /dev/null
}
accel=(-accel tcg,thread=multi -cpu max)
limit=400
if ! (exec 3<> /dev/kvm) 2> /dev/null; then
    echo "realkernel: software emulation (/dev/kvm does not open), kernel $kver"
elif ! kvm_starts; then
    echo "realkernel: software emulation (/dev/kvm opens, but kernel $kver printed nothing under KVM in 10 s)"
else
    accel=(-accel kvm -cpu host)
    limit=120
    echo "realkernel: KVM (/dev/kvm opens), kernel $kver"
fi

# 2. One initramfs for both guests.
if ! "$here/build-initramfs.sh" "$work/initrd.cpio.gz" "$kver" "$hid_guest" "$usb_guest" "$ctl" \
        > "$work/initramfs.log" 2>&1; then
    cat "$work/initramfs.log"
    echo "realkernel: FAILED: the initramfs could not be built"
    exit 1
fi
cat "$work/initramfs.log"
echo "realkernel: host side ready after $((SECONDS - start)) s"

# 3. Both guests at once. The USB guest: QEMU's hub on root port 1 of an xHCI
# controller, the switch controller on its port 1 (played on this side through
# usb-redir), a keyboard, a mouse, a tablet and a storage device on ports 2-5.
truncate -s 8M "$work/stick.img"
# A socket path must stay short (108 bytes), whatever the build tree's path.
socket_dir=$(mktemp -d /tmp/zellport-realkernel.XXXXXX)
trap 'rm -rf "$socket_dir"' EXIT
socket=$socket_dir/controller
"$controller" "$socket" > "$work/controller.log" 2>&1 &
controller_pid=$!
for t in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
boot() { # NAME QEMU-ARGS...
    local name=$1
    shift
    timeout "$limit" qemu-system-x86_64 -M q35 "${accel[@]}" -smp 2 -m 512 \
        -nodefaults -no-user-config -display none -monitor none -no-reboot \
        -serial "file:$work/$name-console.log" \
        -kernel "$kernel" -initrd "$work/initrd.cpio.gz" \
        -append "console=ttyS0 realkernel=$name panic=-1 quiet loglevel=3" "$@" \
        > "$work/$name-qemu.log" 2>&1
}
guest_start=$SECONDS
boot hid & hid_pid=$!
boot usb -device qemu-xhci,id=xhci \
    -device usb-hub,bus=xhci.0,port=1 \
    -chardev socket,id=controller,path="$socket" \
    -device usb-redir,chardev=controller,bus=xhci.0,port=1.1 \
    -device usb-kbd,bus=xhci.0,port=1.2 \
    -device usb-mouse,bus=xhci.0,port=1.3 \
    -device usb-tablet,bus=xhci.0,port=1.4 \
    -drive if=none,id=stick,format=raw,file="$work/stick.img" \
    -device usb-storage,bus=xhci.0,port=1.5,drive=stick,serial=REALKERNEL-1 & usb_pid=$!
wait $hid_pid; hid_qemu=$?
wait $usb_pid; usb_qemu=$?
wait $controller_pid; controller_rc=$?
guest_time=$((SECONDS - guest_start))
echo "realkernel: both guests done after $guest_time s (QEMU exit $hid_qemu, $usb_qemu)"

# 4. What the guests said.
failed=0
for name in hid usb; do
    log=$work/$name-console.log
    echo "===== $name guest console ($log)"
    tr -d '\r' < "$log" 2> /dev/null | grep -v '^$'
    cat "$work/$name-qemu.log"
    result=$(tr -d '\r' < "$log" 2> /dev/null | sed -n "s/^REALKERNEL-RESULT $name //p")
    if [ "$result" != 0 ]; then
        echo "realkernel: FAILED: the $name guest ended with '${result:-no result line}'"
        failed=1
    fi
done
echo "===== USB switch controller, host side ($work/controller.log)"
cat "$work/controller.log"
if [ "$controller_rc" != 0 ]; then
    echo "realkernel: FAILED: the USB switch controller ended with $controller_rc"
    failed=1
fi
# zellportctl reads the switch through the live tree and the controller on the bus.
usb_log=$(tr -d '\r' < "$work/usb-console.log" 2> /dev/null)
if ! grep -q '^\[ctl\] zellportctl status exit 0$' <<< "$usb_log" ||
   ! grep -q '^\[ctl\] Connected computers: PC 1, PC 2, PC 3, PC 4$' <<< "$usb_log" ||
   ! grep -q '^\[ctl\] Port 1: device attached, switched to PC 1 (this computer)' <<< "$usb_log" ||
   ! grep -q '^\[ctl\]   seen here: PortDevice, class 03/01/01, type 6, name "QEMU USB Keyboard"' <<< "$usb_log" ||
   ! grep -q '^\[ctl\]   stored: kind 6 .*owner PC 1 (device value 0x26)' <<< "$usb_log"; then
    echo "realkernel: FAILED: zellportctl status did not show the switch as the USB guest sees it"
    failed=1
fi
hid_log=$(tr -d '\r' < "$work/hid-console.log" 2> /dev/null)
grep -q '^\[hid\] report-length answer' <<< "$hid_log" || { echo "realkernel: FAILED: the HID guest gave no answer"; failed=1; }
# The summary, also printed by scripts/test: the reports, the answer, the checks, the times.
{
    echo "===== realkernel: feature reports that crossed the real hidraw interface (device side)"
    grep -E '^\[uhid [0-9a-f]+\] (created|GET_REPORT|SET_REPORT)' <<< "$hid_log"
    echo "and on the emulated USB bus, through usbhid (the controller's side of usb-redir):"
    grep -E '^\[usb-controller\] (connected|GET_REPORT|SET_REPORT)' "$work/controller.log"
    echo "===== realkernel: the report-length question"
    grep -E '^\[hid\] (report-length answer|HidrawDevice::SetFeature)' <<< "$hid_log"
    echo "and through usbhid to the emulated keyboard (usbmon's view of the control transfer):"
    grep -E '^\[usb\] (ok|FAIL) +usbhid: HIDIOCSFEATURE' <<< "$usb_log"
    echo "===== realkernel: checks"
    grep -E '^\[(hid|usb)\] (ok|FAIL) |^\[(hid|usb)\] [0-9]+ checks|^\[ctl\]' <<< "$hid_log"$'\n'"$usb_log"
    echo "realkernel: ${accel[1]%%,*}, guests $guest_time s, whole run $((SECONDS - start)) s;" \
        "$([ $failed = 0 ] && echo passed || echo FAILED)"
} > "$work/summary.txt"
echo "realkernel: whole run $((SECONDS - start)) s"
exit $failed

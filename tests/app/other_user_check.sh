#!/usr/bin/env bash
# Runs the real program under Xvfb (display :91, no switch) as root and as a second user
# (nobody, 65534) against what that user can do to the names file and the single-instance
# lock and socket, and prints what happened: message boxes counted, owners, modes, memory.
# Run as root, on any build (also an older one, to compare):
#   tests/app/other_user_check.sh BUILD_DIR OUT_DIR
# Pictures of the first message box of some cases land in OUT_DIR.
set -uo pipefail
build=$1
out=$2
mkdir -p "$out"
app=$build/app/Zellport
close=$build/tests/app/zellport_close_window
grab=$build/tests/app/zellport_grab_screen
d=/tmp/zellport-other-user-check
rm -rf "$d"; mkdir -p "$d"; chmod 755 "$d"
export DISPLAY=:91
Xvfb :91 -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
unset ZELLPORT_SIM ZELLPORT_SIM_PC
as_nobody() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }

ids_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
wait_new_window() {  # $1 name, $2 ids to ignore; prints a new id
  local i id
  for i in $(seq 1 80); do
    for id in $(ids_named "$1"); do
      case " $2 " in *" $id "*) ;; *) echo "$id"; return 0;; esac
    done
    sleep 0.1
  done
  return 1
}
# run WHO CFG RUNTIME: starts the program, waits for its window, closes it, dismisses and
# counts the message boxes that follow; prints "boxes=N rc=RC".
run_and_close() {
  local who=$1 cfg=$2 runtime=$3 tag=$4
  local before; before=$(ids_named "USB Zellport" | tr '\n' ' ')
  if [ "$who" = nobody ]; then
    (cd "$cfg" && exec setpriv --reuid 65534 --regid 65534 --clear-groups env ZELLPORT_CONFIG_DIR="$cfg" XDG_RUNTIME_DIR="$runtime" HOME="$d/nobody-home" "$app") >"$out/$tag.log" 2>&1 &
  else
    (cd "$cfg" && exec env ZELLPORT_CONFIG_DIR="$cfg" XDG_RUNTIME_DIR="$runtime" "$app") >"$out/$tag.log" 2>&1 &
  fi
  local pid=$!
  local win; win=$(wait_new_window "USB Zellport" "$before") || { echo "no window"; kill $pid 2>/dev/null; return; }
  sleep 0.3
  local start; start=$(date +%s%N)
  "$close" "$win"
  local boxes=0 seen="$before $win" box id t=0
  while kill -0 $pid 2>/dev/null && [ $t -lt 100 ]; do
    box=""
    for id in $(ids_named "USB Zellport"); do case " $seen " in *" $id "*) ;; *) box=$id;; esac; done
    if [ -n "$box" ]; then
      boxes=$((boxes + 1)); [ $boxes = 1 ] && "$grab" "$out/$tag-box.png" 2>/dev/null
      "$close" "$box"; seen="$seen $box"
    fi
    sleep 0.1; t=$((t + 1))
  done
  if kill -0 $pid 2>/dev/null; then
    echo "boxes=$boxes; still running 10 s after the close (hung), killed"; kill -9 $pid; wait $pid 2>/dev/null
  else
    wait $pid; echo "boxes=$boxes rc=$? closed in $(( ($(date +%s%N) - start) / 1000000 )) ms"
  fi
}
rt_root=$d/run-root; mkdir -p "$rt_root"; chmod 700 "$rt_root"
rt_nobody=$d/run-nobody; mkdir -p "$rt_nobody"; chown 65534:65534 "$rt_nobody"; chmod 700 "$rt_nobody"
mkdir -p "$d/nobody-home"; chown 65534:65534 "$d/nobody-home"

echo "== the user's file, written once by root (sudo), then by the user again"
cfg=$d/s1; mkdir -p "$cfg"; chown 65534:65534 "$cfg"
echo "user:  $(run_and_close nobody "$cfg" "$rt_nobody" s1-user)"; ls -l "$cfg/Zellport.ini" | cut -d' ' -f1,3,4
echo "root:  $(run_and_close root "$cfg" "$rt_root" s1-root)"; ls -l "$cfg/Zellport.ini" | cut -d' ' -f1,3,4
echo "user:  $(run_and_close nobody "$cfg" "$rt_nobody" s1-user2)"; ls -l "$cfg/Zellport.ini" | cut -d' ' -f1,3,4

echo "== the user's writable file in a folder the user cannot write to"
cfg=$d/s2; mkdir -p "$cfg"; printf '[Level0]\nCPU0=Office\n' >"$cfg/Zellport.ini"; chown 65534:65534 "$cfg/Zellport.ini"
echo "user:  $(run_and_close nobody "$cfg" "$rt_nobody" s2)"; cat "$cfg/Zellport.ini"

echo "== Zellport.ini a link planted by another user to a root:shadow 0640 file"
cfg=$d/s3; mkdir -p "$cfg"; chmod 1777 "$cfg"
printf 'root:secret\n' >"$d/victim"; chown root:shadow "$d/victim"; chmod 640 "$d/victim"
as_nobody ln -s "$d/victim" "$cfg/Zellport.ini"
echo "root:  $(run_and_close root "$cfg" "$rt_root" s3)"; ls -l "$d/victim" | cut -d' ' -f1,3,4; cat "$d/victim"

echo "== another user holds a lock on the configuration folder"
cfg=$d/s4; mkdir -p "$cfg"
setpriv --reuid 65534 --regid 65534 --clear-groups flock "$cfg" sleep 30 &
holder=$!
sleep 0.5
echo "root:  $(run_and_close root "$cfg" "$rt_root" s4)"
kill $holder 2>/dev/null; pkill -P $holder 2>/dev/null
echo "   the writers' lock now, tried by the other user: $(as_nobody flock -n "$rt_root" true 2>&1 || true)"

echo "== a 100 MB sparse Zellport.ini"
cfg=$d/s5; mkdir -p "$cfg"; printf '[Level0]\nCPU0=Big\n' >"$cfg/Zellport.ini"; truncate -s 100M "$cfg/Zellport.ini"
( cd "$cfg" && /usr/bin/time -f "max RSS %M kB, %e s" -o "$out/s5.time" env ZELLPORT_CONFIG_DIR="$cfg" XDG_RUNTIME_DIR="$rt_root" "$app" >"$out/s5.log" 2>&1 ) &
timer=$!
win=$(wait_new_window "USB Zellport" "") && { sleep 0.3; "$close" "$win"; }
seen="$win"; n=0
for i in $(seq 1 100); do
  kill -0 $timer 2>/dev/null || break
  for id in $(ids_named "USB Zellport"); do case " $seen " in *" $id "*) ;; *) "$close" "$id"; n=$((n + 1)); seen="$seen $id";; esac; done
  sleep 0.1
done
wait $timer
echo "root:  boxes=$n, $(cat "$out/s5.time"); size now $(stat -c %s "$cfg/Zellport.ini")"

echo "== a lock planted by another user in a shared runtime folder (XDG_RUNTIME_DIR=/tmp-like)"
shared=$d/shared; mkdir -p "$shared"; chmod 1777 "$shared"
probe=$d/probe; mkdir -p "$probe"; chmod 700 "$probe"
env XDG_RUNTIME_DIR="$probe" QT_QPA_PLATFORM=offscreen timeout 3 "$app" >/dev/null 2>&1
name=$(ls "$probe" | grep -v '\.lock$' | grep zellport- | head -1)
echo "   socket name anyone can work out: $name"
# A live process of the other user's that is called Zellport, named in a lock file as
# the program itself writes one.
cp /bin/sleep "$d/nobody-home/Zellport"
setpriv --reuid 65534 --regid 65534 --clear-groups "$d/nobody-home/Zellport" 60 &
sleeper=$!
sleep 0.2
as_nobody sh -c "printf '%s\nZellport\n%s\n%s\n%s\n' $sleeper $(hostname) $(cat /etc/machine-id 2>/dev/null) $(cat /proc/sys/kernel/random/boot_id) > $shared/$name.lock"
echo "   planted: $(ls -l $shared/$name.lock | cut -d' ' -f1,3,4)"
second_start() {  # tag runtime: the program's fate within 6 s
  local before; before=$(ids_named "USB Zellport" | tr '\n' ' ')
  env XDG_RUNTIME_DIR="$2" ZELLPORT_CONFIG_DIR="$d/cfg-$1" "$app" >"$out/$1.log" 2>&1 &
  local pid=$! start; start=$(date +%s%N)
  local win; win=$(wait_new_window "USB Zellport" "$before")
  sleep 0.5
  if ! kill -0 $pid 2>/dev/null; then wait $pid; echo "ended with status $? after $(( ($(date +%s%N) - start) / 1000000 )) ms, no window of its own"; return; fi
  "$grab" "$out/$1.png"
  local title=""; [ -n "$win" ] && title=$(xdotool getwindowname "$win")
  local kind="its main window"
  [ -n "$win" ] && xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && kind="a message box"
  echo "running; $kind '$title' is shown"
  "$close" "$win" 2>/dev/null; sleep 0.5
  for i in 1 2 3 4 5; do box=$(wait_new_window "USB Zellport" "$before $win") || break; "$close" "$box"; done
  sleep 0.3; kill $pid 2>/dev/null; wait $pid 2>/dev/null
}
echo "root:  $(second_start s6 "$shared")"
echo "== ... and the other user also answers on the socket"
setpriv --reuid 65534 --regid 65534 --clear-groups /usr/bin/python3 -c "
import socket,os,sys
s=socket.socket(socket.AF_UNIX); s.bind('$shared/$name'); s.listen(4)
while True:
    c,_=s.accept(); c.recv(64); c.sendall(b'ok\n'); c.close()
" &
answerer=$!
sleep 0.5
echo "root:  $(second_start s7 "$shared")"
kill $answerer $sleeper 2>/dev/null

echo "== a 104-character runtime folder"
long=$d/$(printf 'r%.0s' $(seq 1 $((104 - ${#d} - 1))))
mkdir -p "$long"; chmod 700 "$long"
echo "   folder of ${#long} characters"
echo "root:  $(second_start s8 "$long")"

echo "== a second start while the first is stopped (SIGSTOP)"
env XDG_RUNTIME_DIR="$rt_root" ZELLPORT_CONFIG_DIR="$d/cfg-9" "$app" >"$out/s9-first.log" 2>&1 &
first=$!
firstwin=$(wait_new_window "USB Zellport" "")
sleep 0.5
kill -STOP $first
before=$(ids_named "USB Zellport" | tr '\n' ' ')
start=$(date +%s%N)
env XDG_RUNTIME_DIR="$rt_root" ZELLPORT_CONFIG_DIR="$d/cfg-9" "$app" >"$out/s9-second.log" 2>&1 &
second=$!
for i in $(seq 1 60); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
if kill -0 $second 2>/dev/null; then
  box=$(wait_new_window "USB Zellport" "$before") && "$grab" "$out/s9-box.png"
  echo "second: still running after 6 s, a window '$(xdotool getwindowname "$box" 2>/dev/null)' of its own (message box)"
  kill $second
else
  wait $second; echo "second: ended with status $? after $(( ($(date +%s%N) - start) / 1000000 )) ms"
fi
kill -CONT $first
sleep 1
kill -0 $first && echo "first: still running after SIGCONT"
"$close" "$firstwin"; sleep 0.5; kill $first 2>/dev/null
kill $xvfb
rm -rf "$d"

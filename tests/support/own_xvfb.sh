#!/usr/bin/env bash
# An Xvfb of the caller's own, on a display number nobody uses: neither a lock file here
# nor a socket in this network namespace (a server in another root, with a /tmp of its
# own, would otherwise answer our clients). Xvfb tells the number it took through a file.
#   own_xvfb.sh WxHxD COMMAND...   runs COMMAND with DISPLAY set, then ends the server;
#                                  without Xvfb, runs COMMAND as it is (it then skips)
# Sourced, it defines start_own_xvfb WxHxD, which sets DISPLAY and own_xvfb_pid.
start_own_xvfb() {
  local screen=$1 candidate=$((100 + RANDOM % 800)) number_file i
  own_xvfb_in_use() { [ -e "/tmp/.X$1-lock" ] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null; }
  number_file=$(mktemp)
  for _ in 1 2 3 4 5; do
    while own_xvfb_in_use "$candidate"; do candidate=$((candidate + 1)); done
    : >"$number_file"
    Xvfb ":$candidate" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    own_xvfb_pid=$!
    for i in $(seq 1 300); do
      [ -s "$number_file" ] && break
      kill -0 "$own_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(head -1 "$number_file")"
      rm -f "$number_file"
      return 0
    fi
    kill "$own_xvfb_pid" 2>/dev/null || true
    wait "$own_xvfb_pid" 2>/dev/null || true
    candidate=$((candidate + 1))
  done
  rm -f "$number_file"
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  screen=$1
  shift
  command -v Xvfb >/dev/null || exec "$@"
  start_own_xvfb "$screen" || { echo "own_xvfb.sh: no Xvfb would start" >&2; exit 1; }
  trap 'kill "$own_xvfb_pid" 2>/dev/null || true; wait "$own_xvfb_pid" 2>/dev/null || true' EXIT
  "$@"
fi

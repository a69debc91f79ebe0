# Sourced by the scripts that run program instances as separate processes on one
# simulated world, once $app (the program) and $out (the logs' folder) are set: a
# scratch folder $work for the world and each computer's folders, removed on exit after
# every instance start_pc started is killed and awaited; fail MESSAGE ends the script.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export ZELLPORT_SIM=$work/world.json XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_pc() {  # start_pc N: computer N in a working folder of its own, its output in $out/pcN.log
  mkdir -p "$work/pc$1"
  (cd "$work/pc$1" && ZELLPORT_SIM_PC=$1 ZELLPORT_CONFIG_DIR=$work/pc$1 exec "$app") >"$out/pc$1.log" 2>&1 &
  pids+=($!)
}

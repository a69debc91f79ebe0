#!/bin/bash
# The bash completion of the three programs, driven as bash drives it: the words typed
# so far in, the candidates out.
set -u
completion=$1
export PATH="$2:$PATH"
# shellcheck source=/dev/null
. "$completion"
failed=0
expect() {
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _zellport_complete
    local got="${COMPREPLY[*]}"
    if [[ $got != "$want" ]]; then
        echo "FAIL: [$*] gave '$got', not '$want'"
        failed=1
    fi
}
expect "assign autostart default-printer mark release status watch" zellportctl ""
expect "default-printer" zellportctl def
expect "1 2 3 4" zellportctl assign ""
expect "1 2 3 4" zellportctl assign 2 ""
expect "" zellportctl assign 2 3 ""
expect "--json" zellportctl assign 2 3 --
expect "off on" zellportctl mark 1 ""
expect "--interval --json" zellportctl watch --
expect "" zellportctl watch --interval ""
expect "off on" zellportctl autostart ""
expect "--help --version" zellportctl --
expect "busy cable fault new plug power presets print show switch unplug" zellport-sim ""
expect "plug" zellport-sim --world w.json pl
expect "printer printer-inkjet printer-mfp" zellport-sim plug 2 pri
expect "clear open read write" zellport-sim fault ""
expect "next rate" zellport-sim fault read ""
expect "1 2 3 4" zellport-sim fault read next 1 --switch ""
expect "1 2 3 4" zellport-sim cable ""
expect "--help --version" Zellport ""
if ((failed)); then exit 1; fi
echo "completion: every case gave its candidates"

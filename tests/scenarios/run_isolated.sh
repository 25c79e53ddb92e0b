#!/usr/bin/env bash
# Runs one scenario suite on a loopback network and a display of its own, so that suites run side
# by side: each starts the local services on the same fixed ports, and real clicks must land on
# its own windows. Where a network of its own cannot be made, the suite takes its turn on the
# fixed ports through the build's lock PORTS_LOCK, as every other entry that serves on them or
# needs them closed does (tests/fixtures/services/ServiceTests.cmake).
#
#   run_isolated.sh PORTS_LOCK PREFIX command [args...]
#
# PREFIX is the suite's Wine prefix; its Wine server is let finish before the display goes. The prefix
# is kept for the next run, unless BRAVIK_DROP_SCENARIO_PREFIXES is set (scripts/test.sh sets it): a
# 64-bit prefix takes more than a gigabyte, and the suites' prefixes of both builds tens of them.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/network.sh"
enter_own_network BRAVIK_ISOLATED "$0" "$@"
ports_lock="$1"
prefix="$2"
shift 2

turn=()
if [ -z "${BRAVIK_ISOLATED:-}" ]; then
    # The lock is held by flock alone (-o): the Wine server and the display this suite starts
    # would otherwise keep it past the suite's end.
    turn=(flock -o "$ports_lock")
fi

unset DISPLAY
source "$here/../../scripts/display.sh"
start_display
export BRAVIK_WINEPREFIX="$prefix"
finish() {
    stop_display
    if [ -n "${BRAVIK_DROP_SCENARIO_PREFIXES:-}" ]; then
        # A server that outlived the wait would keep running on a prefix that is gone.
        WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
        rm -rf "$prefix"
    fi
}
trap finish EXIT
"${turn[@]}" "$@"

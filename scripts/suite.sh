#!/usr/bin/env bash
# Runs every CTest entry of one build (scripts/arch.sh) under the Wine of its architecture, on a
# display and, where one can be made (as root), a loopback network of its own, so that the suites of
# both builds run side by side: each starts the local services on the same fixed ports. Where none
# can be made, its entries on those ports take turns. Arguments after the architecture go to ctest.
#
#   suite.sh i686|x86_64 [ctest arguments...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/network.sh"
enter_own_network BRAVIK_SUITE_NETWORK "$0" "$@"
source "$root/scripts/arch.sh"
source "$root/scripts/display.sh"
build="$(build_dir "$1")"
shift

# One display for the whole suite: Wine's desktop process of a prefix lives on one display.
unset DISPLAY
start_display
export BRAVIK_WINEPREFIX="$build/wineprefix"
trap stop_display EXIT
# Wine's server makes the processes' sockets: a server of the build's prefix left running from
# outside this network would connect the tests elsewhere than to their services.
if [ -d "$BRAVIK_WINEPREFIX" ]; then
    WINEPREFIX="$BRAVIK_WINEPREFIX" wineserver -k 2>/dev/null || true
    WINEPREFIX="$BRAVIK_WINEPREFIX" wineserver -w
fi
turns=()
if [ -z "${BRAVIK_SUITE_NETWORK:-}" ]; then
    # No network of its own here, so none for the scenario entries either: CTest starts the entries
    # on the fixed ports one at a time (tests/fixtures/services/ServiceTests.cmake).
    turns=(--resource-spec-file "$root/tests/fixtures/services/ports-one-at-a-time.json")
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" "${turns[@]}" "$@"

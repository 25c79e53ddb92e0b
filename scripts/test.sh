#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine (as root) to the CTest summaries: tools, cross-built
# dependencies, configure, both builds, then every test of each build this machine can run, under
# Wine (scripts/suite.sh): the 32-bit build (the product) under 32-bit Wine and the 64-bit build
# under 64-bit Wine. Where the kernel refuses 32-bit programs the 32-bit build is still built and
# only the 64-bit suite runs. Arguments go to each ctest. Fails when any suite that ran fails.
# Interrupted, or at any end, it leaves nothing running: its jobs are stopped (scripts/jobs.sh),
# and so are the Wine servers of the builds' prefixes, which leave the jobs' process groups.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/arch.sh"
source "$root/scripts/network.sh"
source "$root/scripts/jobs.sh"

stop_wine_servers() {
    local arch prefix
    for arch in i686 x86_64; do
        for prefix in "$(build_dir "$arch")/wineprefix" "$(build_dir "$arch")"/tests/scenarios/prefixes/*/; do
            [ ! -d "$prefix" ] || WINEPREFIX="${prefix%/}" wineserver -k 2>/dev/null || true
        done
    done
}
# An interrupted scenario suite's prefix goes as an ended one's does (BRAVIK_DROP_SCENARIO_PREFIXES).
drop_scenario_prefixes() {
    local arch
    [ -n "${BRAVIK_DROP_SCENARIO_PREFIXES:-}" ] || return 0
    for arch in i686 x86_64; do
        rm -rf "$(build_dir "$arch")"/tests/scenarios/prefixes/*/
    done
}
# The servers are stopped while the jobs end too: the jobs' own ends wait for them.
trap 'stop_jobs stop_wine_servers; stop_wine_servers; drop_scenario_prefixes' EXIT

run_job "$root/scripts/build.sh" i686 x86_64

# Each scenario suite's Wine prefix goes once the suite has ended: the prefixes of both builds would
# otherwise take tens of gigabytes.
export BRAVIK_DROP_SCENARIO_PREFIXES=1
status=0
if refusal="$(i386_refusal)"; then
    echo "Test suites: the 64-bit build only; not the 32-bit one: $refusal."
    echo "== x86_64 suite: $(build_dir x86_64)"
    run_job "$root/scripts/suite.sh" x86_64 "$@" || status=1
elif own_network_possible; then
    # Most of a suite's time is spent waiting on its programs' bounds, so the two suites share the
    # machine well; each has a network of its own. Each suite's output follows once both have ended.
    echo "Test suites: the 32-bit build and the 64-bit build, side by side (this machine runs both)."
    suites=(i686 x86_64)
    pids=()
    for arch in "${suites[@]}"; do
        start_job "$root/scripts/suite.sh" "$arch" "$@" >"$(build_dir "$arch")/suite.log" 2>&1
        pids+=("$job_pid")
        echo "$arch suite: started in $(build_dir "$arch"); its output follows once both suites have ended."
    done
    for i in "${!suites[@]}"; do
        finish_job "${pids[$i]}" || status=1
        echo "== ${suites[$i]} suite: $(build_dir "${suites[$i]}")"
        cat "$(build_dir "${suites[$i]}")/suite.log"
    done
else
    echo "Test suites: the 32-bit build, then the 64-bit build (this machine runs both; without a"
    echo "network of their own, the suites take turns)."
    for arch in i686 x86_64; do
        echo "== $arch suite: $(build_dir "$arch")"
        run_job "$root/scripts/suite.sh" "$arch" "$@" || status=1
    done
fi

# The parsers' fuzz targets, natively, a short while each from their seeds: a seed that fails
# again or a quick finding fails the run.
run_job "$root/scripts/fuzz.sh" 15 || status=1
exit "$status"

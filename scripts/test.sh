#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine (as root) to the CTest summaries: tools, cross-built
# dependencies, configure, both builds, then every test of each build this machine can run, under
# Wine on a virtual display: the 32-bit build (the product) under 32-bit Wine, then the 64-bit build
# under 64-bit Wine. Where the kernel refuses 32-bit programs the 32-bit build is still built and
# only the 64-bit suite runs. Arguments go to each ctest. Fails when any suite that ran fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/arch.sh"
source "$root/scripts/display.sh"
jobs="$(nproc)"

"$root/scripts/build.sh" i686 x86_64

if refusal="$(i386_refusal)"; then
    suites=(x86_64)
    echo "Test suites: the 64-bit build only; not the 32-bit one: $refusal."
else
    suites=(i686 x86_64)
    echo "Test suites: the 32-bit build, then the 64-bit build (this machine runs both)."
fi

# Each scenario suite's Wine prefix goes once the suite has ended: the prefixes of both builds would
# otherwise take tens of gigabytes.
export BRAVIK_DROP_SCENARIO_PREFIXES=1
status=0
for arch in "${suites[@]}"; do
    build="$(build_dir "$arch")"
    echo "== $arch suite: $build"
    # One display for the whole suite: Wine's desktop process of a prefix lives on one display.
    (
        start_display
        export BRAVIK_WINEPREFIX="$build/wineprefix"
        trap 'stop_display' EXIT
        ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
    ) || status=1
done

# The parsers' fuzz targets, natively, a short while each from their seeds: a seed that fails
# again or a quick finding fails the run.
"$root/scripts/fuzz.sh" 15 || status=1
exit "$status"

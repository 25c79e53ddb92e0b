#!/usr/bin/env bash
# Tools, cross-built dependencies, configure and build: from a fresh Debian 12 machine (as root) to
# a built tree for each architecture asked for, in its folder (scripts/arch.sh). Shared by test.sh,
# run.sh and bench.sh.
#
#   build.sh [i686|x86_64]...      (the architectures default to i686, the product's)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/arch.sh"
source "$root/scripts/jobs.sh"
jobs="$(nproc)"
[ $# -gt 0 ] || set -- i686
for arch in "$@"; do
    build_dir "$arch" >/dev/null
done

"$root/scripts/setup.sh"

# The architectures' dependencies build side by side: much of each build is configure steps that
# use one core. When one fails or the build is interrupted, the others are stopped too.
prefixes="$(mktemp -d)"
trap 'stop_jobs; rm -rf "$prefixes"' EXIT
pids=()
for arch in "$@"; do
    start_job "$root/scripts/deps.sh" "$arch" >"$prefixes/$arch"
    pids+=("$job_pid")
done
finish_jobs "${pids[@]}"

for arch in "$@"; do
    deps="$(cat "$prefixes/$arch")"
    # The compiled-in service addresses are the local services on fixed loopback ports (below the
    # ephemeral port range); the production defaults are reserved example domains.
    cmake -S "$root" -B "$(build_dir "$arch")" -DBRAVIK_ARCH="$arch" -DBRAVIK_DEPS_PREFIX="$deps" \
        -DBRAVIK_ACCOUNT_BASE_URL=https://localhost:28443/ \
        -DBRAVIK_CRASH_REPORT_URL=http://127.0.0.1:28080/DoLoadLog.php >/dev/null
    cmake --build "$(build_dir "$arch")" -j "$jobs"
done

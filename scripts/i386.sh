#!/usr/bin/env bash
# Sourced: i386_refusal prints, on one line, why the 32-bit program cannot run here, and fails when
# it can. Either the 32-bit C library's loader (which wine32 brings, scripts/setup.sh installs it)
# is not installed yet, or it is there and the kernel refuses it: some kernels refuse 32-bit
# programs outright (execve answers "Exec format error", or the process is killed), and then nothing
# of that build can run under Wine, however the tests are set up. Only a loader that is there and
# does not start is blamed on the machine.
# Run on its own, it tells at once: yes, no (refused), or not yet (not installed).
i386_loader=/lib/ld-linux.so.2

i386_refusal() {
    local said status=0 kernel
    if [ ! -e "$i386_loader" ]; then
        echo "the 32-bit loader $i386_loader is not installed (./scripts/setup.sh installs it)"
        return 0
    fi
    said="$("$i386_loader" --version 2>&1 >/dev/null)" || status=$?
    [ "$status" -ne 0 ] || return 1
    said="${said%%$'\n'*}"
    if [ "$status" -gt 128 ]; then
        said="killed by signal $((status - 128))"
    fi
    kernel="$(dmesg 2>/dev/null | grep -i -m 2 -E 'ia-?32|32-bit emulation' | sed -E 's/^\[ *[0-9.]+\] *//' |
        paste -sd ';' - || true)"
    echo "this machine cannot run 32-bit x86 programs ($i386_loader: ${said##*: }${kernel:+; kernel: $kernel})"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if refusal="$(i386_refusal)"; then
        if [ -e "$i386_loader" ]; then
            echo "No: $refusal."
        else
            echo "Not yet: $refusal."
        fi
        exit 1
    fi
    echo "Yes: this machine runs 32-bit x86 programs."
fi

#!/usr/bin/env bash
# Sourced: i386_refusal prints, on one line, why this machine cannot run 32-bit x86 programs, and
# fails when it can run them. The 32-bit program, Wine's 32-bit loader and every test of the 32-bit
# build are such programs; some kernels refuse them outright (execve answers "Exec format error"),
# and then nothing of that build can run under Wine, however the tests are set up.
# Run on its own, it tells at once.
i386_refusal() {
    local loader=/lib/ld-linux.so.2  # the 32-bit C library's loader, which wine32 brings
    local said status=0 kernel
    said="$("$loader" --version 2>&1 >/dev/null)" || status=$?
    [ "$status" -ne 0 ] || return 1
    said="${said%%$'\n'*}"
    if [ "$status" -gt 128 ]; then
        said="killed by signal $((status - 128))"
    fi
    kernel="$(dmesg 2>/dev/null | grep -i -m 2 -E 'ia-?32|32-bit emulation' | sed -E 's/^\[ *[0-9.]+\] *//' |
        paste -sd ';' - || true)"
    echo "this machine cannot run 32-bit x86 programs ($loader: ${said##*: }${kernel:+; kernel: $kernel})"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if refusal="$(i386_refusal)"; then
        echo "No: $refusal."
        exit 1
    fi
    echo "Yes: this machine runs 32-bit x86 programs."
fi

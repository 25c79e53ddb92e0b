# Sourced (after root is set): the architectures the project builds. i686 is the product, in build/;
# x86_64 is the same sources as a 64-bit program, in build64/, for machines that run only 64-bit
# programs. BRAVIK_BUILD_DIR and BRAVIK_BUILD64_DIR move the two folders.
source "$root/scripts/i386.sh"

build_dir() {
    case "$1" in
        i686) echo "${BRAVIK_BUILD_DIR:-$root/build}" ;;
        x86_64) echo "${BRAVIK_BUILD64_DIR:-$root/build64}" ;;
        *) echo "unknown architecture $1 (i686 or x86_64)" >&2; return 1 ;;
    esac
}

# The architecture whose program a run or a benchmark takes here: the product's wherever this
# machine runs it. Says which on standard error, and why when it is the 64-bit one. Asked after
# scripts/setup.sh, which installs the 32-bit loader the answer depends on.
preferred_arch() {
    local refusal
    if refusal="$(i386_refusal)"; then
        echo "The 64-bit program, under 64-bit Wine: $refusal." >&2
        echo x86_64
    else
        echo "The 32-bit program (the product), under 32-bit Wine." >&2
        echo i686
    fi
}

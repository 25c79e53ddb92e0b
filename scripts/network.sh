# Sourced: a loopback network of its own for a command, where this machine allows one (as root,
# outside most containers). The suites (scripts/suite.sh) and the scenario entries
# (tests/scenarios/run_isolated.sh) each take one, so that each can start the local services on the
# same fixed ports; where none can be made, they take turns instead.

# Succeeds where a network of its own can be made: `unshare --net` starts and its loopback link
# comes up (a container may allow the first and refuse the second).
own_network_possible() {
    unshare --net -- ip link set lo up >/dev/null 2>&1
}

# enter_own_network MARK COMMAND [ARG...]: unless MARK is set in the environment, runs COMMAND,
# with MARK=1, in place of this shell, in a network of its own whose loopback link is up. Returns
# when MARK is set (already there) or when no such network can be made.
enter_own_network() {
    local mark="$1"
    shift
    [ -z "${!mark:-}" ] || return 0
    own_network_possible || return 0
    exec env "$mark=1" unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
}

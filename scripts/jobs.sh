# Sourced: jobs that end with the script that started them. Each runs in a process group of its
# own, so that stopping it reaches everything it started there (ctest, Xvfb, make, the tests); an
# interrupt (SIGINT, SIGTERM) or any exit of the script stops the jobs still running. A script with
# an EXIT trap of its own calls stop_jobs from it.
#
#   start_job COMMAND [ARG...]   starts it in the background; its pid is in $job_pid
#   finish_job PID               waits for it and returns its status
#   finish_jobs PID...           waits for them, in the order they end; returns at the first that
#                                fails, with its status
#   run_job COMMAND [ARG...]     both: in the foreground, yet an interrupt stops it at once
job_pids=()

start_job() {
    setsid -w "$@" &
    job_pid=$!
    job_pids+=("$job_pid")
}

finish_job() {
    local status=0
    wait "$1" || status=$?
    forget_job "$1"
    return "$status"
}

finish_jobs() {
    local pending=("$@") ended status i
    while [ ${#pending[@]} -gt 0 ]; do
        status=0
        wait -n -p ended "${pending[@]}" || status=$?
        forget_job "$ended"
        for i in "${!pending[@]}"; do
            [ "${pending[$i]}" != "$ended" ] || unset 'pending[i]'
        done
        [ "$status" -eq 0 ] || return "$status"
    done
}

forget_job() {
    local i
    for i in "${!job_pids[@]}"; do
        [ "${job_pids[$i]}" != "$1" ] || unset 'job_pids[i]'
    done
}

run_job() {
    start_job "$@"
    finish_job "$job_pid"
}

# stop_jobs [COMMAND...]: asks every job's group to end, runs COMMAND (what else must end for the
# jobs to end soon), and makes them end after 10 seconds.
stop_jobs() {
    local pid _
    for pid in "${job_pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    [ $# -eq 0 ] || "$@"
    for pid in "${job_pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 -- "-$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    job_pids=()
}

trap stop_jobs EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

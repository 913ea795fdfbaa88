# Sourced by the scripts that play networked matches on this machine (scripts/net-lossy-match,
# bench/room_cost.sh): starts their processes, waits for them with a bound, and ends every one
# of them on the way out, whatever the way out is.
# Each process runs in a session of its own, so that ending it ends whatever it started too.

net_pids=()

# net_start NAME CMD...: runs CMD in the background, stdout to $net_work/NAME.out, stderr to
# $net_work/NAME.err; sets net_pid.
net_start() {
    local name="$1"
    shift
    setsid "$@" >"$net_work/$name.out" 2>"$net_work/$name.err" </dev/null &
    net_pid=$!
    net_pids+=("$net_pid")
}

# net_alive PID: true while the process runs (a finished child not yet waited for is not running).
net_alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat="${stat##*) }"
    [[ "${stat%% *}" != Z ]]
}

# net_wait_line NAME PID REGEX SECONDS: waits until $net_work/NAME.out has a line matching
# REGEX, prints that line; fails when PID ends first or the time runs out.
net_wait_line() {
    local file="$net_work/$1.out" pid="$2" regex="$3" tenths=$(($4 * 10)) line
    for ((i = 0; i < tenths; ++i)); do
        line="$(grep -m1 -E "$regex" "$file" 2>/dev/null || true)"
        if [[ -n "$line" ]]; then
            echo "$line"
            return 0
        fi
        net_alive "$pid" || break
        sleep 0.1
    done
    echo "$1: no line like '$regex' in $4 s; it printed:" >&2
    tail -n 20 "$file" "$net_work/$1.err" >&2 2>/dev/null || true
    return 1
}

# net_wait_exit PID DEADLINE: waits until PID ends or $SECONDS reaches DEADLINE; sets
# net_status to its exit code (124 when the time ran out).
net_wait_exit() {
    local pid="$1" deadline="$2"
    while net_alive "$pid"; do
        if ((SECONDS >= deadline)); then
            net_status=124
            return 0
        fi
        sleep 0.1
    done
    net_status=0
    wait "$pid" || net_status=$?
}

# net_stop PID: SIGTERM to its session, then SIGKILL after 5 s.
net_stop() {
    local pid="$1"
    net_alive "$pid" || return 0
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; ++i)); do
        net_alive "$pid" || break
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

net_stop_all() {
    local pid
    for pid in "${net_pids[@]}"; do
        net_stop "$pid"
    done
    # Whatever a process started in its session, even after the process itself has ended.
    for pid in "${net_pids[@]}"; do
        kill -KILL -- "-$pid" 2>/dev/null || true
    done
}

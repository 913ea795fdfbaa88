#!/usr/bin/env bash
# What one room costs its server: a 21-seat room (the people who join, bots in the other seats)
# plays one match with 1 and then 3 headless autoplay clients joined over loopback.
#   bench/room_cost.sh [BUILD_DIR]
# For each: the match's length, the server's CPU (the whole process, from outside, and the
# room's own count from its room: line), CPU ms per match second, bytes a second per client
# each way (goal <= 20 KB/s) and rooms per core (1 / the CPU share of one room, from the room's
# own count: a process that hosts many rooms loads the assets once). CLIENTS (default "1 3")
# picks the runs; TIMEOUT (default 300) bounds each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/net-processes.sh"
build="$(cd "${1:-$root/build}" && pwd)"
hexfall="${HEXFALL_BINARY:-$build/app/hexfall}"
timeout="${TIMEOUT:-300}"
net_work="$(mktemp -d)"
trap 'net_stop_all; rm -rf "$net_work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# CPU seconds (user + system) of `times`' second line: "0m1.250s 0m0.125s".
children_cpu() {
    awk 'NR == 2 {
        n = split($0, t, " "); s = 0
        for (i = 1; i <= n; ++i) {
            split(t[i], ms, "m"); sub("s", "", ms[2]); s += ms[1] * 60 + ms[2]
        }
        printf "%.2f", s
    }'
}

for people in ${CLIENTS:-1 3}; do
    deadline=$((SECONDS + timeout))
    # The server under a shell that reports its CPU time once it has exited.
    report_cpu='cpu="$1"; shift; "$@"; status=$?; times >"$cpu"; exit $status'
    net_start "server$people" bash -c "$report_cpu" _ "$net_work/cpu$people" \
        "$hexfall" --server --port 0 --players "$people" --matches 1 \
        --data-dir "$net_work/server$people-data"
    server=$net_pid
    line="$(net_wait_line "server$people" "$server" '^hexfall server: listening on port [0-9]+$' \
        30)"
    port="${line##* }"
    clients=()
    for ((n = 1; n <= people; ++n)); do
        net_start "client$people-$n" "$hexfall" --join "127.0.0.1:$port" --headless --autoplay \
            --matches 1 --data-dir "$net_work/client$people-$n-data"
        clients+=("$net_pid")
    done
    for pid in "${clients[@]}"; do
        net_wait_exit "$pid" "$deadline"
        ((net_status != 124)) ||
            { echo "room_cost: a client did not finish in $timeout s" >&2; exit 1; }
    done
    net_wait_exit "$server" "$deadline"
    ((net_status == 0)) || { echo "room_cost: the server exited with $net_status" >&2; exit 1; }
    room="$(grep -m1 '^room:' "$net_work/server$people.out")" ||
        { echo "room_cost: the server printed no room: line" >&2; exit 1; }
    n='([0-9.]+)'
    pattern="^room: $n match s, $n CPU s, $n CPU ms per match s, in $n B/s, out $n B/s per client"
    [[ "$room" =~ $pattern ]] || { echo "room_cost: cannot read '$room'" >&2; exit 1; }
    process_cpu="$(children_cpu <"$net_work/cpu$people")"
    awk -v people="$people" -v process_cpu="$process_cpu" -v match_s="${BASH_REMATCH[1]}" \
        -v room_cpu="${BASH_REMATCH[2]}" -v per_s="${BASH_REMATCH[3]}" \
        -v in_bps="${BASH_REMATCH[4]}" -v out_bps="${BASH_REMATCH[5]}" 'BEGIN {
        goal = (in_bps <= 20480 && out_bps <= 20480) ? "within" : "OVER"
        printf "21 seats, %d joined: %.1f match s; ", people, match_s
        printf "server process %.2f CPU s (%.1f ms per match s), ", process_cpu,
            1000 * process_cpu / match_s
        printf "room %.2f CPU s (%.1f ms per match s); ", room_cpu, per_s
        printf "per client %.1f KB/s up, %.1f KB/s down (%s the 20 KB/s goal); ",
            in_bps / 1024, out_bps / 1024, goal
        printf "%.0f rooms per core\n", (per_s > 0 ? 1000 / per_s : 0)
    }'
done

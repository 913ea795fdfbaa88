#!/usr/bin/env bash
# scripts/net-lossy-match's plumbing, with a stand-in for the game (the real relay and report):
# a match that ends prints the relay's counts, the server's room: line and both clients'
# figures; a match that hangs ends at the timeout with every process it started gone.
#   net_lossy_match_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0
check() {
    if eval "$2"; then
        passed=$((passed + 1))
    else
        echo "FAILED: $1" >&2
        failed=$((failed + 1))
    fi
}

# The stand-in: --server prints the port line, waits for both clients' traces, then the room:
# line; --join writes a short trace of a car that turns with the hands. FAKE_HANG=1: both wait
# for ever. Every instance writes its pid, so the test can tell whether any outlived the script.
cat >"$scratch/fake-hexfall" <<'FAKE'
#!/usr/bin/env bash
echo $$ >>"$FAKE_PIDS"
if [[ " $* " == *" --server "* ]]; then
    echo "hexfall server: listening on port 45999"
    [[ "${FAKE_HANG:-0}" == 1 ]] && exec sleep 600
    for ((i = 0; i < 100; ++i)); do
        (($(ls "$FAKE_DIR"/trace-done-* 2>/dev/null | wc -l) == 2)) && break
        sleep 0.1
    done
    printf '   2  Person     4.00 s  Player\n   1  Easy       9.50 s  Mango  wins\n'
    echo "room: 2.0 match s, 0.10 CPU s, 50.0 CPU ms per match s, in 300 B/s, out 9000 B/s per client"
    exit 0
fi
[[ "${FAKE_HANG:-0}" == 1 ]] && exec sleep 600
args=" $* "
[[ "$args" == *" --join 127.0.0.1:"* && "$args" == *" --headless --autoplay "* ]] || exit 3
trace="${args#* --net-trace }"
trace="${trace%% *}"
seat=$((RANDOM % 20)) yaw=0
{
    echo '{"rtt":100}'
    echo '{"rtt":104}'
    for ((k = 0; k < 40; ++k)); do
        steer=$(((k / 10) % 2))
        wall="$(printf '0.%02d' $((k * 2)))" yaw=$((yaw + 5 * steer))
        echo "{\"wall\":$wall,\"step\":$((k * 50)),\"own\":$seat,\"steer\":$steer,\"ownYaw\":$yaw,\"cars\":[[$seat,$k,0,0],[20,1,$k,0]]}"
    done
} >"$trace"
printf '   2  Person     4.00 s  Player\n   1  Easy       9.50 s  Mango  wins\n'
touch "$FAKE_DIR/trace-done-$$"
FAKE
chmod +x "$scratch/fake-hexfall"

run_script() {
    HEXFALL_BINARY="$scratch/fake-hexfall" NET_RELAY="$build/tools/net_relay/net_relay" \
        NET_TRACE_REPORT="$build/tools/net_trace/net_trace_report" FAKE_DIR="$scratch" \
        "$root/scripts/net-lossy-match" "$@"
}
none_alive() {
    local pid
    while read -r pid; do
        [[ -e "/proc/$pid" ]] && return 1
    done <"$FAKE_PIDS"
    return 0
}

export FAKE_PIDS="$scratch/pids-ended"
: >"$FAKE_PIDS"
status=0
run_script --timeout 30 --keep "$scratch/kept" >"$scratch/ended.out" 2>&1 || status=$?
check "a match that ends exits 0" "((status == 0)) || cat '$scratch/ended.out'"
check "the relay's counts" "grep -q '^net_relay: to the server: ' '$scratch/ended.out'"
check "both clients' places against the server's" \
    "(($(grep -c "places: client [12] printed the server's 2 lines" "$scratch/ended.out") == 2))"
check "the room: line" "grep -q '^room: 2.0 match s' '$scratch/ended.out'"
check "both round trips" \
    "(($(grep -c 'round trip, client [12]: p50 102.0 ms, p99 104.0 ms (2 samples)' "$scratch/ended.out") == 2))"
check "both clients' steering" "(($(grep -c 'steering to screen, client [12]: p50 ' "$scratch/ended.out") == 2))"
check "the views of the cars" "grep -q 'views disagree, the other cars: p50 0.0 cm' '$scratch/ended.out'"
check "--keep keeps the traces" "[[ -s '$scratch/kept/client1.jsonl' && -s '$scratch/kept/client2.jsonl' ]]"
check "no process outlives a match that ended" none_alive

export FAKE_PIDS="$scratch/pids-hung" FAKE_HANG=1
: >"$FAKE_PIDS"
status=0
start=$SECONDS
run_script --timeout 2 >"$scratch/hung.out" 2>&1 || status=$?
check "a hung match fails" "((status != 0))"
check "and says so" "grep -q 'did not finish in 2 s' '$scratch/hung.out'"
check "within its timeout and the grace to stop" "((SECONDS - start < 20))"
check "no process outlives a hung match" none_alive
check "every stand-in was started" "(($(wc -l <"$FAKE_PIDS") == 3))"

echo "net-lossy-match: $passed passed, $failed failed"
((failed == 0))

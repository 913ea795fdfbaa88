#!/usr/bin/env bash
# The windowed figures of the game against the plain SDL2 / OpenGL anchors, all in one display:
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/windowed_vs_anchors.sh [BUILD_DIR] [FIGURES]
# FIGURES: any of render step start memory (default all). ROUNDS (default 5) runs of each, taken in
# turns so that a busy machine weighs on both sides alike; each figure is the median over the
# rounds. BEFORE=/path/to/an/older/hexfall prints that build's figures beside, from the same run.
#   render  --bench-render at Ultra (MSAA 4) against bench/render_anchor --msaa 4: median and
#           p99 frame time, and their ratios (goal ≤ 1.2×, p99 ≤ 16.7 ms)
#   step    the first step High -> Ultra of a process (--bench-render --quality High, so nothing
#           multisampled was drawn before): its slowest frame over the steady frames at either
#           level (goal ≤ 2 ms); the driver builds its multisampled variants during that step
#   start   exec to exit of a windowed run of one frame (the menu on screen) against
#           bench/first_frame_anchor (goal ≤ 1.2×)
#   memory  peak RSS of a windowed `--autoplay --matches 2` (goal ≤ 120 MB) and of the menu at
#           Ultra for 5 s (goal ≤ 150 MB), against the start anchor's; the menu at High beside
#           (the difference is Ultra's multisampled targets); MEMORY_ROUNDS (default ROUNDS) runs
#           of each, the median and range printed, and the levels each autoplay run went
#           through (whether the adaptation reached Ultra decides ~30 MB of it). Run it under
#           `taskset -c 0-1` too: on two cores llvmpipe cannot hold Ultra, which the adaptation
#           should see without trying it
set -euo pipefail
build=${1:-build}
figures=${2:-render step start memory}
rounds=${ROUNDS:-5}
game=$build/app/hexfall
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# Field after a label in a frame-time line: "median 12.3  p99 20.1".
field() { awk -v k="$1" '/frame time/ {for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}'; }
now_ms() { date +%s%N | awk '{printf "%.1f", $1 / 1e6}'; }
fresh_dir() { rm -rf "$scratch/data"; mkdir -p "$scratch/data"; echo "$scratch/data"; }
peak_kb() { /usr/bin/time -f %M -o "$scratch/rss" "$@" >"$scratch/log" 2>&1 || true; cat "$scratch/rss"; }
# The levels a run's adaptation went through, from High, the starting one: "High>Ultra>High".
quality_path() {
    { grep -o -E "(fps|the step up), quality [A-Za-z]+" "$scratch/log" || true; } |
        awk 'BEGIN {p = "High"; last = "High"} {q = $NF; if (q != last) p = p ">" q; last = q}
             END {print p}'
}

sides=(game)
[[ -n ${BEFORE:-} ]] && sides+=(before)
binary() { [[ $1 == before ]] && echo "$BEFORE" || echo "$game"; }

if [[ $figures == *render* ]]; then
    for ((r = 0; r < rounds; ++r)); do
        for side in "${sides[@]}"; do
            "$(binary "$side")" --bench-render --quality Ultra --frames 300 >"$scratch/out" 2>/dev/null
            field median <"$scratch/out" >>"$scratch/$side.median"
            field p99 <"$scratch/out" >>"$scratch/$side.p99"
        done
        "$build/bench/render_anchor" --msaa 4 --frames 300 >"$scratch/out"
        field median <"$scratch/out" >>"$scratch/anchor.median"
        field p99 <"$scratch/out" >>"$scratch/anchor.p99"
    done
    am=$(median <"$scratch/anchor.median")
    ap=$(median <"$scratch/anchor.p99")
    echo "render Ultra (MSAA 4), $rounds rounds of 300 frames:"
    echo "  anchor           median $am ms  p99 $ap ms"
    for side in "${sides[@]}"; do
        m=$(median <"$scratch/$side.median")
        p=$(median <"$scratch/$side.p99")
        echo "  $side$(printf '%*s' $((16 - ${#side})) '') median $m ms  p99 $p ms  ratio $(ratio "$m" "$am")× median, $(ratio "$p" "$ap")× p99"
    done
fi

if [[ $figures == *step* ]]; then
    for ((r = 0; r < rounds; ++r)); do
        for side in "${sides[@]}"; do
            "$(binary "$side")" --bench-render --quality High --frames 60 >"$scratch/out" 2>/dev/null
            awk '/level change High -> Ultra/ {for (i = 1; i < NF; ++i) if ($i == "frame") {
                     print $(i + 1), $(i + 3); exit}}' <"$scratch/out" >"$scratch/line"
            awk '{print $1}' <"$scratch/line" >>"$scratch/$side.stepworst"
            awk '{print $2}' <"$scratch/line" >>"$scratch/$side.stepover"
        done
    done
    echo "first step High -> Ultra of a process, $rounds rounds, slowest frame (median):"
    for side in "${sides[@]}"; do
        over=$(sort -g "$scratch/$side.stepover" | paste -s -d ' ')
        echo "  $side$(printf '%*s' $((16 - ${#side})) '') $(median <"$scratch/$side.stepworst") ms, $(median <"$scratch/$side.stepover") ms over the steady frames (each round: $over)"
    done
fi

if [[ $figures == *start* ]]; then
    for ((r = 0; r < rounds; ++r)); do
        for side in "${sides[@]}"; do
            data=$(fresh_dir)
            start=$(now_ms)
            "$(binary "$side")" --frames 1 --data-dir "$data" >/dev/null 2>&1
            awk -v a="$start" -v b="$(now_ms)" 'BEGIN {print b - a}' >>"$scratch/$side.start"
        done
        start=$(now_ms)
        "$build/bench/first_frame_anchor"
        awk -v a="$start" -v b="$(now_ms)" 'BEGIN {print b - a}' >>"$scratch/anchor.start"
    done
    a=$(median <"$scratch/anchor.start")
    echo "windowed start to the first frame on screen, exec to exit, $rounds rounds:"
    echo "  anchor           $a ms"
    for side in "${sides[@]}"; do
        m=$(median <"$scratch/$side.start")
        echo "  $side$(printf '%*s' $((16 - ${#side})) '') $m ms  ratio $(ratio "$m" "$a")×"
    done
fi

if [[ $figures == *memory* ]]; then
    # Peaks vary from run to run with whether and when the quality adaptation tries Ultra (its
    # multisampled targets are ~30 MB at 1280×720), so each is the median of the rounds.
    mem_rounds=${MEMORY_ROUNDS:-$rounds}
    anchor_kb=$(peak_kb "$build/bench/first_frame_anchor")
    for ((r = 0; r < mem_rounds; ++r)); do
        for side in "${sides[@]}"; do
            bin=$(binary "$side")
            peak_kb "$bin" --autoplay --matches 2 --seed 5 --data-dir "$(fresh_dir)" \
                >>"$scratch/$side.auto"
            quality_path >>"$scratch/$side.quality"
            for quality in Ultra High; do
                peak_kb "$bin" --quality $quality --screenshot "$scratch/menu.png" --after 5 \
                    --data-dir "$(fresh_dir)" >>"$scratch/$side.menu$quality"
            done
        done
    done
    mb() { awk '{printf "%d", $1 / 1024}'; }
    spread() { sort -g "$1" | awk 'NR == 1 {a = $1} {b = $1} END {printf "%d–%d", a / 1024, b / 1024}'; }
    echo "peak RSS, median of $mem_rounds runs (range):"
    echo "  anchor (a window and its first frame)  $((anchor_kb / 1024)) MB"
    for side in "${sides[@]}"; do
        line="  $side: autoplay --matches 2 $(median <"$scratch/$side.auto" | mb) MB ($(spread "$scratch/$side.auto"), quality $(paste -s -d ' ' "$scratch/$side.quality"))"
        for quality in Ultra High; do
            line+=";  menu at $quality $(median <"$scratch/$side.menu$quality" | mb) MB ($(spread "$scratch/$side.menu$quality"))"
        done
        echo "$line"
    done
fi

#!/usr/bin/env bash
# Instructions of one editor frame, counted by callgrind (so the figure does
# not move with the machine's load): the refresh tick, the scope's and the
# spectrum's ticks at their rates, and painting what they marked dirty, per
# frame on average; "playing" with a full patch playing live, "still" with
# nothing playing once everything settled. Builds carrovane_bench first.
#
#   bash bench/callgrind-editor.sh
set -euo pipefail
cd "$(dirname "$0")/.."

command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)"; exit 1; }
cmake --build build -j4 --target carrovane_bench > /tmp/carrovane-callgrind-editor-build.log 2>&1 \
    || { tail -30 /tmp/carrovane-callgrind-editor-build.log; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-8s %8s %22s\n' case frames "instructions/frame"
for case in playing still; do
    # The frame counts are the benchmarks' fixed iterations.
    filter='EditorFrame/'; iterations=300
    [ "$case" = still ] && { filter='EditorFrameStill/'; iterations=120; }
    out="$work/callgrind.$case"
    # Only the message thread's frames count: the audio thread and the
    # warm-up frames of both cases are outside runFrames.
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runFrames*' \
        --callgrind-out-file="$out" \
        build/bench/carrovane_bench --benchmark_filter="$filter" \
        > "$work/$case.log" 2>&1 || { cat "$work/$case.log"; exit 1; }
    total="$(awk '/^summary:/ { print $2 }' "$out")"
    printf '%-8s %8s %22d\n' "$case" "$iterations" $(( total / iterations ))
    cp "$out" "/tmp/carrovane-editor-$case.callgrind"
done

#!/usr/bin/env bash
# The editor's cost in a host: the built VST3 bundle plays the default patch in
# real time with its editor open on a virtual display, several runs in turn;
# prints each run's CPU share outside the audio thread and their median, for
# the editor shown and for the host's window unmapped. Wall-clock figures:
# they move with the machine's load, so compare medians of runs made together.
#
#   bash bench/hosted-editor.sh [runs] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-5}"
seconds="${2:-10}"
cmake --build build -j4 --target carrovane_hosted_run > /tmp/carrovane-hosted-editor-build.log 2>&1 \
    || { tail -30 /tmp/carrovane-hosted-editor-build.log; exit 1; }
bundle="${CARROVANE_BUNDLE:-$(pwd)/build/builds/Carrovane_artefacts/Release/VST3/Carrovane.vst3}"

for mode in editor unmapped; do
    shares=()
    for ((i = 0; i < runs; ++i)); do
        line="$(xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
            build/bench/carrovane_hosted_run "$bundle" default "$mode" "$seconds" 2>/dev/null | grep '^editor')"
        echo "$line"
        shares+=("$(echo "$line" | sed -E 's/.*= ([0-9.]+) % of one core.*/\1/')")
    done
    median="$(printf '%s\n' "${shares[@]}" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')"
    echo "$mode: median $median % of one core over $runs runs"
done

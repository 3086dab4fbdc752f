#!/usr/bin/env bash
# Instructions per 128-sample block at 48 kHz, counted by callgrind (so the
# figure does not move with the machine's load), for the default and the full
# patch, through the built VST3 bundle in a host:
#   "plug-in process call"  the whole VST3 process call of the plug-in,
#   "processBlock"          the processor's own processBlock inside it.
# Then the Google Benchmark times of the engine (in-process), unless
# --no-times is given. Builds what it needs first.
#
#   bash bench/callgrind-blocks.sh [--no-times] [blocks]
set -euo pipefail
cd "$(dirname "$0")/.."

times=1
if [ "${1:-}" = "--no-times" ]; then times=0; shift; fi
blocks="${1:-200}"

command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)"; exit 1; }
bash scripts/build.sh carrovane_hosted_run carrovane_bench > /tmp/carrovane-callgrind-build.log 2>&1 \
    || { tail -30 /tmp/carrovane-callgrind-build.log; exit 1; }

# Another build's bundle (to compare before and after) can be named in CARROVANE_BUNDLE.
bundle="${CARROVANE_BUNDLE:-$(pwd)/build/builds/Carrovane_artefacts/Release/VST3/Carrovane.vst3}"
runner="build/bench/carrovane_hosted_run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-8s %12s %24s %16s\n' patch blocks "plug-in process call" processBlock
for patch in default full; do
    out="$work/callgrind.$patch"
    valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect='juce::JuceVST3Component::process(*' \
        --callgrind-out-file="$out.%p" \
        "$runner" "$bundle" "$patch" "$blocks" > "$work/$patch.log" 2>&1 \
        || { cat "$work/$patch.log"; exit 1; }
    # The dump made after the measured blocks ("measured"), not the final one.
    file="$(grep -l '^desc: Trigger: Client Request: measured' "$out".* | head -1)"
    total="$(awk '/^summary:/ { print $2 }' "$file")"
    own="$(callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null \
        | awk '/WendrelixAudioProcessor::processBlock\(/ && ! done { gsub(",", "", $1); print $1; done = 1 }')"
    printf '%-8s %12d %24d %16d\n' "$patch" "$blocks" $(( total / blocks )) $(( ${own:-0} / blocks ))
done

if [ "$times" = 1 ]; then
    echo
    build/bench/carrovane_bench --benchmark_filter='defaultPatch|fullPatch' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true
fi

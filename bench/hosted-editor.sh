#!/usr/bin/env bash
# The editor's cost in a host: the built VST3 bundle plays the default patch in
# real time with its editor open on a virtual display, several runs in turn;
# prints each run's CPU share outside the audio thread and their median, for
# the editor shown and for the host's window unmapped, and the same for the
# host with an empty component in the editor's place and the editor never
# created ("blank": what the host costs by itself). The editor's own share is
# the difference of the medians. The plug-in's share beside the blank runs'
# whole cost is a second view: with no editor open the plug-in's copy of the
# framework runs a message thread of its own that looks for messages a
# thousand times a second, which ends while an editor is attached to the
# host's run loop; so the editor's cost over no editor at all is the
# difference of the whole medians. Each run also splits its share into the
# message thread, the host's other threads and the plug-in's threads, and
# counts each one's wake-ups per second, the steadier figure on a busy machine
# (each wake-up is a context switch whose price moves with the load). The
# four kinds of run take turns, so that the machine's load falls on all alike.
# Wall-clock figures: they move with the machine's load, so compare medians of
# runs made together.
#
#   bash bench/hosted-editor.sh [runs] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-5}"
seconds="${2:-10}"
cmake --build build -j4 --target carrovane_hosted_run > /tmp/carrovane-hosted-editor-build.log 2>&1 \
    || { tail -30 /tmp/carrovane-hosted-editor-build.log; exit 1; }
bundle="${CARROVANE_BUNDLE:-$(pwd)/build/builds/Carrovane_artefacts/Release/VST3/Carrovane.vst3}"
modes=(editor blank unmapped blank-unmapped)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

for ((i = 0; i < runs; ++i)); do
    for mode in "${modes[@]}"; do
        line="$(xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
            build/bench/carrovane_hosted_run "$bundle" default "$mode" "$seconds" 2>/dev/null \
            | grep -E '^(editor|blank) ')"
        echo "$line"
        echo "$mode|$line" >> "$out"
    done
done

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { grep "^$1|" "$out" | sed -E "s/.*$2.*/\1/" | median; }
hostOwn() { grep "^$1|" "$out" | sed -E "s/.*message thread ([0-9.]+) %, host's other threads ([0-9.]+) %.*/\1 \2/" \
    | awk '{ print $1 + $2 }' | median; }
for shown in editor unmapped; do
    blank=blank; [[ $shown == unmapped ]] && blank=blank-unmapped
    total="$(field "$shown" '= ([0-9.]+) % of one core')"
    own="$(field "$shown" "plug-in's threads ([0-9.]+) %")"
    host="$(hostOwn "$blank")"
    closed="$(field "$blank" "plug-in's threads ([0-9.]+) %")"
    none="$(field "$blank" '= ([0-9.]+) % of one core')"
    awk -v m="$shown" -v r="$runs" -v t="$total" -v o="$own" -v h="$host" -v c="$closed" -v n="$none" 'BEGIN {
        printf "%s: median %.1f %% of one core over %d runs outside the audio thread; the host by itself (blank runs: message thread and its own threads) %.1f %%; the plug-in'"'"'s share %.1f %% (its own threads %.1f %%; with no editor open they take %.1f %%)\n",
            m == "editor" ? "shown" : m, t, r, h, t - h, o, c
        printf "    with no editor open the whole process takes %.1f %%: the editor costs %.1f %% over no editor at all\n", n, t - n }'
    wm="$(field "$shown" 'wake-ups per second: message thread ([0-9]+)')"
    wb="$(field "$blank" 'wake-ups per second: message thread ([0-9]+)')"
    wp="$(field "$shown" "host's other threads [0-9]+, plug-in's threads ([0-9]+)")"
    echo "    wake-ups per second (medians): message thread $wm (blank $wb), plug-in's threads $wp"
done

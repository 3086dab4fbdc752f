#!/usr/bin/env bash
# Instructions of opening the editor, counted by callgrind (so the figure does
# not move with the machine's load): constructing it and painting its first
# picture, for the first opening of a process (which also loads the fonts'
# glyphs) and on average over the later ones. Then the wall-clock medians of
# the same benchmark, unless --no-times is given. Builds what it needs first.
#
#   bash bench/callgrind-editor-open.sh [--no-times]
set -euo pipefail
cd "$(dirname "$0")/.."

times=1
if [ "${1:-}" = "--no-times" ]; then times=0; shift; fi

command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)"; exit 1; }
# Another build's benchmark (to compare before and after) can be named in CARROVANE_BENCH.
bench="${CARROVANE_BENCH:-}"
if [ -z "$bench" ]; then
    bash scripts/build.sh carrovane_bench > /tmp/carrovane-editor-open-build.log 2>&1 \
        || { tail -30 /tmp/carrovane-editor-open-build.log; exit 1; }
    bench="build/bench/carrovane_bench"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" \
    "$bench" --benchmark_filter='^EditorOpen' > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }

inclusive() { # file, function
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null \
        | awk -v f="$2" 'index($0, f) && ! done { gsub(",", "", $1); print $1; done = 1 }'
}

printf '%-12s %8s %16s %16s\n' opening count "construction" "first paint"
for dump in "first open:1" "later opens:20"; do
    name="${dump%%:*}"; count="${dump##*:}"
    file="$(grep -l "^desc: Trigger: Client Request: $name" "$work"/callgrind.* | head -1)"
    built="$(inclusive "$file" '::constructEditor(')"
    painted="$(inclusive "$file" '::paintFirstPicture(')"
    printf '%-12s %8d %16d %16d\n' "$name" "$count" $(( ${built:-0} / count )) $(( ${painted:-0} / count ))
done

if [ "$times" = 1 ]; then
    # Five processes, so that each has a first opening of its own.
    echo
    for run in 1 2 3 4 5; do
        "$bench" --benchmark_filter='^EditorOpen' 2>/dev/null | grep '^EditorOpen'
    done
fi

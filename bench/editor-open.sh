#!/usr/bin/env bash
# Time to the editor's first picture in a real window under a virtual display:
# several processes, each opening the editor a few times; prints every run and
# the medians of the first opening of a process and of the later ones.
#
#   bash bench/editor-open.sh [runs] [opens per run]
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-9}"
opens="${2:-4}"
runner="${CARROVANE_OPEN_RUN:-build/bench/carrovane_open_run}"
if [ -z "${CARROVANE_OPEN_RUN:-}" ]; then
    bash scripts/build.sh carrovane_open_run > /tmp/carrovane-open-run-build.log 2>&1 \
        || { tail -30 /tmp/carrovane-open-run-build.log; exit 1; }
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

for run in $(seq 1 "$runs"); do
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$runner" "$opens" | tee -a "$out"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "-") }'; }
for which in first later; do
    if [ "$which" = first ]; then sel='/^open 1:/'; else sel='!/^open 1:/'; fi
    create="$(awk "$sel" "$out" | sed -n 's/.*createEditor \([0-9.]*\) ms.*/\1/p' | median)"
    picture="$(awk "$sel" "$out" | sed -n 's/.*first picture \([0-9.]*\) ms.*/\1/p' | median)"
    printf '%-6s opening: median createEditor %s ms, median first picture %s ms\n' "$which" "$create" "$picture"
done

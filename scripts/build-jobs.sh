#!/usr/bin/env bash
# Prints how many compile jobs to run at once. CMAKE_BUILD_PARALLEL_LEVEL wins
# when set. Otherwise as many as there are cores, but no more than the
# available memory carries: a compile of one of the framework's modules takes
# about 1.2 GB, so each job is given 1.5 GB.
set -euo pipefail

if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
    echo "$CMAKE_BUILD_PARALLEL_LEVEL"
    exit 0
fi

cores=$(nproc)
availableKb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
jobs=$cores
if [ -n "$availableKb" ]; then
    byMemory=$((availableKb / (1536 * 1024)))
    [ "$byMemory" -lt "$jobs" ] && jobs=$byMemory
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"

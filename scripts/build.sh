#!/usr/bin/env bash
# Configures and builds into build/ (Release). Extra arguments name targets.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of compile jobs; without it the
# build takes one per core as far as the available memory allows
# (scripts/build-jobs.sh). CARROVANE_WERROR=ON makes a warning in our own
# sources fail the build (CI does this); the setting stays in build/ until
# changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# ccache: a fresh clone in another folder still hits the cache.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
# Each source that takes the precompiled header (about 270 MB) has it
# hashed; the inode cache keeps that hash for every later source, until
# the file changes (CCACHE_NOINODECACHE=1 turns it off). Without it every
# such source spent seconds on that hash.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"

jobs=$(bash scripts/build-jobs.sh)
echo "Building with $jobs parallel jobs"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release ${CARROVANE_WERROR:+-DCARROVANE_WERROR=$CARROVANE_WERROR}
if [ $# -gt 0 ]; then
    for t in "$@"; do cmake --build build -j"$jobs" --target "$t"; done
else
    cmake --build build -j"$jobs"
fi

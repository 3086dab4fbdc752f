#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer into build-tsan/ and runs the editor's
# open/close run for about 20 seconds while an audio thread plays MIDI chords
# and modulation and the state is saved and restored. Fails on any report.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
# Each source that takes the precompiled header (about 270 MB) has it
# hashed; the inode cache keeps that hash for every later source, until
# the file changes (CCACHE_NOINODECACHE=1 turns it off). Without it every
# such source spent seconds on that hash.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARROVANE_TSAN=ON -DCARROVANE_BUILD_BENCH=OFF
cmake --build build-tsan -j"$(bash scripts/build-jobs.sh)" --target carrovane_tests

CARROVANE_RACE_SECONDS="${CARROVANE_RACE_SECONDS:-20}" TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    build-tsan/tests/carrovane_tests --gtest_filter='EditorLifecycle.OpenAndCloseAHundredTimesWhileAudioRuns'

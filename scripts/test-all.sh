#!/usr/bin/env bash
# Installs what is needed, builds everything (plug-ins, tests, benchmarks) and
# runs the whole test suite. A warning in our own sources fails the build.
# CTEST_PARALLEL_LEVEL sets how many tests run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CARROVANE_WERROR=ON bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600

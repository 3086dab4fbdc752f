#!/usr/bin/env bash
# Installs what is needed, builds everything (plug-ins, tests, benchmarks) and
# runs the whole test suite. A warning in our own sources fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CARROVANE_WERROR=ON bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600

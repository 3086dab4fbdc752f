#!/usr/bin/env bash
# Installs what is needed, builds everything (plug-ins, tests, benchmarks) and
# runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600

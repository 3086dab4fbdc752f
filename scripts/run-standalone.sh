#!/usr/bin/env bash
# Installs what is needed, builds the stand-alone app and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh Carrovane_Standalone
exec ./build/builds/Carrovane_artefacts/Release/Standalone/Carrovane "$@"

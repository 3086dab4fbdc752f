#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Skips apt-get entirely when everything is already there.
set -euo pipefail

packages=(
    juce-modules-source cmake g++ make pkg-config ccache
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool
    valgrind
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Makes the README's picture (docs/editor.png, or the file named) from the
# product itself: builds the stand-alone app, starts it with fresh settings
# under a virtual display, waits until its window holds the editor and the
# picture stands still, and photographs the window. Needs xwd (x11-apps) and
# netpbm, installed here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/editor.png}")

bash scripts/install-deps.sh
if ! command -v xwd >/dev/null || ! command -v xwdtopnm >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends x11-apps netpbm
fi
bash scripts/build.sh Carrovane_Standalone
app=$(realpath build/builds/Carrovane_artefacts/Release/Standalone/Carrovane)

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run -a -s "-noreset -screen 0 1280x1024x24" bash -c '
    app="$0" out="$1" shots=$(mktemp -d)
    deadline=$((SECONDS + 90))
    until xdotool getmouselocation >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { echo "the X server never accepted a client"; exit 1; }
        sleep 0.1
    done

    "$app" & pid=$!
    trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf $shots" EXIT
    # The window that holds the editor (it asks for 924 x 677; the window the
    # app shows first is narrower).
    win=""
    while [ -z "$win" ]; do
        [ $SECONDS -lt $deadline ] || { echo "no window holding the editor"; exit 1; }
        kill -0 $pid 2>/dev/null || { echo "the app exited early"; exit 1; }
        for w in $(xdotool search --onlyvisible --name "^Carrovane$" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n "s/^WIDTH=//p")
            [ "${width:-0}" -ge 924 ] && win=$w
        done
        sleep 0.2
    done

    # Photographed until two pictures half a second apart are the same: the
    # editor has drawn all it will draw while no audio plays.
    previous=""
    while :; do
        [ $SECONDS -lt $deadline ] || { echo "the picture never stood still"; exit 1; }
        sleep 0.5
        xwd -silent -id "$win" > "$shots/now.xwd" || continue
        if [ -n "$previous" ] && cmp -s "$shots/now.xwd" "$shots/before.xwd"; then break; fi
        mv "$shots/now.xwd" "$shots/before.xwd"
        previous=yes
    done
    xwdtopnm "$shots/now.xwd" 2>/dev/null | pnmtopng -compression 9 > "$out"
    echo "wrote $out ($(xdotool getwindowgeometry "$win" | sed -n "s/ *Geometry: //p"))"
' "$app" "$out"

#!/usr/bin/env bash
# Starts the stand-alone app under a virtual display and waits for its window.
set -u
app="$1"
[ -x "$app" ] || { echo "stand-alone app not found: $app"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" & pid=$!
    for i in $(seq 1 100); do
        if win=$(xdotool search --name "^Carrovane$" 2>/dev/null | head -1) && [ -n "$win" ]; then
            echo "window \"Carrovane\" is up"
            # The editor asks for 924 x 677; the generic editor of the framework is far narrower.
            sleep 0.5
            width=$(xdotool getwindowgeometry --shell "$win" | sed -n "s/^WIDTH=//p")
            kill $pid; wait $pid 2>/dev/null
            echo "window width $width"
            [ "${width:-0}" -ge 924 ] || { echo "the window does not hold the editor"; exit 1; }
            exit 0
        fi
        if ! kill -0 $pid 2>/dev/null; then echo "app exited early"; exit 1; fi
        sleep 0.2
    done
    echo "no window titled Carrovane"; kill $pid; exit 1
' "$app"

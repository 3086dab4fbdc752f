#!/usr/bin/env bash
# Starts the stand-alone app under a virtual display and waits for its window.
# A loaded machine's X server can be slow to accept clients and to map
# windows, and a window the app replaces vanishes between two queries (X
# BadWindow): every step polls against one deadline and asks again rather
# than waiting a fixed time.
set -u
app="$1"
[ -x "$app" ] || { echo "stand-alone app not found: $app"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Without a display the app says why and exits, instead of crashing.
out=$(HOME="$home" timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY "$app" 2>&1); code=$?
if [ $code -ne 1 ] || ! grep -q "no display" <<<"$out"; then
    echo "without a display: exit code $code, output: $out"
    exit 1
fi

HOME="$home" xvfb-run -a -s "-noreset -screen 0 1280x1024x24" bash -c '
    deadline=$((SECONDS + 90))
    # The server answers before the app starts, so the app never meets a refused connection.
    until xdotool getmouselocation >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { echo "the X server never accepted a client"; exit 1; }
        sleep 0.1
    done

    "$0" & pid=$!
    trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
    seen=""
    while [ $SECONDS -lt $deadline ]; do
        kill -0 $pid 2>/dev/null || { echo "app exited early"; exit 1; }
        # Searched afresh each time: a window found before may be gone now.
        for win in $(xdotool search --name "^Carrovane$" 2>/dev/null); do
            [ -n "$seen" ] || { echo "window \"Carrovane\" is up"; seen=yes; }
            width=$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | sed -n "s/^WIDTH=//p")
            # The editor asks for 924 x 677; the generic editor of the framework is far narrower.
            if [ "${width:-0}" -ge 924 ]; then
                echo "window width $width"
                exit 0
            fi
            last="$width"
        done
        sleep 0.1
    done
    if [ -n "$seen" ]; then echo "the window does not hold the editor (width ${last:-unknown})"
    else echo "no window titled Carrovane"; fi
    exit 1
' "$app"

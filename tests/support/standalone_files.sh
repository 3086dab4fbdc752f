#!/usr/bin/env bash
# The stand-alone app and the files it reads, driven as a musician drives it,
# under a virtual display:
# - a hostile ~/.config/Carrovane.settings (a pipe, 80,000 nested elements,
#   a document type on /dev/zero, an audio setup holding XML nested 36,000
#   deep; all within the size limit): the window still comes up with the
#   editor, and closing it writes a good settings file in its place.
# Every wait polls against a deadline, as in standalone_smoke.sh.
set -u
app="$1"

if [ -z "${CARROVANE_UNDER_XVFB:-}" ]; then
    [ -x "$app" ] || { echo "stand-alone app not found: $app"; exit 1; }
    for tool in xvfb-run xdotool; do
        command -v $tool >/dev/null || { echo "$tool missing"; exit 1; }
    done
    exec env CARROVANE_UNDER_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1280x1024x24" bash "$0" "$app"
fi

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

deadline=$((SECONDS + 60))
until xdotool getmouselocation >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "the X server never accepted a client"
    sleep 0.1
done

# Starts the app with HOME=$1; a cap on its memory keeps a runaway read from
# taking the machine's.
start_app() {
    HOME="$1" bash -c 'ulimit -v 8000000; exec "$0"' "$app" >"$1/app.log" 2>&1 &
    pid=$!
}

# Polls until a window titled exactly $1 is viewable (and, with $2, at least
# that wide); prints its id. The app must stay alive meanwhile.
wait_for_window() {
    local name="$1" min_width="${2:-0}" by=$((SECONDS + ${3:-60})) win width
    while [ $SECONDS -lt $by ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app exited while waiting for \"$name\""
        for win in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | sed -n "s/^WIDTH=//p")
            if [ "${width:-0}" -ge "$min_width" ]; then
                echo "$win"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "no window \"$name\" within ${3:-60} s"
}

# Clicks at ($2, $3) inside window $1; negative offsets count from the right
# or bottom edge.
click_in() {
    local X Y WIDTH HEIGHT WINDOW SCREEN x="$2" y="$3"
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$x" -lt 0 ] && x=$((WIDTH + x))
    [ "$y" -lt 0 ] && y=$((HEIGHT + y))
    xdotool mousemove $((X + x)) $((Y + y)) click 1
}

editor_window() { wait_for_window Carrovane 924; }

# The close button at the right of the window's own title bar (no window
# manager draws one); the app must then quit, and cleanly.
close_app() {
    click_in "$1" -20 14
    local by=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $by ] || fail "the app did not quit after its window was closed"
        sleep 0.1
    done
    wait "$pid" || fail "the app quit with code $?"
    pid=""
}

# A good settings file: a regular file in the form we write, with the values
# the app writes as it quits.
check_settings_file() {
    local file="$1/.config/Carrovane.settings"
    [ -f "$file" ] && [ ! -L "$file" ] || fail "no regular settings file after quitting"
    grep -q "^<PROPERTIES>" "$file" || fail "the settings file is not in our form"
    for name in filterState audioSetup windowX; do
        grep -q "<VALUE name=\"$name\" val=" "$file" || fail "the settings file holds no $name"
    done
}

repeat() { local i; for ((i = 0; i < $2; ++i)); do printf '%s' "$1"; done; }

# --- A hostile settings file -------------------------------------------------
for case in pipe nested dtd-on-dev-zero nested-audio-setup; do
    echo "settings file: $case"
    home="$work/$case"
    mkdir -p "$home/.config"
    file="$home/.config/Carrovane.settings"
    case $case in
        pipe) mkfifo "$file" ;;
        nested) { printf '<PROPERTIES><VALUE name="x">'; repeat '<a>' 80000; printf '</VALUE></PROPERTIES>'; } >"$file" ;;
        dtd-on-dev-zero)
            printf '<!DOCTYPE PROPERTIES SYSTEM "/dev/zero"><PROPERTIES><VALUE name="windowX" val="&x;"/></PROPERTIES>' >"$file" ;;
        nested-audio-setup)
            { printf '<PROPERTIES><VALUE name="audioSetup" val="'; repeat '&lt;a>' 36000; printf '"/></PROPERTIES>'; } >"$file" ;;
    esac
    start_app "$home"
    win=$(editor_window) || exit 1
    close_app "$win"
    check_settings_file "$home"
done

echo "all passed"

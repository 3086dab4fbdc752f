#!/usr/bin/env bash
# The stand-alone app and the files it reads, driven as a musician drives it,
# under a virtual display:
# - a hostile ~/.config/Carrovane.settings (a pipe, 80,000 nested elements,
#   a document type on /dev/zero, an audio setup holding XML nested 36,000
#   deep; all within the size limit): the window still comes up with the
#   editor, and closing it writes a good settings file in its place;
# - Options > "Load a saved state..." reads a state file and "Save current
#   state..." writes the state as it then stands; a pipe chosen to load is
#   refused at once with "Error whilst loading", and the app goes on answering;
# - the next start restores what that run left in the settings file: the
#   window comes up at its place (moved away from the centre), the state is
#   the one loaded, and the audio setup (naming a device this machine lacks,
#   so all that can be seen of it without a sound card is that it is kept)
#   and the input muting are as they were, not replaced by defaults.
# The file choosers are the framework's own (no desktop dialog program is
# installed): a full path typed into the file name box and Return, twice,
# chooses it. Every wait polls against a deadline, as in standalone_smoke.sh.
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

wait_until_gone() {
    local name="$1" by=$((SECONDS + 30))
    while xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do
        [ $SECONDS -lt $by ] || fail "window \"$name\" never went away"
        sleep 0.1
    done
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

# Options at the left of the window's own title bar (no window manager draws
# one), then its $2-th item.
choose_option() {
    click_in "$1" 38 14
    wait_for_window menu >/dev/null
    # Keys reach the menu; with the pointer off it, Down n times lands on the n-th item.
    xdotool mousemove 1 1
    sleep 0.5
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
}

# In the framework's file chooser titled $1: the file name box sits just
# above the buttons. The first Return takes the typed path's folder and
# name, the second chooses the file.
choose_file() {
    local dialog
    dialog=$(wait_for_window "$1") || exit 1
    sleep 0.3
    click_in "$dialog" 300 -63
    sleep 0.3
    xdotool type --delay 15 "$2"
    xdotool key Return
    sleep 0.5
    xdotool key Return
}

# The close button at the right of the title bar; the app must then quit,
# and cleanly.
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

value_in_settings() {
    sed -n "s/.*<VALUE name=\"$2\" val=\"\([^\"]*\)\".*/\1/p" "$1/.config/Carrovane.settings"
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

# --- The Options items --------------------------------------------------------
echo "Options: load a state, save it, load a pipe"
home="$work/options"
mkdir -p "$home"
mkfifo "$home/pipe.state"
# A state with a "mix" no default has, framed as the framework frames a state
# chunk: mark, byte count, text, zero.
state='<Parameters><PARAM id="mix" value="0.123"/></Parameters>'
n=${#state}
{ printf 'VC2!'; printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))\\x00\\x00"
  printf '%s\0' "$state"; } >"$home/mix.state"

start_app "$home"
win=$(editor_window) || exit 1

choose_option "$win" 3
choose_file "Load a saved state" "$home/mix.state"
wait_until_gone "Load a saved state"

choose_option "$win" 2
choose_file "Save current state" "$home/saved.state"
by=$((SECONDS + 30))
until [ -s "$home/saved.state" ]; do
    [ $SECONDS -lt $by ] || fail "\"Save current state...\" wrote no file"
    sleep 0.1
done
sleep 0.5
[ "$(head -c 4 "$home/saved.state")" = "VC2!" ] || fail "the saved file is no state chunk"
grep -a -q '<PARAM id="mix" value="0\.123' "$home/saved.state" \
    || fail "the saved state is not the one loaded (\"Load a saved state...\" read nothing, or Save wrote another)"

choose_option "$win" 3
choose_file "Load a saved state" "$home/pipe.state"
alert=$(wait_for_window "Error whilst loading" 0 10) || exit 1
click_in "$alert" 20 20 # the pointer on the alert, which holds the keys
xdotool key Return
wait_until_gone "Error whilst loading"

# Still answering: the menu opens again.
click_in "$win" 38 14
wait_for_window menu >/dev/null
xdotool key Escape
wait_until_gone menu

close_app "$win"
check_settings_file "$home"
[ "$(value_in_settings "$home" lastStateFile)" = "$home/pipe.state" ] || fail "the pipe was not the file chosen last"

# --- The settings restored at start -------------------------------------------
echo "restored at start: window place, state, audio setup"
# The run above left its state (with the loaded "mix") in the file, in the
# framework's own Base64 form; the rest is set as a musician's earlier runs
# could have left it.
settings_file="$home/.config/Carrovane.settings"
x=23 y=47 # centred, the window comes up at (177, 145)
audio_setup='&lt;DEVICESETUP deviceType=&quot;ALSA&quot; audioOutputDeviceName=&quot;Carrovane check&quot; audioInputDeviceName=&quot;&quot; audioDeviceRate=&quot;96000.0&quot; audioDeviceBufferSize=&quot;64&quot;/&gt;'
sed -i -e "s|<VALUE name=\"windowX\" val=\"[^\"]*\"/>|<VALUE name=\"windowX\" val=\"$x\"/>|" \
       -e "s|<VALUE name=\"windowY\" val=\"[^\"]*\"/>|<VALUE name=\"windowY\" val=\"$y\"/>|" \
       -e "s|<VALUE name=\"audioSetup\" val=\"[^\"]*\"/>|<VALUE name=\"audioSetup\" val=\"${audio_setup//&/\\&}\"/>|" \
       -e "s|<VALUE name=\"shouldMuteInput\" val=\"[^\"]*\"/>|<VALUE name=\"shouldMuteInput\" val=\"0\"/>|" "$settings_file"
[ "$(value_in_settings "$home" windowX),$(value_in_settings "$home" windowY)" = "$x,$y" ] \
    && [ "$(value_in_settings "$home" audioSetup)" = "$audio_setup" ] \
    && [ "$(value_in_settings "$home" shouldMuteInput)" = 0 ] \
    && [ -n "$(value_in_settings "$home" filterState)" ] || fail "the settings file to restore from is not as written"

start_app "$home"
win=$(editor_window) || exit 1
X="" Y="" by=$((SECONDS + 5))
until eval "$(xdotool getwindowgeometry --shell "$win")" && [ "$X,$Y" = "$x,$y" ]; do
    [ $SECONDS -lt $by ] || fail "the window came up at ($X, $Y), not at ($x, $y) where it was left"
    sleep 0.1
done

choose_option "$win" 2
choose_file "Save current state" "$home/restored.state"
by=$((SECONDS + 30))
until grep -a -q '</Parameters>' "$home/restored.state" 2>/dev/null; do
    [ $SECONDS -lt $by ] || fail "\"Save current state...\" wrote no state"
    sleep 0.1
done
grep -a -q '<PARAM id="mix" value="0\.123' "$home/restored.state" || fail "the state left at the last quit was not restored"

close_app "$win"
[ "$(value_in_settings "$home" audioSetup)" = "$audio_setup" ] || fail "the audio setup was not kept"
[ "$(value_in_settings "$home" shouldMuteInput)" = 0 ] || fail "the input muting was not kept"
[ "$(value_in_settings "$home" windowX),$(value_in_settings "$home" windowY)" = "$x,$y" ] \
    || fail "the window's place was not kept"
echo "all passed"

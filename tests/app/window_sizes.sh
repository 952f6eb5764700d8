#!/bin/sh
# Starts the real program under a virtual X server with the openbox window manager and treats its
# window as a user would: presses on its bottom edge and its corner and drags them quickly (the
# button up before the window manager could have taken the pointer), clicks inside and checks that
# the window grew and stayed where it was; grows it to 1600 x 1000, maximises it with a double
# click on its title band, ends it and starts it again maximised. It keeps pictures of the window
# at 1022 x 682, at 1600 x 1000, maximised on 1920 x 1080 and maximised on 3840 x 2160 with the
# interface scaled by two.
# Usage: window_sizes.sh PROGRAM CARD SCREENSHOTS
set -eu
program=$1 card=$2 screenshots=$3
command -v openbox >/dev/null || { echo "openbox is missing: run scripts/install-deps.sh"; exit 1; }
mkdir -p "$screenshots"
pictures="window-1022x682 window-1600x1000 window-maximised-1920x1080 window-maximised-3840x2160-x2"
for picture in $pictures; do rm -f "$screenshots/$picture.png"; done
# The window's place is kept between the starts of this script, not taken from the user's.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

session() { # SCREEN SCALE SCRIPT: runs SCRIPT on an X server of its own with openbox
    screen=$1 scale=$2 script=$3
    # The server picks a free display itself: other X servers may start beside this one.
    rm -f "$config/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$config/display" 2>/dev/null &
    server=$!
    tries=200
    until [ -s "$config/display" ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] && kill -0 $server 2>/dev/null || { echo "FAIL: no X server"; exit 1; }
        sleep 0.1
    done
    status=0
    DISPLAY=:$(cat "$config/display") QT_SCALE_FACTOR=$scale sh -c '
        program=$0 card=$1 screenshots=$2
        fail() { echo "FAIL: $*"; exit 1; }
        # Polls until the command succeeds, for up to 20 seconds.
        wait_for() {
            tries=200
            until "$@" >/dev/null 2>&1; do
                tries=$((tries - 1))
                [ $tries -gt 0 ] || return 1
                sleep 0.1
            done
        }
        openbox --sm-disable &
        wm=$!
        trap "kill $wm" EXIT
        wait_for sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q \"window id\"" ||
            fail "openbox did not start"
        start() {
            "$program" --card "$card" &
            pid=$!
            wait_for xdotool search --onlyvisible --name "VESKA Karvenna" ||
                fail "no window"
            window=$(xdotool search --onlyvisible --name "VESKA Karvenna" | head -1)
            # Drawn once the list is filled.
            sleep 2
            geometry
        }
        geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
        # Waits until the window is WIDTHxHEIGHT.
        wait_size() {
            wait_for sh -c "xdotool getwindowgeometry --shell $window | grep -qx WIDTH=$1 &&
                xdotool getwindowgeometry --shell $window | grep -qx HEIGHT=$2" ||
                { geometry; fail "the window is ${WIDTH}x$HEIGHT, not $1x$2"; }
            sleep 1
            geometry
        }
        grab() {
            geometry
            ffmpeg -v error -y -f x11grab -video_size ${WIDTH}x$HEIGHT -i "$DISPLAY+$X,$Y" \
                -frames:v 1 "$screenshots/$1.png"
        }
        stop() {
            kill -TERM $pid
            wait $pid || fail "the program did not end cleanly"
        }
        '"$script" "$program" "$card" "$screenshots" || status=1
    kill $server
    wait $server || true
    [ $status -eq 0 ] || exit 1
}

session 1920x1080 1 '
    start
    [ "${WIDTH}x$HEIGHT" = 1022x682 ] || fail "the first window is ${WIDTH}x$HEIGHT"
    # The first recording plays, paused, so that the pictures show its video.
    xdotool mousemove $((X + 770)) $((Y + 136)) click --repeat 2 --delay 80 1 key space
    sleep 1
    grab window-1022x682
    # Dragged by its title band to the top-left corner of the screen, with room to grow.
    left=40 top=30
    xdotool mousemove $((X + 600)) $((Y + 20)) mousedown 1 \
        mousemove $((left + 600)) $((top + 20)) mouseup 1
    wait_for sh -c "xdotool getwindowgeometry --shell $window | grep -qx X=$left" ||
        fail "the window was not dragged by its title"
    sleep 1
    geometry
    [ "$X,$Y" = "$left,$top" ] || fail "dragged to $X,$Y, not $left,$top"
    # Down from the bottom edge and out from the corner, each let go at once, then a click inside.
    xdotool mousemove $((X + 300)) $((Y + HEIGHT - 2)) mousedown 1 \
        mousemove $((X + 300)) $((Y + HEIGHT + 198)) mouseup 1
    wait_size 1022 882
    xdotool mousemove $((X + 300)) $((Y + 20)) click 1
    sleep 1
    geometry
    [ "$X,$Y" = "$left,$top" ] || fail "the edge drag moved the window from $left,$top to $X,$Y"
    xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) mousedown 1 \
        mousemove $((X + 1600 - 2)) $((Y + 1000 - 2)) mouseup 1
    wait_size 1600 1000
    xdotool mousemove $((X + 300)) $((Y + 20)) click 1
    sleep 1
    geometry
    [ "$X,$Y" = "$left,$top" ] || fail "the corner drag moved the window from $left,$top to $X,$Y"
    grab window-1600x1000
    # A double click on the title band maximises.
    xdotool mousemove $((X + 600)) $((Y + 20)) click --repeat 2 --delay 80 1
    wait_size 1920 1080
    [ "$X,$Y" = 0,0 ] || fail "the maximised window stands at $X,$Y"
    grab window-maximised-1920x1080
    stop
    # Started again, maximised; restored, at its size and place of before.
    start
    [ "$X,$Y,${WIDTH}x$HEIGHT" = 0,0,1920x1080 ] || fail "started again at $X,$Y,${WIDTH}x$HEIGHT"
    xdotool mousemove 600 20 click --repeat 2 --delay 80 1
    wait_size 1600 1000
    [ "$X,$Y" = "$left,$top" ] || fail "restored at $X,$Y, not $left,$top"
    stop
'
session 3840x2160 2 '
    start
    # The list stands at the right edge; its first row, at twice the size.
    xdotool mousemove $((X + WIDTH - (1022 - 770) * 2)) $((Y + 136 * 2)) \
        click --repeat 2 --delay 80 1 key space
    sleep 1
    xdotool mousemove $((X + 600)) $((Y + 20)) click --repeat 2 --delay 80 1
    wait_size 3840 2160
    xdotool mousemove $((X + 2000)) $((Y + 1000))
    grab window-maximised-3840x2160-x2
    stop
'
# A blank or missing window compresses to a few kilobytes.
for picture in $pictures; do
    screenshot="$screenshots/$picture.png"
    size=$(wc -c < "$screenshot")
    [ "$size" -gt 30000 ] || { echo "$screenshot looks empty ($size bytes)"; exit 1; }
    echo "screenshot: $screenshot"
done

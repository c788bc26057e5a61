#!/usr/bin/env bash
# The real program under a window manager (Openbox on its own Xvfb display): the window reopens where its
# frame was left, restart after restart.
# Usage: quorvel-desktop.sh QUORVEL
# Exit status: 0 passed, 1 failed, 77 skipped (no X server could be started).
set -uo pipefail

program=$1
source "$(dirname "$0")/e2e-lib.sh"
need Xvfb openbox xdotool xprop xwininfo

# frame_of WINDOW: "x y width height" of the window with the borders the window manager drew around it.
frame_of() {
    local info extents
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ "$extents" == *=* ]] || return 1 # not framed yet
    read -r left right top bottom <<<"$(sed 's/.*= //; s/,/ /g' <<<"$extents")"
    awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
}

frame_is() {
    [[ "$(frame_of "$window")" == "$1" ]]
}

# The stored NormPos as "x y width height".
stored_place() {
    local normal
    normal=$(grep -a '^NormPos=' "$work/app/Quorvel.ini" | tr -d '\r') || return 1
    awk -F'[=,]' '{ print $2, $3, $4 - $2, $5 - $3 }' <<<"$normal"
}

quit_program() {
    click "$close_x" "$buttons_y"
    wait_program_end Quitter
}

start_xvfb
start_window_manager
prepare_program

# 1. The frame moved by hand comes back to the same place at every start, pinned on top or not (pinning
#    re-creates the native window, which once moved it down by the title bar at every start).
printf '[OPTION]\nWRITEINI=1\nHINT=0\nCTRLTOP=1\n' >"$work/app/Quorvel.ini"
launch_program
until_true 30 "the window's frame" frame_of "$window"
designed=$(frame_of "$window")
xdotool windowmove "$window" 150 130 || fail "cannot move the window"
moved() { [[ "$(frame_of "$window")" != "$designed" ]]; }
until_true 30 "the window to move" moved
place=$(frame_of "$window")
quit_program
[[ "$(stored_place)" == "$place" ]] || fail "NormPos holds '$(stored_place)', the frame was at '$place'"
for start in 1 2 3 4 5 6 7 8 9 10; do
    pinned=$((start % 2))
    sed -i "s/^CTRLTOP=.*/CTRLTOP=$pinned/" "$work/app/Quorvel.ini"
    launch_program
    until_true 30 "start $start (on top: $pinned) to open at '$place', not at '$(frame_of "$window")'" \
        frame_is "$place"
    quit_program
    [[ "$(stored_place)" == "$place" ]] || fail "start $start saved '$(stored_place)' for '$place'"
done

echo "PASS: ten restarts in place"

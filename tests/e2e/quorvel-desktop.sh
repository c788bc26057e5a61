#!/usr/bin/env bash
# The real program under a window manager (Openbox on its own Xvfb display): the window reopens where its
# frame was left, restart after restart, and an error box belongs to the window, above it and centred on it.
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

start_xvfb "$work"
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

# 2. A settings file that refuses writing: the error box at close belongs to the window pinned on top, stays
#    above it (also after a click on the window) and is centred on it; then the window closes.
sed -i 's/^CTRLTOP=.*/CTRLTOP=1/' "$work/app/Quorvel.ini"
chmod 444 "$work/app/Quorvel.ini"
cp "$work/app/Quorvel.ini" "$work/settings-before"
launch_program
until_true 30 "the window's frame" frame_of "$window"
click "$close_x" "$buttons_y"
error_box() {
    box=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | grep -vx "$window" | head -n1)
    [[ -n "$box" ]] && frame_of "$box"
}
until_true 30 "the error box" error_box
owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
((owner == window)) || fail "the error box belongs to '${owner:-nothing}', not to the window ($window)"
above_window() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
    local order=0 box_at=-1 window_at=-1 id
    for id in $stacking; do
        ((id == box)) && box_at=$order
        ((id == window)) && window_at=$order
        order=$((order + 1))
    done
    ((box_at > window_at && window_at >= 0))
}
until_true 10 "the error box above the window" above_window
xdotool mousemove --window "$window" 5 5 click 1
until_true 10 "the error box above the window after a click on it" above_window
read -r wx wy ww wh <<<"$(frame_of "$window")"
read -r bx by bw bh <<<"$(frame_of "$box")"
off_x=$(((bx + bw / 2) - (wx + ww / 2)))
off_y=$(((by + bh / 2) - (wy + wh / 2)))
((${off_x#-} <= 2 && ${off_y#-} <= 2)) ||
    fail "the error box is not centred on the window: its centre is off by $off_x,$off_y ($(frame_of "$box") on $(frame_of "$window"))"
xdotool windowfocus --sync "$box" key Return || fail "cannot answer the error box"
wait_program_end "the error box"
cmp -s "$work/settings-before" "$work/app/Quorvel.ini" || fail "the read-only settings file changed"
echo "PASS: ten restarts in place, error box owned by the window, above it and centred"

#!/usr/bin/env bash
# The window natively on Wayland, under a headless Weston of its own: it takes a file through the open
# dialog's seam (window-driver), its digests must match coreutils', its pin must say that the desktop
# cannot keep it on top, and at close the settings file must keep the place it held (a Wayland client
# cannot know its own) while the other settings are saved.
# Usage: quorvel-wayland.sh WINDOW_DRIVER
# Exit status: 0 passed, 1 failed, 77 skipped (no compositor could be started).
set -uo pipefail

driver=$1
# shellcheck source=display-lib.sh
source "$(dirname "$0")/display-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-wayland.XXXXXX")
weston_pid=
cleanup() {
    [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in driver.out driver.err; do
        [[ -s "$work/$log" ]] && { echo "--- $log:" >&2; cat "$work/$log" >&2; }
    done
    exit 1
}

for tool in weston md5sum sha1sum sha256sum sha512sum /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

mkdir -p "$work/runtime" "$work/app" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket=quorvel-wayland
start_weston "$work" "$socket"

# A file of a few blocks, and settings that tick all five algorithms, allow saving and hold a place.
head -c 200000 /dev/urandom >"$work/sample.bin"
cp "$driver" "$work/app/window-driver"
placement=$'FormVersion=0\r\nFlags=0\r\nShowCmd=1\r\nPixelsPerInch=96\r\nMinMaxPos=-1,-1,-1,-1\r\nNormPos=300,200,1000,643\r\nVisible=0\r\n'
printf '[OPTION]\r\nWRITEINI=1\r\nHINT=0\r\nCRC32=1\r\nMD5=1\r\nSHA1=1\r\nSHA256=1\r\nSHA512=1\r\nMAJ=0\r\n\r\n[MAINFORM]\r\n%s' \
    "$placement" >"$work/app/Quorvel.ini"

env -u DISPLAY -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u LANGUAGE \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    timeout 240 "$work/app/window-driver" "$work/sample.bin" >"$work/driver.out" 2>"$work/driver.err" ||
    fail "the window did not take the file and close"

value() { sed -n "s/^$1 //p" "$work/driver.out"; }
[[ "$(value platform)" == wayland* ]] || fail "the window did not run on Wayland: $(value platform)"
expect() {
    local name=$1 want=$2
    [[ "$(value "$name")" == "$want" ]] || fail "$name shows '$(value "$name")', coreutils says '$want'"
}
expect CRC32 "$(/usr/bin/python3 -c 'import sys, zlib; print("%08x" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$work/sample.bin")"
expect MD5 "$(md5sum <"$work/sample.bin" | cut -d' ' -f1)"
expect SHA1 "$(sha1sum <"$work/sample.bin" | cut -d' ' -f1)"
expect SHA256 "$(sha256sum <"$work/sample.bin" | cut -d' ' -f1)"
expect SHA512 "$(sha512sum <"$work/sample.bin" | cut -d' ' -f1)"
[[ "$(value pin-tip)" == *"Ce bureau ne permet pas de garder une fenêtre au premier plan"* ]] ||
    fail "the pin's tip pretends: '$(value pin-tip)'"

saved=$(cat "$work/app/Quorvel.ini")
[[ "$saved" == *$'MAJ=1\r'* ]] || fail "the settings were not saved at close: $saved"
[[ "$saved" == *"$placement"* ]] || fail "the stored place changed: $saved"
echo "PASS: digests on Wayland, an honest pin, the stored place kept"

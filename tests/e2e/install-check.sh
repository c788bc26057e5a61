#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what the desktop needs: both programs, the menu entry, the icons.
# Usage: install-check.sh BUILD_DIR
set -uo pipefail

build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    fail "cmake --install failed"
    exit 1
fi
rm -f "$prefix.log"

for program in bin/quorvel bin/quorvel-sum; do
    [[ -x "$prefix/$program" ]] || fail "$program is missing or not executable"
done
desktop="$prefix/share/applications/quorvel.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/quorvel.svg"
[[ -f "$desktop" ]] || fail "share/applications/quorvel.desktop is missing"
[[ -f "$icon" ]] || fail "share/icons/hicolor/scalable/apps/quorvel.svg is missing"

if [[ -f "$desktop" ]]; then
    # The program takes no file from its command line, so the entry passes none (no %f, %F, %u or %U).
    grep -qx 'Exec=quorvel' "$desktop" || fail "the entry's Exec line is not 'Exec=quorvel'"
    grep -qx 'Icon=quorvel' "$desktop" || fail "the entry's icon is not the theme icon 'quorvel'"
    grep -qx 'Type=Application' "$desktop" || fail "the entry is not an application"
    grep -q '^Categories=.*Utility;' "$desktop" || fail "the entry is not among the utilities"
    # scripts/install-deps installs desktop-file-utils, so a missing validator is a failure, not a pass.
    if ! command -v desktop-file-validate >/dev/null; then
        fail "desktop-file-validate is missing (scripts/install-deps installs it)"
    elif ! desktop-file-validate "$desktop"; then
        fail "desktop-file-validate refuses the entry"
    fi
fi
[[ ! -f "$icon" ]] || grep -q '<svg' "$icon" || fail "the icon is not an SVG picture"
for size in 16 32 48 256; do
    png="share/icons/hicolor/${size}x${size}/apps/quorvel.png"
    # A PNG's header: its signature, then the IHDR chunk with the width and height as big-endian numbers.
    header=$(head -c 24 "$prefix/$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    printf -v dimensions '%08x%08x' "$size" "$size"
    [[ "$header" == 89504e470d0a1a0a????????49484452$dimensions ]] ||
        fail "$png is missing or not a ${size}x${size} PNG picture"
done

# The installed tool runs from its new place.
if [[ -x "$prefix/bin/quorvel-sum" ]]; then
    printf 'abc' >"$prefix/abc"
    actual=$(cd "$prefix" && bin/quorvel-sum -a md5 abc 2>&1)
    [[ "$actual" == "900150983cd24fb0d6963f7d28e17f72  abc" ]] || fail "the installed quorvel-sum says '$actual'"
fi

((failures == 0)) || exit 1
echo "PASS: quorvel, quorvel-sum, the menu entry and the icon are installed"

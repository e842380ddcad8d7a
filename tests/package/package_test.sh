#!/usr/bin/env bash
# The Debian package as a user gets it: builds it with scripts/package, checks
# it with lintian and its desktop entry and AppStream data with their
# validators, unpacks it into a temporary root and runs the unpacked
# brassel-cli snap from a folder without images/. Its frame must equal the
# checkout's brassel-cli snap frame apart from the search time: the unpacked
# program found the packaged maps (through BRASSEL_DATA_DIR, and through the
# data folder beside its own folder).
# usage: package_test.sh CHECKOUT_BRASSEL_CLI
set -euo pipefail
checkout_cli=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

deb=$("$root/scripts/package" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package made no package"
echo "package: $deb, $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Version Depends

# lintian: every error or warning fails; the package carries overrides for the
# ones it accepts, each with its reason.
lintian --fail-on error,warning "$deb" || fail "lintian"

unpacked="$work/root"
dpkg-deb -x "$deb" "$unpacked"
for file in usr/bin/brassel usr/bin/brassel-windowed usr/bin/brassel-cli \
    usr/share/brassel/images/hittest{0,1,2,3}.bmp \
    usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/brassel.png \
    usr/share/man/man1/{brassel,brassel-windowed,brassel-cli}.1.gz \
    usr/share/doc/brassel/copyright usr/share/doc/brassel/changelog.Debian.gz \
    usr/share/mime/packages/org.example.brassel.xml; do
    [ -e "$unpacked/$file" ] || fail "the package lacks /$file"
done
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop || fail "desktop entry"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml || fail "AppStream data"
# The menu entry opens the file it is given, of the grid map type the package
# declares, and claims no picture type.
grep -qx 'Exec=brassel-windowed %f' "$unpacked"/usr/share/applications/*.desktop || fail "Exec without %f"
grep -qx 'MimeType=text/x-grid-map;' "$unpacked"/usr/share/applications/*.desktop || fail "MimeType"
# The MIME database built from the package's file alone knows the type by
# its name pattern and by its first words.
mkdir -p "$work/mime/packages"
cp "$unpacked"/usr/share/mime/packages/org.example.brassel.xml "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1 | { ! grep . ; } || fail "update-mime-database complained"
grep -qx 'text/x-grid-map:\*\.map' "$work/mime/globs" || fail "no *.map glob for text/x-grid-map"
grep -q 'text/x-grid-map' "$work/mime/magic" || fail "no magic for text/x-grid-map"

# The frames: every map is loaded on the way (Right three times), and the last
# one, the traps map, shows a path, its points and the visited cells.
events=(--key Right --key Right --key Right --mouse 60,560 --rclick --mouse 740,80
    --key F5 --key F3 --key Home --key Home)
(cd "$root" && "$checkout_cli" snap --out "$work/checkout.png" "${events[@]}" >/dev/null) ||
    fail "the checkout's brassel-cli snap"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
BRASSEL_DATA_DIR="$unpacked/usr/share/brassel" \
    "$unpacked/usr/bin/brassel-cli" snap --out "$work/environment.png" "${events[@]}" >/dev/null ||
    fail "the unpacked brassel-cli snap with BRASSEL_DATA_DIR"
env -u BRASSEL_DATA_DIR \
    "$unpacked/usr/bin/brassel-cli" snap --out "$work/relocated.png" "${events[@]}" >/dev/null ||
    fail "the unpacked brassel-cli snap without BRASSEL_DATA_DIR"
[ ! -e "$work/elsewhere/images" ] || fail "the test folder has images/"

# The search time's digits, and the "sec" after them that moves with their
# width, are painted black before comparing.
mask() {
    convert "$1" -fill black -draw 'rectangle 50,0 127,18' "$2"
}
mask "$work/checkout.png" "$work/checkout-masked.png"
for frame in environment relocated; do
    mask "$work/$frame.png" "$work/$frame-masked.png"
    differing=$(compare -metric AE "$work/checkout-masked.png" "$work/$frame-masked.png" null: 2>&1) ||
        true
    [ "$differing" = "0" ] || fail "the $frame frame differs from the checkout's in $differing pixels"
    echo "$frame frame: equal to the checkout's"
done
echo "package test passed"

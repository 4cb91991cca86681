#!/usr/bin/env bash
# Checks the Debian package of a build folder (make package-check):
#  - its control fields, and that every file is where the install rules put it;
#  - that it names no folder of the source or build tree;
#  - that the menu entries and the metainfo validate;
#  - that the packaged programs start from an extracted copy with --user-folder, on the
#    offscreen platform and a home folder of their own: the work folder appears, seeded
#    with the sample tests (which qvtool finds sound), and a second start leaves a
#    changed sample file and a deleted one as the user left them.
#   scripts/check-package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_FOLDER}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
debs=("$build"/quorvel_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one quorvel_*.deb in $build, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== $deb"
dpkg-deb -c "$deb"
for field in Package Version Maintainer Section Priority Depends Description; do
    value=$(dpkg-deb -f "$deb" "$field")
    [ -n "$value" ] || fail "the control field $field is empty"
done
[ "$(dpkg-deb -f "$deb" Package)" = quorvel ] || fail "the package is not called quorvel"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "the section is not education"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
expected=(
    usr/bin/present usr/bin/qvauthor usr/bin/qvtool
    usr/share/applications/org.example.Quorvel.Dovetto.desktop
    usr/share/applications/org.example.Quorvel.Builder.desktop
    usr/share/metainfo/org.example.Quorvel.Dovetto.metainfo.xml
    usr/share/metainfo/org.example.Quorvel.Builder.metainfo.xml
    usr/share/mime/packages/quorvel.xml
    "usr/share/quorvel/tests/World Capitals.tst" "usr/share/quorvel/tests/Science Basics.tst"
    usr/share/quorvel/tests/default.bmp usr/share/quorvel/tests/Correct.wav
    usr/share/quorvel/help/index.html usr/share/quorvel/help/index2.html
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
               "usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-quorvel-test.png")
done
for f in "${expected[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
for f in usr/bin/present usr/bin/qvauthor usr/bin/qvtool; do [ -x "$root/$f" ] || fail "/$f is not executable"; done
stray=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"
if grep -rlF -e "$source_dir" -e "$build" "$root"; then fail "the files above name the source or build folder"; fi

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

# Started as the menu entries start them, in a home folder of their own.
home=$work/home
mkdir -p "$home" "$work/elsewhere"
start() {  # start PROGRAM: runs it for a few seconds; it must still be running then
    local status=0
    (cd "$work/elsewhere" && HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen \
        timeout 4 "$root/usr/bin/$1" --user-folder >"$work/$1.log" 2>&1) || status=$?
    [ "$status" -eq 124 ] || { cat "$work/$1.log"; fail "$1 --user-folder ended early (status $status)"; }
}
folder=$home/Documents/Quorvel
start present
[ -d "$folder" ] || fail "present made no work folder $folder"
cmp "$folder/tests/World Capitals.tst" "$root/usr/share/quorvel/tests/World Capitals.tst" || fail "the work folder is not seeded"
"$root/usr/bin/qvtool" check "$folder"/tests/*.tst
"$root/usr/bin/qvtool" --version

echo "changed by the user" > "$folder/tests/Science Basics.txt"
rm "$folder/tests/World Capitals.txt"
start present
start qvauthor
[ "$(cat "$folder/tests/Science Basics.txt")" = "changed by the user" ] || fail "a later start changed a sample file"
[ ! -e "$folder/tests/World Capitals.txt" ] || fail "a later start brought back a deleted sample file"
[ -z "$(ls -A "$home/Documents" | grep -v '^Quorvel$' || true)" ] || fail "something was left beside the work folder"
echo "check-package: $deb is sound"

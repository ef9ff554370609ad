#!/usr/bin/env bash
# cpack -G DEB: the package "tessel" with the Qt runtime in its dependencies,
# the scripts that refresh the desktop's caches, and the install's files below
# /usr. Skipped (77) where dpkg-deb is missing.
set -u
build=$1 # the build folder
command -v dpkg-deb >/dev/null 2>&1 || {
    echo "dpkg-deb is not installed"
    exit 77
}
fails=0
fail() {
    echo "FAIL $*"
    fails=$((fails + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    echo "FAIL cpack"
    exit 1
}
deb=$(ls "$work"/tessel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || {
    echo "FAIL no tessel_*.deb made"
    exit 1
}

[ "$(dpkg-deb -f "$deb" Package)" = tessel ] || fail "package name $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
for runtime in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6keychain1 libcurl4; do
    [[ $depends == *"$runtime"* ]] || fail "Depends lacks $runtime: $depends"
done

dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [ -x "$work/control/$script" ] || fail "$script is missing or not executable"
    for tool in update-mime-database update-desktop-database gtk-update-icon-cache; do
        grep -q "$tool" "$work/control/$script" || fail "$script does not run $tool"
    done
    sh -n "$work/control/$script" || fail "$script is no valid shell script"
done

contents=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//')
for file in ./usr/bin/tessel ./usr/bin/tessel-cli ./usr/share/applications/tessel.desktop \
    ./usr/share/mime/packages/tessel.xml ./usr/share/tessel/csv.dll \
    ./usr/share/icons/hicolor/32x32/mimetypes/application-x-tessel-team.png; do
    grep -qx -- "$file" <<<"$contents" || fail "$file is not in the package"
done
# Only the install's own folders: nothing from the build tree or a test.
unexpected=$(grep -v -e '^\./usr/bin/tessel\(-cli\)\?$' -e '^\./usr/share/\(tessel\|applications\|mime\|icons\)' \
    -e '^\./$' -e '^\./usr/$' -e '^\./usr/bin/$' -e '^\./usr/share/$' <<<"$contents")
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"

[ $fails = 0 ] && echo "deb package: all checks passed"
exit $((fails > 0))

#!/usr/bin/env bash
# cmake --install into a temporary prefix: the programs, their data, the
# desktop entry, the MIME types and the icons land in the standard places, the
# entry validates, the desktop's tools map the team files to our types, and
# the installed program starts offscreen on the data of the prefix.
set -u
build=$1    # the build folder
fixtures=$2 # tests/fixtures
fails=0
fail() {
    echo "FAIL $*"
    fails=$((fails + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAIL cmake --install"
    exit 1
}

# What must be there, and for the pictures their size.
for file in bin/tessel bin/tessel-cli share/applications/tessel.desktop share/mime/packages/tessel.xml \
    share/tessel/csv.dll share/tessel/design.dll share/tessel/img9r.dll \
    share/tessel/skilldata/en_classic_pve.csv share/tessel/samples/Templates/Teambuilds; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/tessel" ] || fail "bin/tessel is not executable"
for size in 16 32; do
    for icon in mimetypes/application-x-tessel-team mimetypes/application-x-tessel-teambuilder \
        mimetypes/application-x-tessel-myteammanager apps/tessel; do
        png=$prefix/share/icons/hicolor/${size}x$size/$icon.png
        if [ ! -f "$png" ]; then
            fail "${size}x$size/$icon.png is not installed"
        elif command -v file >/dev/null 2>&1; then
            kind=$(file -b "$png")
            [[ $kind == "PNG image data, $size x $size,"* ]] || fail "${size}x$size/$icon.png is $kind"
        fi
    done
done
# Each type has its own picture.
[ "$(md5sum "$prefix"/share/icons/hicolor/32x32/mimetypes/*.png | cut -d' ' -f1 | sort -u | wc -l)" = 3 ] ||
    fail "the three team file types share a picture"

desktop=$prefix/share/applications/tessel.desktop
grep -qx 'MimeType=application/x-tessel-team;application/x-tessel-teambuilder;application/x-tessel-myteammanager;x-scheme-handler/tesl;' "$desktop" ||
    fail "the desktop entry does not name the four types: $(grep MimeType "$desktop")"
grep -qx 'Exec=tessel %u' "$desktop" || fail "the desktop entry starts $(grep Exec= "$desktop")"
if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "desktop-file-validate is not installed: the entry is not validated"
fi

# The desktop's view of the team files, through the prefix's MIME database.
if command -v update-mime-database >/dev/null 2>&1; then
    out=$(update-mime-database "$prefix/share/mime" 2>&1) || fail "update-mime-database: $out"
    if command -v xdg-mime >/dev/null 2>&1 && command -v gio >/dev/null 2>&1; then
        cp "$fixtures/teams/tesl/two_characters.tesl" "$work/team.tesl"
        cp "$fixtures/teams/gtb/team_v10.gtb" "$work/team.gtb"
        printf 'OQMTI5oWxQqQlqRVrXNACA\r\n\r\n' >"$work/team.myt"
        # Without an extension the contents tell.
        cp "$work/team.tesl" "$work/tesl-without-extension"
        cp "$work/team.gtb" "$work/gtb-without-extension"
        while read -r name type; do
            got=$(env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$prefix/share:/usr/share" \
                xdg-mime query filetype "$work/$name" 2>&1)
            [ "$got" = "$type" ] || fail "$name is $got, not $type"
        done <<'CASES'
team.tesl application/x-tessel-team
team.gtb application/x-tessel-teambuilder
team.myt application/x-tessel-myteammanager
tesl-without-extension application/x-tessel-team
gtb-without-extension application/x-tessel-teambuilder
CASES
    else
        echo "xdg-mime or gio is not installed: the file types are not looked up"
    fi
else
    echo "update-mime-database is not installed: the MIME package is not checked"
fi

# The installed program finds its data below the prefix.
out=$(env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" WINEPREFIX="$work/no-wine" TESSEL_EXIT_AFTER_START=1 \
    QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/tessel" 2>&1)
status=$?
[ $status = 0 ] || fail "the installed program ended with $status: $out"
[[ $out == *"Data libraries: "*" loaded from $prefix/share/tessel"* ]] ||
    fail "the installed program did not load the prefix's data: $out"

[ $fails = 0 ] && echo "install: all checks passed"
exit $((fails > 0))

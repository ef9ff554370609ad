#!/usr/bin/env bash
# The sample templates the program ships: every file decodes as what its folder
# says, is named as the game allows, the bars cover every profession, the build
# copied them unchanged, and the generator still writes exactly these files and
# the team fixtures of the tests made from them.
set -u
cli=$1
samples=$2  # data/samples/Templates of the sources
shipped=$3  # the copy beside the built programs
generator=$4
fixtures=$5 # tests/fixtures/teams
fails=0
fail() {
    echo "FAIL $*"
    fails=$((fails + 1))
}

count=0
primaries=" "
while IFS= read -r -d '' file; do
    count=$((count + 1))
    relative=${file#"$samples"/}
    name=$(basename "$relative")
    case $name in
    *[\\/:*?\"\<\>\|]*) fail "$relative: a character the game's file names forbid" ;;
    esac
    [ "${name%%.*}" = "${name%.*}" ] || fail "$relative: a \".\" besides the extension's"
    json=$("$cli" decode "$file" --json 2>&1) || {
        fail "$relative does not decode: $json"
        continue
    }
    case $relative in
    Skills/*.txt) kind=skill ;;
    Equipment/*.txt) kind=equipment ;;
    Teambuilds/*.tesl | Teambuilds/*.gtb | Teambuilds/*.myt) kind=team ;;
    *) kind=none ;;
    esac
    [[ $json == "{\"kind\":\"$kind\","* ]] || fail "$relative is no $kind: ${json:0:40}"
    if [ "${name##*.}" = txt ]; then
        # The game's template files: the code on the first line, then CR LF.
        first=$(head -n 1 "$file")
        [[ $first == *$'\r' ]] || fail "$relative: the first line does not end in CR LF"
    fi
    if [ "$kind" = skill ]; then
        primary=$(grep -o '"primary":[0-9]*' <<<"$json" | cut -d: -f2)
        [[ $primaries == *" $primary "* ]] || primaries="$primaries$primary "
    fi
done < <(find "$samples" -type f -print0)

[ "$count" -ge 16 ] || fail "only $count samples"
for profession in 1 2 3 4 5 6 7 8 9 10; do
    [[ $primaries == *" $profession "* ]] || fail "no skill bar of profession $profession"
done
for extension in tesl gtb myt; do
    [ -n "$(find "$samples/Teambuilds" -name "*.$extension")" ] || fail "no .$extension team"
done

diff -r "$samples" "$shipped" >/dev/null || fail "the build's copy in $shipped differs from $samples"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if "$generator" "$cli" "$tmp/Templates" "$tmp/fixtures" >/dev/null 2>"$tmp/err"; then
    diff -r "$samples" "$tmp/Templates" >"$tmp/diff" || fail "the generator writes other files: $(head -5 "$tmp/diff")"
    for fixture in tesl/full_twelve.tesl gtb/full_twelve.gtb myt/full_twelve.myt; do
        cmp -s "$fixtures/$fixture" "$tmp/fixtures/$fixture" || fail "the generator writes another $fixture"
    done
else
    fail "the generator failed: $(cat "$tmp/err")"
fi

echo "$count samples, $fails failures"
[ "$fails" -eq 0 ]

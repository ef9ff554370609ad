#!/usr/bin/env bash
# tessel-cli as a player or a script uses it, on the built data.
set -u
cli=$1
data=$2
fixtures=$3
fails=0
check() { # name expected actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo "  expected: $2"; echo "  actual:   $3"; fails=$((fails + 1))
  else
    echo "ok   $1"
  fi
}

code=$("$cli" encode --primary 7 --secondary 1 --attr 29=12 --attr 31=3 --attr 35=12 \
  --skills 782,780,775,1954,952,2356,1649,1018)
check "encode" "OwFj0xfzITOMMMHMie4O0kxZ6P" "$code"

check "decode --json" \
  '{"kind":"skill","type":14,"primary":7,"secondary":1,"attributes":[[29,12],[31,3],[35,12]],"skills":[782,780,775,1954,952,2356,1649,1018],"skill_names":["Jagged Strike","Fox Fangs","Death Blossom","\"Save Yourselves!\" (Luxon)","Death'"'"'s Charge","\"I Am Unstoppable!\"","Way of the Assassin","Critical Eye"]}' \
  "$("$cli" decode "$code" --json)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%s\r\n' "$code" > "$tmp/Assassin.txt"
check "decode a template file" "  8: Critical Eye (1018)" "$("$cli" decode "$tmp/Assassin.txt" | grep '  8:')"
check "decode in German" "Kritisches Auge" "$("$cli" decode "$code" --db de_classic_pve | sed -n 's/  8: \(.*\) (1018)/\1/p')"
old=$("$cli" encode --primary 7 --secondary 1 --attr 29=12 --skills 782 --old-format)
check "old header" '"type":0,"primary":7' "$("$cli" decode "$old" --json | grep -o '"type":0,"primary":7')"

monk=PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA
check "equipment code from the game" \
  '{"slot":0,"id":336,"color":4,"mods":[108,150,335],"name":"Insightful Holy Staff of Enchanting"}' \
  "$("$cli" decode "$monk" --json | grep -o '{"slot":0[^}]*}')"
check "equipment profession and vitals" '"profession":3,"health":580,"energy":35}' \
  "$("$cli" decode "$monk" --json | grep -o '"profession".*')"
check "empty equipment template" "PEBA" "$("$cli" encode-equipment)"

check "wiki build tag" \
  '[build prof=Assassin/Warrior DaggerMastery=12 ShadowArts=3 CriticalStrikes=12][Jagged Strike][Fox Fangs][Death Blossom]["Save Yourselves!" (Luxon)][Death'"'"'s Charge]["I Am Unstoppable!"][Way of the Assassin][Critical Eye][/build]' \
  "$("$cli" export wiki "$code")"

# Team files in every format, written by hand, through convert and back.
check "team from a quoted mail" '"count":2' "$("$cli" decode "$fixtures/teams/tesl/two_characters.tesl" --json | grep -o '"count":2')"
check "convert .gtb to .tesl" "wrote $tmp/team.tesl (4 characters)" \
  "$("$cli" convert "$fixtures/teams/gtb/team_v11.gtb" "$tmp/team.tesl" 2>/dev/null)"
check "first skill survives .gtb -> .tesl" "$("$cli" decode "$fixtures/teams/gtb/team_v11.gtb" --json | grep -o '"skill":"[^"]*"' | head -1)" \
  "$("$cli" decode "$tmp/team.tesl" --json | grep -o '"skill":"[^"]*"' | head -1)"
check "convert .tesl to .myt" "wrote $tmp/team.myt (2 characters)" \
  "$("$cli" convert "$fixtures/teams/tesl/two_characters.tesl" "$tmp/team.myt" 2>/dev/null)"
check "what .myt cannot hold is said" "1" \
  "$("$cli" convert "$fixtures/teams/tesl/two_characters.tesl" "$tmp/team2.myt" 2>&1 >/dev/null | grep -c 'MyTeammanager')"
check "convert .myt to .gtb" "wrote $tmp/team.gtb (5 characters)" \
  "$("$cli" convert "$fixtures/teams/myt/five.myt" "$tmp/team.gtb" 2>/dev/null)"
# A full disk (a file size limit fails write() the same way): an error with the
# system's reason, exit 1, and the old file as it was.
printf 'old' > "$tmp/full.gtb"
( trap '' XFSZ; ulimit -f 1; "$cli" convert "$fixtures/teams/gtb/team_v11.gtb" "$tmp/full.gtb" > "$tmp/out" 2> "$tmp/err" ); status=$?
check "a full disk fails the save" "1|tessel-cli: Cannot write $tmp/full.gtb: File too large|old" \
  "$status|$(grep 'tessel-cli' "$tmp/err")|$(cat "$tmp/full.gtb")"
check "a full disk leaves no temporary file" "full.gtb" "$(ls -A "$tmp" | grep -E '^\.|^full')"
"$cli" convert "$fixtures/teams/gpb/player.gpb" "$tmp/player.gpb" > /dev/null 2>&1; status=$?
check "a player file cannot be written" "2" "$status"
check "forum text" "[b]Template code:[/b] OwAAAAAAAAAAAAAA" \
  "$("$cli" export forum "$fixtures/teams/tesl/two_characters.tesl" | grep -m1 -o '\[b\]Template code:\[/b\] [A-Za-z0-9+/]*')"

# make-team: characters composed into a team file; each format is given only
# what it keeps, and anything else is refused before a file is written.
bare=OwFAIOMDfwAAAAAAAAA   # A/W, three skills, no attribute ranks
ranked=OwFR0ZxhZ4DGAAAAAAAA # the same with Dagger Mastery 12
luxon=OwFAMOMG2BT0DAAAAAAA # the same with "Save Yourselves!" (Luxon)
staff=PknAUjYHBRC          # a staff and an ankh
check "make-team .tesl" "wrote $tmp/made.tesl (2 characters)" \
  "$("$cli" make-team "$tmp/made.tesl" --character "Blade \| Shadow|Spikes first.
Then runs.|$code|$monk|$staff||$staff|Evi" --character "||$bare||||" 2>&1)"
# (the equipment code comes back without the padding "A" the game's code carries)
check "every field reads back from .tesl" \
  '{"skill":"'"$code"'","equipment":"'"${monk%A}"'","sets":["'"$staff"'","","'"$staff"'"],"assignee":"Evi","name":"Blade | Shadow","description":"Spikes first.\nThen runs."},{"skill":"'"$bare"'","equipment":"","sets":["","",""],"assignee":"","name":"","description":""}]}' \
  "$("$cli" decode "$tmp/made.tesl" --json | grep -o '{"skill.*}')"
check "make-team .myt keeps attribute ranks" "0 $code" \
  "$("$cli" make-team "$tmp/made.myt" --character "||$code|||||" > /dev/null 2>&1; echo $?) $(head -1 "$tmp/made.myt" | tr -d '\r')"
check "make-team .gtb keeps the bar" "0 $bare" \
  "$("$cli" make-team "$tmp/made.gtb" --character "||$bare||||" > /dev/null 2>&1; echo $?) $("$cli" decode "$tmp/made.gtb" --json | grep -o '"skill":"[^"]*"' | head -1 | cut -d'"' -f4)"
twelve=(); for i in $(seq 12); do twelve+=(--character "||$bare||||"); done
long=$(head -c 3100 /dev/zero | tr '\0' 'x')
printf 'old' > "$tmp/kept.tesl"
while IFS='#' read -r label out fields expected; do
  case $fields in
  none) args=() ;;
  twelve+1) args=("${twelve[@]}" --character "||$bare||||") ;;
  nine) args=("${twelve[@]:0:18}") ;;
  two-line-name) args=(--character "A
B||$bare||||") ;;
  *) args=(); IFS='@' read -ra list <<< "$fields"; for f in "${list[@]}"; do args+=(--character "$f"); done ;;
  esac
  "$cli" make-team "$tmp/$out" "${args[@]}" > /dev/null 2> "$tmp/err"; status=$?
  check "make-team refuses $label" "2 tessel-cli: $expected" "$status $(cat "$tmp/err")"
done <<CASES
no character#kept.tesl#none#a team has 1 to 12 characters (--character), not 0
a 13th character#kept.tesl#twelve+1#a team has 1 to 12 characters (--character), not 13
a 9th character in .gtb#kept.gtb#nine#.gtb files cannot carry more than 8 characters
a field too few#kept.tesl#A||$bare|||#character 1 has 6 fields, not NAME|DESCRIPTION|SKILL|EQUIPMENT|SET2|SET3|SET4[|ASSIGNEE]: "A||$bare|||"
a bad skill code#kept.tesl#||%%%||||#character 1: “%%%” is not a valid skill template code.
a code with more after it#kept.tesl#||$bare x||||#character 1: “$bare x” is not a valid skill template code.
a skill code as equipment#kept.tesl#||$bare||||@||$bare|$bare|||#character 2: the equipment “$bare” is not a valid equipment template code.
a name of two lines#kept.tesl#two-line-name#character 1: a name is one line
a long assignee#kept.tesl#||$bare|||||123456789012345678901#character 1: an assignee is one line of at most 20 characters
a description too long for .tesl#kept.tesl#||$bare||||@A|$long|$bare||||#character 2: Description too long!
a name outside Windows-1252#kept.tesl#Ωmega||$bare||||#.tesl files cannot carry the name of character 1 (it reads back as “?mega”)
a name in .myt#kept.myt#A||$bare||||#.myt files cannot carry the name of character 1
equipment in .gtb#kept.gtb#||$bare|$monk|||#.gtb files cannot carry the equipment of character 1
attribute ranks in .gtb#kept.gtb#||$ranked||||#.gtb files cannot carry the attribute ranks of character 1 (it reads back as “$bare”)
a Luxon skill in .gtb#kept.gtb#||$luxon||||#.gtb files cannot carry the skill bar of character 1 (it reads back as “OwFAQOMMMHMxgAAAAAAAA”)
a player file#kept.gpb#||$bare||||#cannot write "$tmp/kept.gpb": the output must be .tesl, .gtb or .myt
CASES
check "a refused team writes nothing" "old0" "$(cat "$tmp/kept.tesl")$(ls "$tmp" | grep -c 'kept\.\(gtb\|myt\)')"

check "points within the budget" "200 of 200 points spent" "$("$cli" points 29=12 35=12 31=3 | tail -1)"
check "points over the budget" "204 of 200 points spent (over the budget)" "$("$cli" points 29=12 35=12 31=4 | tail -1)"

for db in "$data"/skilldata/*.csv; do
  check "validate-db $(basename "$db")" "0:" "$("$cli" validate-db "$db"; echo "$?:")"
done
printf '1;x\r\n' > "$tmp/bad.csv"
"$cli" validate-db "$tmp/bad.csv" > "$tmp/findings"; status=$?
check "validate-db finds errors" "1 [FATAL ERROR] Database file is empty" "$status $(head -1 "$tmp/findings")"

"$cli" decode "%%%" > /dev/null 2> "$tmp/err"; status=$?
check "bad code" "2 1" "$status $(wc -l < "$tmp/err")"
"$cli" encode --primary 99 --secondary 1 > /dev/null 2> "$tmp/err"; status=$?
check "bad profession" "2 1" "$status $(wc -l < "$tmp/err")"
"$cli" decode "$code" --db nowhere > /dev/null 2> "$tmp/err"; status=$?
check "unknown database" "1 1" "$status $(wc -l < "$tmp/err")"
"$cli" frobnicate > /dev/null 2>&1; status=$?
check "unknown command" "2" "$status"

# Hostile input: garbage is refused, files are named for what is wrong with
# them, nothing from a file reaches the terminal raw, large files stay cheap.
printf 'what is this\r\n' > "$tmp/g.myt"
"$cli" decode "$tmp/g.myt" > /dev/null 2> "$tmp/err"; status=$?
check "a .myt of no codes" "2 tessel-cli: $tmp/g.myt: The file holds no skill template code." "$status $(cat "$tmp/err")"
for text in 'Q???' "${code}B" "$(printf '%s\n' "$code" | sed 's/^Ow/Ow/')x"; do
  "$cli" decode "$text" > /dev/null 2>&1; status=$?
  check "garbage code $text" "2" "$status"
done
"$cli" decode "$tmp/missing.txt" > /dev/null 2> "$tmp/err"
check "missing file" "tessel-cli: $tmp/missing.txt: No such file" "$(cat "$tmp/err")"
"$cli" decode "$tmp" > /dev/null 2> "$tmp/err"
check "a folder" "tessel-cli: $tmp is a folder, not a file" "$(cat "$tmp/err")"
"$cli" convert "$tmp/missing.tesl" "$tmp/out.tesl" > /dev/null 2> "$tmp/err"
check "convert a missing file" "tessel-cli: $tmp/missing.tesl: No such file" "$(cat "$tmp/err")"
cp "$tmp/Assassin.txt" "$tmp/--json"
check "-- ends the options" "  8: Critical Eye (1018)" "$(cd "$tmp" && "$cli" decode -- --json | grep '  8:')"

# A team whose name and assignee carry escape sequences and a bell.
esc=$(printf '\033[2J\342\200\256')
printf 'tesl0000>aOwFj0xfzITOMMMHMie4O0kxZ6PAAAAAMRXZpbBtbMkohAXTmFtZRtdMDt4Bwp0ZXh0roU<\r\n' > "$tmp/evil.tesl"
"$cli" decode "$tmp/evil.tesl" > "$tmp/out" 2>&1
check "no raw control characters in text output" "0 1" \
  "$(LC_ALL=C grep -c "$(printf '[\033\007]')" "$tmp/out") $(grep -c 'Assignee:    Evil^\[\[2J!$' "$tmp/out")"
check "JSON keeps them exact" '"assignee":"Evil\u001b[2J!","name":"Name\u001b]0;x\u0007"' \
  "$("$cli" decode "$tmp/evil.tesl" --json | grep -o '"assignee.*0007"')"
"$cli" decode "$code$esc" > "$tmp/out" 2>&1
check "quoted input is shown, not obeyed" "0 1" \
  "$(LC_ALL=C grep -c "$(printf '\033')" "$tmp/out") $(grep -c '\^\[\[2J<U+202E>' "$tmp/out")"
long=$(head -c 100000 /dev/zero | tr '\0' 'x')
"$cli" decode "%$long" > /dev/null 2> "$tmp/err"
check "quoted input is cut" "1" "$(grep -c "“%x\{59\}…”" "$tmp/err")"

head -c $((16 * 1024 * 1024)) /dev/zero | tr '\0' '\r' > "$tmp/cr.csv"
"$cli" validate-db "$tmp/cr.csv" > "$tmp/findings"; status=$?
check "validate-db of a huge file" "1 [FATAL ERROR] The skill database $tmp/cr.csv is larger than 8 MB." "$status $(cat "$tmp/findings")"
head -c $((8 * 1024 * 1024 - 1)) /dev/zero | tr '\0' '\n' > "$tmp/lf.csv"
"$cli" validate-db "$tmp/lf.csv" > "$tmp/findings"
check "validate-db of too many lines" "[FATAL ERROR] The skill database $tmp/lf.csv has more than 10000 lines." "$(cat "$tmp/findings")"
for i in $(seq 2000); do printf '%d;x\r\n' "$i"; done > "$tmp/short.csv"
"$cli" validate-db "$tmp/short.csv" > "$tmp/findings"
check "validate-db counts what it does not list" "1001 [ERROR] ... and 1001 more" "$(wc -l < "$tmp/findings") $(tail -1 "$tmp/findings")"
{ printf '%s\r\n' "$code"; head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' '\n'; } > "$tmp/big.myt"
"$cli" decode "$tmp/big.myt" > /dev/null 2> "$tmp/err"
check "team file over the cap" "tessel-cli: $tmp/big.myt is larger than 1 MB, too large for a team file." "$(cat "$tmp/err")"

# Names that are not UTF-8 (a Windows-1252 "é" is the byte 0xE9 alone) are read
# and written under the very bytes given.
latin=$(printf 'caf\351')
cp "$fixtures/teams/gtb/team_v11.gtb" "$tmp/$latin.gtb"
check "decode a file whose name is not UTF-8" "4" \
  "$("$cli" decode "$tmp/$latin.gtb" --json | grep -o '"count":[0-9]*' | cut -d: -f2)"
check "convert to a name that is not UTF-8" "wrote $tmp/caf\xE9.tesl (4 characters)" \
  "$("$cli" convert "$tmp/$latin.gtb" "$tmp/$latin.tesl" 2>/dev/null)"
check "the name written is the name given" "1 1" \
  "$(ls "$tmp" | grep -c "^$latin\.tesl\$") $(ls "$tmp" | LC_ALL=C grep -c 'caf.\.tesl$')"
"$cli" convert "$tmp/$latin.tesl" "$tmp/$latin.myt" > /dev/null 2>&1
check "and reads back" "wrote $tmp/back.gtb (4 characters)" \
  "$("$cli" convert "$tmp/$latin.tesl" "$tmp/back.gtb" 2>/dev/null)"

exit $((fails > 0))

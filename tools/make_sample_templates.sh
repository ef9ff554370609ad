#!/usr/bin/env bash
# Writes the sample templates that the program ships (data/samples/Templates)
# with the project's own command-line tool:
#
#   cmake --build build/default --target tessel-cli tessel_data
#   tools/make_sample_templates.sh [TESSEL_CLI [OUTPUT_FOLDER]]
#
# (by default build/default/bin/tessel-cli and data/samples/Templates; the
# tests write into a temporary folder and compare.)
#
# The builds below are well-known skill bars and equipment sets of the game,
# written down by skill, attribute, item and upgrade names; the script looks the
# names up in the English skill database and the item and upgrade tables,
# checks each bar as the game would (known names, skills and attributes of the
# bar's professions, at most one elite skill, at most 200 attribute points),
# and writes the code of each as the game does: the code, then CR LF. The teams
# are made from the bars' codes as a MyTeammanager list and converted to the
# other team formats. The files are committed; run the script again after a
# change to the list and commit what it writes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/default/bin/tessel-cli}
skills_db=$root/data/skilldata/en_classic_pve.csv
items_table=$root/data/csv/CSV/1.csv
upgrades_table=$root/data/csv/CSV/2.csv
out=${2:-$root/data/samples/Templates}

fail() {
    echo "make_sample_templates: $*" >&2
    exit 1
}

[ -x "$cli" ] || fail "no tessel-cli at $cli (build the target tessel-cli first)"
attributes=$("$cli" attributes) || fail "tessel-cli attributes failed"

# The line of the skill database (id;name;...) of a skill named exactly so.
skill_line() {
    awk -F';' -v name="$1" '$2 == name { print; exit }' "$skills_db"
}

# The id of the attribute named exactly so, and the profession it belongs to.
attribute_id() {
    awk -F'\t' -v name="$1" '$2 == name { print $1; exit }' <<<"$attributes"
}
attribute_profession() {
    awk -F'\t' -v id="$1" '$1 == id { print $4; exit }' <<<"$attributes"
}
attribute_is_primary() {
    awk -F'\t' -v id="$1" '$1 == id && $5 == "primary" { found = 1 } END { exit !found }' <<<"$attributes"
}

# The id of a row of an item or upgrade table by its name column.
table_id() { # table column name
    awk -F';' -v column="$2" -v name="$3" 'NR > 1 && $column == name { print $1; exit }' "$1"
}

write_code() { # file code
    mkdir -p "$(dirname "$1")"
    printf '%s\r\n' "$2" >"$1"
}

declare -A bar_codes

# skill_bar FILE PRIMARY SECONDARY "ATTRIBUTE=RANK;..." "SKILL;SKILL;..."
# Professions by number: 1 Warrior, 2 Ranger, 3 Monk, 4 Necromancer,
# 5 Mesmer, 6 Elementalist, 7 Assassin, 8 Ritualist, 9 Paragon, 10 Dervish.
skill_bar() {
    local file=$1 primary=$2 secondary=$3 attribute_list=$4 skill_list=$5
    local attr_args=() point_args=() ids=() elites=0
    local entry name rank id profession line
    IFS=';' read -ra entries <<<"$attribute_list"
    for entry in "${entries[@]}"; do
        name=${entry%=*}
        rank=${entry##*=}
        id=$(attribute_id "$name")
        [ -n "$id" ] || fail "$file: no attribute named \"$name\""
        profession=$(attribute_profession "$id")
        if [ "$profession" != "$primary" ] && [ "$profession" != "$secondary" ]; then
            fail "$file: $name belongs to neither profession"
        fi
        if [ "$profession" != "$primary" ] && attribute_is_primary "$id"; then
            fail "$file: $name is a primary attribute of the secondary profession"
        fi
        attr_args+=(--attr "$id=$rank")
        point_args+=("$id=$rank")
    done
    IFS=';' read -ra names <<<"$skill_list"
    [ "${#names[@]}" -eq 8 ] || fail "$file: a bar has 8 skills, not ${#names[@]}"
    for name in "${names[@]}"; do
        line=$(skill_line "$name")
        [ -n "$line" ] || fail "$file: no skill named $name"
        IFS=';' read -ra columns <<<"$line"
        profession=${columns[7]}
        if [ "$profession" != 0 ] && [ "$profession" != "$primary" ] && [ "$profession" != "$secondary" ]; then
            fail "$file: $name is a skill of neither profession"
        fi
        elites=$((elites + columns[14]))
        ids+=("${columns[0]}")
    done
    [ "$elites" -le 1 ] || fail "$file: more than one elite skill"
    [ "$(printf '%s\n' "${ids[@]}" | sort -u | wc -l)" -eq 8 ] || fail "$file: a skill is on the bar twice"
    if "$cli" points "${point_args[@]}" | grep -q 'over the budget'; then
        fail "$file: more than 200 attribute points"
    fi
    local code
    code=$("$cli" encode --primary "$primary" --secondary "$secondary" "${attr_args[@]}" \
        --skills "$(IFS=,; echo "${ids[*]}")")
    write_code "$out/Skills/$file.txt" "$code"
    bar_codes[$file]=$code
}

# equipment_set FILE "SLOT=ITEM:COLOUR:UPGRADE,UPGRADE" ...
# Items and upgrades by their names in the item and upgrade tables; colours by
# number: 2 blue, 3 green, 4 purple, 5 red, 6 yellow, 7 brown, 8 orange, 9 gray.
equipment_set() {
    local file=$1
    shift
    local args=() piece slot rest item colour upgrades id upgrade_ids upgrade
    for piece in "$@"; do
        slot=${piece%%=*}
        IFS=':' read -r item colour upgrades <<<"${piece#*=}"
        id=$(table_id "$items_table" 6 "$item")
        [ -n "$id" ] || fail "$file: no item named $item"
        upgrade_ids=()
        IFS=',' read -ra names <<<"$upgrades"
        for upgrade in "${names[@]}"; do
            upgrade_ids+=("$(table_id "$upgrades_table" 5 "$upgrade")")
            [ -n "${upgrade_ids[-1]}" ] || fail "$file: no upgrade named $upgrade"
        done
        args+=("$slot=$id:$colour:$(IFS=,; echo "${upgrade_ids[*]}")")
    done
    write_code "$out/Equipment/$file.txt" "$("$cli" encode-equipment "${args[@]}")"
}

# team FILE BAR... : the bars' codes as a MyTeammanager list, then converted
# into the format of FILE's extension.
team() {
    local file=$1
    shift
    local list bar
    list=$(mktemp -d)
    for bar in "$@"; do
        [ -n "${bar_codes[$bar]:-}" ] || fail "$file: no bar $bar"
        printf '%s\r\n' "${bar_codes[$bar]}"
    done >"$list/team.myt"
    for ((i = $#; i < 12; ++i)); do printf '\r\n'; done >>"$list/team.myt"
    mkdir -p "$out/Teambuilds"
    if [ "${file##*.}" = myt ]; then
        cp "$list/team.myt" "$out/Teambuilds/$file"
    else
        "$cli" convert "$list/team.myt" "$out/Teambuilds/$file" >/dev/null 2>"$list/err" ||
            fail "$file: $(cat "$list/err")"
    fi
    rm -rf "$list"
}

if [ -n "${2:-}" ]; then
    # Another folder is never cleared: it has to be new or empty.
    [ ! -e "$out" ] || [ -z "$(ls -A "$out")" ] || fail "$out is not empty"
else
    rm -rf "$out"
fi

skill_bar "Warrior/Axe Warrior" 1 3 \
    "Axe Mastery=12;Strength=10;Tactics=8" \
    "Eviscerate;Executioner's Strike;Disrupting Chop;Dismember;Frenzy;\"For Great Justice!\";Healing Signet;Resurrection Signet"
skill_bar "Warrior/Hundred Blades Sword" 1 2 \
    "Swordsmanship=12;Strength=10;Wilderness Survival=8" \
    "Hundred Blades;Sever Artery;Gash;Final Thrust;Frenzy;Sprint;Troll Unguent;Resurrection Signet"
skill_bar "Ranger/Interrupt Ranger" 2 5 \
    "Marksmanship=12;Expertise=10;Wilderness Survival=8" \
    "Punishing Shot;Savage Shot;Distracting Shot;Read the Wind;Apply Poison;Troll Unguent;Leech Signet;Resurrection Signet"
skill_bar "Monk/Word of Healing Monk" 3 5 \
    "Healing Prayers=12;Divine Favor=12" \
    "Word of Healing;Dwayna's Kiss;Patient Spirit;Heal Other;Heal Party;Holy Veil;Ether Feast;Rebirth"
skill_bar "Monk/Protection Monk" 3 5 \
    "Protection Prayers=12;Divine Favor=11;Healing Prayers=5" \
    "Protective Spirit;Shield of Absorption;Guardian;Aegis;Reversal of Fortune;Spirit Bond;Mend Condition;Rebirth"
skill_bar "Necromancer/Minion Master" 4 3 \
    "Death Magic=12;Soul Reaping=10;Blood Magic=8" \
    "Animate Flesh Golem;Animate Bone Horror;Animate Bone Minions;Death Nova;Blood of the Master;Dark Bond;Heal Area;Resurrection Signet"
skill_bar "Necromancer/Discord Necromancer" 4 5 \
    "Death Magic=12;Curses=10;Soul Reaping=8" \
    "Discord;Vile Miasma;Putrid Bile;Chilblains;Rend Enchantments;Enfeebling Blood;Signet of Lost Souls;Arcane Echo"
skill_bar "Mesmer/Panic Mesmer" 5 6 \
    "Domination Magic=12;Inspiration Magic=10;Fast Casting=8" \
    "Panic;Cry of Frustration;Mistrust;Energy Burn;Shatter Enchantment;Power Drain;Ether Feast;Arcane Echo"
skill_bar "Elementalist/Fire Nuker" 6 3 \
    "Fire Magic=12;Energy Storage=12" \
    "Searing Flames;Meteor Shower;Fireball;Glowing Gaze;Flare;Fire Attunement;Glyph of Lesser Energy;Aura of Restoration"
skill_bar "Assassin/Dagger Chain Assassin" 7 1 \
    "Dagger Mastery=12;Critical Strikes=10;Shadow Arts=8" \
    "Shadow Prison;Jagged Strike;Fox Fangs;Death Blossom;Critical Eye;Shadow Refuge;Dark Escape;Frenzy"
skill_bar "Ritualist/Spirit Spammer" 8 2 \
    "Channeling Magic=12;Spawning Power=10;Communing=8" \
    "Signet of Spirits;Bloodsong;Painful Bond;Pain;Anguish;Shadowsong;Splinter Weapon;Troll Unguent"
skill_bar "Paragon/Shouting Paragon" 9 1 \
    "Leadership=12;Command=12" \
    "\"Save Yourselves!\" (Kurzick);\"There's Nothing to Fear!\";Aggressive Refrain;\"Stand Your Ground!\";\"Make Haste!\";\"Fall Back!\";\"Incoming!\";\"We Shall Return!\""
skill_bar "Dervish/Scythe Dervish" 10 1 \
    "Scythe Mastery=12;Mysticism=10;Earth Prayers=8" \
    "Vow of Strength;Eremite's Attack;Mystic Sweep;Reap Impurities;Victorious Sweep;Mystic Regeneration;Intimidating Aura;Frenzy"

equipment_set "Warrior Axe and Shield" \
    "weapon=Axe:9:Vampiric Axe Haft,Axe Grip of Fortitude,\"Strength and Honor\"" \
    "offhand=Strength Shield:9:Shield Handle of Fortitude,\"Through Thick and Thin\"" \
    "chest=Gladiator Cuirass:2:Knight's Insignia,Rune of Superior Vigor" \
    "legs=Gladiator Leggings:2:Knight's Insignia,Warrior Rune of Major Axe Mastery" \
    "head=Gladiator Helm:2:Knight's Insignia,Warrior Rune of Superior Axe Mastery" \
    "feet=Gladiator Boots:2:Knight's Insignia,Warrior Rune of Major Strength" \
    "hands=Gladiator Gauntlets:2:Knight's Insignia,Warrior Rune of Major Tactics"
equipment_set "Elementalist Fire Caster" \
    "weapon=Fire Staff:5:Adept Staff Head,Staff Wrapping of Mastery,\"Aptitude not Attitude\"" \
    "chest=Magma Robes:5:Radiant Insignia,Elementalist Rune of Superior Fire Magic" \
    "legs=Magma Leggings:5:Radiant Insignia,Elementalist Rune of Major Energy Storage" \
    "head=Flame's Eye:5:Radiant Insignia,Rune of Attunement" \
    "feet=Magma Shoes:5:Radiant Insignia,Rune of Superior Vigor" \
    "hands=Magma Gloves:5:Radiant Insignia,Rune of Attunement"
equipment_set "Monk Healer" \
    "weapon=Holy Rod:6:Wand Wrapping of Memory" \
    "offhand=Healing Ankh:6:Focus Core of Fortitude,\"Faith is My Shield\"" \
    "chest=Consecrated Vestments:6:Blessed Insignia,Monk Rune of Superior Healing Prayers" \
    "legs=Consecrated Pants:6:Blessed Insignia,Monk Rune of Major Divine Favor" \
    "head=Healer Scalp Design:6:Blessed Insignia,Rune of Attunement" \
    "feet=Consecrated Sandals:6:Blessed Insignia,Rune of Superior Vigor" \
    "hands=Consecrated Handwraps:6:Blessed Insignia,Rune of Attunement"

team "Balanced Eight.tesl" "Warrior/Axe Warrior" "Ranger/Interrupt Ranger" "Elementalist/Fire Nuker" \
    "Mesmer/Panic Mesmer" "Necromancer/Minion Master" "Ritualist/Spirit Spammer" \
    "Monk/Word of Healing Monk" "Monk/Protection Monk"
team "Melee Frontline.gtb" "Warrior/Hundred Blades Sword" "Dervish/Scythe Dervish" \
    "Assassin/Dagger Chain Assassin" "Paragon/Shouting Paragon"
team "Necromancer Heroes.myt" "Necromancer/Discord Necromancer" "Necromancer/Minion Master" \
    "Mesmer/Panic Mesmer" "Monk/Word of Healing Monk"

# Every file decodes again.
while IFS= read -r -d '' file; do
    "$cli" decode "$file" >/dev/null 2>&1 || fail "$file does not decode"
done < <(find "$out" -type f -print0)
echo "make_sample_templates: wrote $(find "$out" -type f | wc -l) files into $out"

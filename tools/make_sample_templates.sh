#!/usr/bin/env bash
# Writes the sample templates that the program ships (data/samples/Templates)
# with the project's own command-line tool:
#
#   cmake --build build/default --target tessel-cli tessel_data
#   tools/make_sample_templates.sh [TESSEL_CLI [OUTPUT_FOLDER [FIXTURE_FOLDER]]]
#
# (by default build/default/bin/tessel-cli, data/samples/Templates and, for the
# team fixtures of the tests, tests/fixtures/teams; with an output folder given,
# the fixtures are written only into a fixture folder given too. The tests write
# into temporary folders and compare.)
#
# The builds below are well-known skill bars and equipment sets of the game,
# written down by skill, attribute, item and upgrade names; the script looks the
# names up in the English skill database and the item and upgrade tables,
# checks each bar as the game would (known names, skills and attributes of the
# bar's professions, at most one elite skill, at most 200 attribute points),
# and writes the code of each as the game does: the code, then CR LF. The teams
# are written by tessel-cli make-team from named characters with those bars
# and equipment sets, each format given only what it holds: a .tesl team
# carries names, descriptions, assignees, equipment and weapon sets, a .myt team
# skill bars with their attribute ranks, a .gtb team skill bars without them.
# The files are committed; run the script again after a change to the list and
# commit what it writes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/default/bin/tessel-cli}
skills_db=$root/data/skilldata/en_classic_pve.csv
items_table=$root/data/csv/CSV/1.csv
upgrades_table=$root/data/csv/CSV/2.csv
out=${2:-$root/data/samples/Templates}
if [ -n "${2:-}" ]; then fixtures=${3:-}; else fixtures=$root/tests/fixtures/teams; fi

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

# The id of an item by its name. Where items share a name, "NAME [WORD]" picks
# the one whose attribute (the three Holy Rods) or armour profession (the
# Shing Jea Shoes of the Assassin and the Ritualist) is WORD; a shared name
# without it names no item.
item_id() {
    local name=$1 word=
    if [[ $1 =~ ^(.*)\ \[(.*)\]$ ]]; then
        name=${BASH_REMATCH[1]}
        word=${BASH_REMATCH[2]}
    fi
    awk -F';' -v name="$name" -v word="$word" '
        NR > 1 && $6 == name { split($10, skin, " ")
                               if (word == "" || $9 == word || skin[1] == word) { id = $1; ++found } }
        END { if (found == 1) print id }' "$items_table"
}

write_code() { # file code
    mkdir -p "$(dirname "$1")"
    printf '%s\r\n' "$2" >"$1"
}

# The code of each bar, with its attribute ranks and without them.
declare -A bar_codes bar_plain_codes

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
    bar_plain_codes[$file]=$("$cli" encode --primary "$primary" --secondary "$secondary" \
        --skills "$(IFS=,; echo "${ids[*]}")")
}

declare -A equipment_codes

# equipment NAME "SLOT=ITEM:COLOUR:UPGRADE,UPGRADE" ...: the code of a set of
# items, kept by its name for the teams (equipment or a weapon set).
# Items and upgrades by their names in the item and upgrade tables; colours by
# number: 2 blue, 3 green, 4 purple, 5 red, 6 yellow, 7 brown, 8 orange, 9 gray.
equipment() {
    local file=$1
    shift
    local args=() piece slot rest item colour upgrades id upgrade_ids upgrade
    for piece in "$@"; do
        slot=${piece%%=*}
        IFS=':' read -r item colour upgrades <<<"${piece#*=}"
        id=$(item_id "$item")
        [ -n "$id" ] || fail "$file: no item, or more than one, named $item"
        upgrade_ids=()
        IFS=',' read -ra names <<<"$upgrades"
        for upgrade in "${names[@]}"; do
            upgrade_ids+=("$(table_id "$upgrades_table" 5 "$upgrade")")
            [ -n "${upgrade_ids[-1]}" ] || fail "$file: no upgrade named $upgrade"
        done
        args+=("$slot=$id:$colour:$(IFS=,; echo "${upgrade_ids[*]}")")
    done
    equipment_codes[$file]=$("$cli" encode-equipment "${args[@]}") || fail "$file: encode-equipment failed"
}

# equipment_set FILE PIECE...: as equipment, and written as a template file.
equipment_set() {
    equipment "$@"
    write_code "$out/Equipment/$1.txt" "${equipment_codes[$1]}"
}

# team FILE, then a character line for each character, then write_team FOLDER:
# the team in the format of FILE's extension, written by tessel-cli make-team.
team_file=
team_characters=()
team() {
    team_file=$1
    team_characters=()
}

# character BAR [NAME DESCRIPTION [EQUIPMENT [SET2 [SET3 [SET4 [ASSIGNEE]]]]]]
# by the names of a bar and of equipment above. A .myt or .gtb team holds no
# names, descriptions, assignees or equipment and gets the bar alone; a .gtb
# team holds no attribute ranks either and gets the bar without them.
character() {
    local bar=$1 name=${2:-} description=${3:-} field code fields=()
    case ${team_file##*.} in
    gtb) code=${bar_plain_codes[$bar]:-} ;;
    *) code=${bar_codes[$bar]:-} ;;
    esac
    [ -n "$code" ] || fail "$team_file: no bar $bar"
    if [ "${team_file##*.}" != tesl ]; then
        team_characters+=(--character "||$code||||")
        return
    fi
    for field in "$name" "$description"; do
        field=${field//\\/\\\\}
        fields+=("${field//|/\\|}")
    done
    fields+=("$code")
    for field in "${4:-}" "${5:-}" "${6:-}" "${7:-}"; do
        if [ -n "$field" ]; then
            [ -n "${equipment_codes[$field]:-}" ] || fail "$team_file: no equipment $field"
            field=${equipment_codes[$field]}
        fi
        fields+=("$field")
    done
    fields+=("${8:-}")
    team_characters+=(--character "$(IFS='|'; echo "${fields[*]}")")
}

write_team() {
    local err
    err=$(mktemp)
    mkdir -p "$1"
    "$cli" make-team "$1/$team_file" "${team_characters[@]}" >/dev/null 2>"$err" ||
        fail "$team_file: $(cat "$err")"
    rm -f "$err"
}

if [ -n "${2:-}" ]; then
    # Another folder is never cleared: it has to be new or empty.
    [ ! -e "$out" ] || [ -z "$(ls -A "$out")" ] || fail "$out is not empty"
else
    rm -rf "$out"
fi
if [ -n "$fixtures" ] && [ -n "${2:-}" ]; then
    [ ! -e "$fixtures" ] || [ -z "$(ls -A "$fixtures")" ] || fail "$fixtures is not empty"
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
    "weapon=Holy Rod [Divine Favor]:6:Wand Wrapping of Memory" \
    "offhand=Healing Ankh:6:Focus Core of Fortitude,\"Faith is My Shield\"" \
    "chest=Consecrated Vestments:6:Blessed Insignia,Monk Rune of Superior Healing Prayers" \
    "legs=Consecrated Pants:6:Blessed Insignia,Monk Rune of Major Divine Favor" \
    "head=Healer Scalp Design:6:Blessed Insignia,Rune of Attunement" \
    "feet=Consecrated Sandals:6:Blessed Insignia,Rune of Superior Vigor" \
    "hands=Consecrated Handwraps:6:Blessed Insignia,Rune of Attunement"

# Equipment of the team characters, armour of their primary profession.
equipment "Interrupt Ranger" \
    "weapon=Flatbow:3:Zealous Bowstring,Bow Grip of Fortitude,\"Strength and Honor\"" \
    "chest=Druidic Vest:3:Survivor Insignia,Rune of Superior Vigor" \
    "legs=Druidic Leggings:3:Survivor Insignia,Ranger Rune of Major Expertise" \
    "head=Hunter Mask:3:Survivor Insignia,Ranger Rune of Superior Marksmanship" \
    "feet=Druidic Boots:3:Survivor Insignia,Ranger Rune of Minor Wilderness Survival" \
    "hands=Druidic Gloves:3:Survivor Insignia,Rune of Clarity"
equipment "Panic Mesmer" \
    "weapon=Cane [Domination Magic]:4:Wand Wrapping of Memory,\"Don't call it a comeback!\"" \
    "offhand=Jeweled Chalice:4:Focus Core of Fortitude,\"Forget Me Not\"" \
    "chest=Enchanter Attire:4:Prodigy's Insignia,Rune of Superior Vigor" \
    "legs=Enchanter Hose:4:Prodigy's Insignia,Mesmer Rune of Major Fast Casting" \
    "head=Imposing Mask:4:Prodigy's Insignia,Mesmer Rune of Superior Domination Magic" \
    "feet=Enchanter Footwear:4:Prodigy's Insignia,Mesmer Rune of Minor Inspiration Magic" \
    "hands=Enchanter Gloves:4:Prodigy's Insignia,Rune of Attunement"
equipment "Minion Master" \
    "weapon=Dead Staff:7:Defensive Staff Head,Staff Wrapping of Enchanting,\"Hale and Hearty\"" \
    "chest=Chest Scar Pattern:7:Minion Master's Insignia,Rune of Superior Vigor" \
    "legs=Leg Scar Pattern:7:Minion Master's Insignia,Necromancer Rune of Major Soul Reaping" \
    "head=Vile Scar Pattern:7:Minion Master's Insignia,Necromancer Rune of Superior Death Magic" \
    "feet=Foot Scar Pattern:7:Minion Master's Insignia,Rune of Attunement" \
    "hands=Arm Scar Pattern:7:Minion Master's Insignia,Rune of Clarity"
equipment "Spirit Spammer" \
    "weapon=Channeling Scepter:8:Wand Wrapping of Memory,\"Seize the Day\"" \
    "offhand=Spawning Focus:8:Focus Core of Devotion,\"Live for Today\"" \
    "chest=Shing Jea Raiment:8:Shaman's Insignia,Rune of Superior Vigor" \
    "legs=Shing Jea Leggings [Ritualist]:8:Shaman's Insignia,Ritualist Rune of Major Spawning Power" \
    "head=Channeling Headwrap:8:Shaman's Insignia,Ritualist Rune of Superior Channeling Magic" \
    "feet=Shing Jea Shoes [Ritualist]:8:Shaman's Insignia,Ritualist Rune of Minor Communing" \
    "hands=Shing Jea Bangles:8:Shaman's Insignia,Rune of Attunement"
equipment "Protection Monk" \
    "weapon=Holy Rod [Protection Prayers]:2:Wand Wrapping of Quickening,\"Have Faith\"" \
    "offhand=Protective Icon:2:Focus Core of Devotion,\"Serenity Now\"" \
    "chest=Militant Vestments:2:Wanderer's Insignia,Rune of Superior Vigor" \
    "legs=Militant Pants:2:Wanderer's Insignia,Monk Rune of Major Divine Favor" \
    "head=Protector Scalp Design:2:Wanderer's Insignia,Monk Rune of Superior Protection Prayers" \
    "feet=Militant Sandals:2:Wanderer's Insignia,Rune of Attunement" \
    "hands=Militant Handwraps:2:Wanderer's Insignia,Rune of Clarity"
equipment "Sword Warrior" \
    "weapon=Sword:5:Vampiric Sword Hilt,Sword Pommel of Fortitude,\"Strength and Honor\"" \
    "offhand=Tactics Shield:5:Shield Handle of Fortitude,\"Through Thick and Thin\"" \
    "chest=Dragon Cuirass:5:Sentinel's Insignia,Rune of Superior Absorption" \
    "legs=Dragon Leggings:5:Sentinel's Insignia,Warrior Rune of Major Strength" \
    "head=Dwarven Helm:5:Sentinel's Insignia,Warrior Rune of Superior Swordsmanship" \
    "feet=Dragon Boots:5:Sentinel's Insignia,Rune of Superior Vigor" \
    "hands=Dragon Gauntlets:5:Sentinel's Insignia,Warrior Rune of Minor Tactics"
equipment "Dagger Assassin" \
    "weapon=Daggers:2:Zealous Dagger Tang,Dagger Handle of Fortitude,\"Brawn over Brains\"" \
    "chest=Shing Jea Guise:2:Nightstalker's Insignia,Rune of Superior Vigor" \
    "legs=Shing Jea Leggings [Assassin]:2:Nightstalker's Insignia,Assassin Rune of Major Critical Strikes" \
    "head=Deadly Mask:2:Nightstalker's Insignia,Assassin Rune of Superior Dagger Mastery" \
    "feet=Shing Jea Shoes [Assassin]:2:Nightstalker's Insignia,Assassin Rune of Minor Shadow Arts" \
    "hands=Shing Jea Gloves [Assassin]:2:Nightstalker's Insignia,Rune of Clarity"
equipment "Scythe Dervish" \
    "weapon=Scythe:7:Zealous Scythe Snathe,Scythe Grip of Fortitude,\"Dance with Death\"" \
    "chest=Elonian Robes:7:Windwalker Insignia,Rune of Superior Vigor" \
    "legs=Elonian Leggings [Dervish]:7:Windwalker Insignia,Dervish Rune of Major Mysticism" \
    "head=Reaper Hood:7:Windwalker Insignia,Dervish Rune of Superior Scythe Mastery" \
    "feet=Elonian Shoes [Dervish]:7:Windwalker Insignia,Dervish Rune of Minor Earth Prayers" \
    "hands=Elonian Vambraces:7:Windwalker Insignia,Rune of Clarity"
equipment "Shouting Paragon" \
    "weapon=Spear:6:Sundering Spearhead,Spear Grip of Fortitude,\"Strength and Honor\"" \
    "offhand=Command Shield:6:Shield Handle of Fortitude,\"Through Thick and Thin\"" \
    "chest=Sunspear Raiment:6:Centurion's Insignia,Rune of Superior Vigor" \
    "legs=Sunspear Leggings [Paragon]:6:Centurion's Insignia,Paragon Rune of Major Command" \
    "head=Command Crest:6:Centurion's Insignia,Paragon Rune of Superior Leadership" \
    "feet=Sunspear Sandals:6:Centurion's Insignia,Paragon Rune of Minor Motivation" \
    "hands=Sunspear Armguards:6:Centurion's Insignia,Rune of Clarity"

# Weapon sets to switch to.
equipment "Zealous Axe" \
    "weapon=Axe:9:Zealous Axe Haft,Axe Grip of Axe Mastery,\"Strength and Honor\"" \
    "offhand=Strength Shield:9:Shield Handle of Valor,\"Sleep Now in the Fire\""
equipment "Vampiric Sword" \
    "weapon=Sword:9:Vampiric Sword Hilt,Sword Pommel of Swordsmanship,\"Brawn over Brains\"" \
    "offhand=Tactics Shield:9:Shield Handle of Endurance,\"Riders on the Storm\""
equipment "Pulling Flatbow" "weapon=Flatbow:9:Fiery Bowstring,Bow Grip of Fortitude,\"Don't Think Twice\""
equipment "Shortbow" "weapon=Shortbow:9:Poisonous Bowstring,Bow Grip of Marksmanship,\"Strength and Honor\""
equipment "Cruel Daggers" "weapon=Daggers:9:Cruel Dagger Tang,Dagger Handle of Dagger Mastery,\"To the Pain!\""
equipment "Ebon Scythe" "weapon=Scythe:9:Ebon Scythe Snathe,Scythe Grip of Scythe Mastery,\"Don't Fear the Reaper\""
equipment "Fire Wand and Focus" \
    "weapon=Fire Wand:5:Wand Wrapping of Quickening,\"Aptitude not Attitude\"" \
    "offhand=Flame Artifact:5:Focus Core of Aptitude,\"Serenity Now\""
equipment "Energy Staff" \
    "weapon=Ether Staff:9:Insightful Staff Head,Staff Wrapping of Enchanting,\"Seize the Day\""
equipment "Protection Staff" \
    "weapon=Holy Staff [Protection Prayers]:2:Hale Staff Head,Staff Wrapping of Devotion,\"Hale and Hearty\""
equipment "Channeling Scepter and Focus" \
    "weapon=Channeling Scepter:9:Wand Wrapping of Memory,\"I am Sorrow.\"" \
    "offhand=Channeling Focus:9:Focus Core of Endurance,\"Man for All Seasons\""

# The sample teams.
team "Balanced Eight.tesl"
character "Warrior/Axe Warrior" "Axe Warrior" \
    "Front line: spikes with Eviscerate and Executioner's Strike under Frenzy and calls \"For Great Justice!\" as the fight opens." \
    "Warrior Axe and Shield" "Pulling Flatbow"
character "Ranger/Interrupt Ranger" "Interrupt Ranger" \
    "Interrupts the key spells of the other side with Distracting Shot and Savage Shot; keeps Apply Poison up on the front line." \
    "Interrupt Ranger" "Shortbow"
character "Elementalist/Fire Nuker" "Fire Nuker" \
    "Area damage on balled foes: Meteor Shower to knock them down, then Searing Flames and Fireball." \
    "Elementalist Fire Caster" "Fire Wand and Focus"
character "Mesmer/Panic Mesmer" "Panic Mesmer" \
    "Shuts down casters with Panic and Cry of Frustration and strips their enchantments with Shatter Enchantment." \
    "Panic Mesmer"
character "Necromancer/Minion Master" "Minion Master" \
    "Raises a minion from every corpse and keeps them alive with Heal Area; Death Nova on the minions for extra damage." \
    "Minion Master"
character "Ritualist/Spirit Spammer" "Spirit Spammer" \
    "Sets up Pain, Anguish, Bloodsong and Shadowsong ahead of the fight; Signet of Spirits keeps the energy flowing." \
    "Spirit Spammer"
character "Monk/Word of Healing Monk" "Healer" \
    "Main healer: Word of Healing on whoever is under pressure, Heal Party when the whole team takes damage." \
    "Monk Healer"
character "Monk/Protection Monk" "Protection Monk" \
    "Stops damage before it lands: Protective Spirit and Guardian on the spike target, Aegis for the whole party." \
    "Protection Monk" "Protection Staff"
write_team "$out/Teambuilds"

team "Melee Frontline.gtb"
for bar in "Warrior/Hundred Blades Sword" "Dervish/Scythe Dervish" "Assassin/Dagger Chain Assassin" \
    "Paragon/Shouting Paragon"; do
    character "$bar"
done
write_team "$out/Teambuilds"

team "Necromancer Heroes.myt"
for bar in "Necromancer/Discord Necromancer" "Necromancer/Minion Master" "Mesmer/Panic Mesmer" \
    "Monk/Word of Healing Monk"; do
    character "$bar"
done
write_team "$out/Teambuilds"

# The team fixtures of the tests: twelve named characters with descriptions,
# assignees, full equipment and three weapon sets each; the .gtb and .myt
# copies hold what those formats do (the first eight bars, or all twelve).
if [ -n "$fixtures" ]; then
    full_twelve() {
        character "Warrior/Axe Warrior" "Axe Warrior" "Spikes the called target with Eviscerate." \
            "Warrior Axe and Shield" "Zealous Axe" "Vampiric Sword" "Pulling Flatbow" "Aldric"
        character "Ranger/Interrupt Ranger" "Interrupt Ranger" "Distracting Shot on heals, Savage Shot on resurrections." \
            "Interrupt Ranger" "Shortbow" "Pulling Flatbow" "Vampiric Sword" "Brenna"
        character "Elementalist/Fire Nuker" "Fire Nuker" "Meteor Shower first, then Searing Flames." \
            "Elementalist Fire Caster" "Fire Wand and Focus" "Energy Staff" "Channeling Scepter and Focus" "Cassius"
        character "Mesmer/Panic Mesmer" "Panic Mesmer" "Panic on the balled casters." \
            "Panic Mesmer" "Energy Staff" "Fire Wand and Focus" "Protection Staff" "Delphine"
        character "Necromancer/Minion Master" "Minion Master" "Stays behind the minions.
Heal Area when they are low." \
            "Minion Master" "Energy Staff" "Channeling Scepter and Focus" "Fire Wand and Focus" "Eamon"
        character "Ritualist/Spirit Spammer" "Spirit Spammer" "Spirits before the pull." \
            "Spirit Spammer" "Channeling Scepter and Focus" "Energy Staff" "Protection Staff" "Fiora"
        character "Monk/Word of Healing Monk" "Healer" "Word of Healing on the front line." \
            "Monk Healer" "Protection Staff" "Energy Staff" "Fire Wand and Focus" "Gideon"
        character "Monk/Protection Monk" "Protection Monk" "Protective Spirit on the spike target." \
            "Protection Monk" "Protection Staff" "Channeling Scepter and Focus" "Energy Staff" "Helena"
        character "Warrior/Hundred Blades Sword" "Sword Warrior" "Hundred Blades on balled foes." \
            "Sword Warrior" "Vampiric Sword" "Zealous Axe" "Pulling Flatbow" "Ivor"
        character "Assassin/Dagger Chain Assassin" "Dagger Assassin" "Shadow Prison in, chain, Dark Escape out." \
            "Dagger Assassin" "Cruel Daggers" "Vampiric Sword" "Pulling Flatbow" "Juno"
        character "Dervish/Scythe Dervish" "Scythe Dervish" "Vow of Strength and sweeps." \
            "Scythe Dervish" "Ebon Scythe" "Zealous Axe" "Cruel Daggers" "Kestrel"
        character "Paragon/Shouting Paragon" "Shouting Paragon" "Shouts for the whole party." \
            "Shouting Paragon" "Pulling Flatbow" "Vampiric Sword" "Zealous Axe" "Lysander"
    }
    team full_twelve.tesl
    full_twelve
    write_team "$fixtures/tesl"
    team full_twelve.myt
    full_twelve
    write_team "$fixtures/myt"
    team full_twelve.gtb
    full_twelve
    team_characters=("${team_characters[@]:0:16}") # the first eight
    write_team "$fixtures/gtb"
fi

# Every file decodes again.
while IFS= read -r -d '' file; do
    "$cli" decode "$file" >/dev/null 2>&1 || fail "$file does not decode"
done < <(
    find "$out" -type f -print0
    [ -z "$fixtures" ] || find "$fixtures" -type f -name 'full_twelve.*' -print0
)
echo "make_sample_templates: wrote $(find "$out" -type f | wc -l) files into $out"
[ -z "$fixtures" ] || echo "make_sample_templates: wrote the full_twelve team fixtures into $fixtures"

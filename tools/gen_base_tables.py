#!/usr/bin/env python3
"""Generate the base tables and the skill lookup tables of the csv data library.

    data/csv/CSV/6.csv   attributes (ids -9 to 44: title tracks, "no attribute",
                         the profession attributes)
    data/csv/CSV/5.csv   replacement texts that the equipment engine builds its
                         item names and stats texts from
    data/csv/CSV/8.csv   skill types (ids 0 to 34, English and German names)
    data/csv/CSV/9.csv   campaigns (ids 0 to 4)
    data/csv/CSV/7.csv   large-icon names of skills (none known: header only)
    data/csv/CSV/12.csv  credits of the large pictures (none known: header only)
    data/csv/CSV/10.csv  Team Builder skill names by skill id
    data/csv/CSV/11.csv  skill ids by Team Builder name, sorted for a binary search
    data/csv/CSV/22.csv  overlay picture of each skill type
    data/csv/CSV/23.csv  overlay pictures of single skills (none: header only)
    data/csv/CSV/13.csv  to 21.csv: skill lists that decide the primary-attribute
                         sentences of skill descriptions and the creature lines

Run by hand from anywhere; the output is committed:

    python3 tools/gen_base_tables.py [--skilldata DIR] [--constants PATH] [--out DIR]
    python3 tools/gen_base_tables.py --check      # only check the committed files

The facts (attribute, skill type and campaign ids and names, skill ids and
English skill names) come from the public gw-skilldata set,
../shared/data/gw-skilldata beside the repository by default (constants.json,
skilldata.json, skilldesc-en.json). Short names, title track names, campaign
tags, the overlay picture numbers and the replacement texts are written here.

File format, as the engine reads these resources:
  * Windows-1252 text, CR LF between lines, fields separated by ";".
  * Line 1 is a header naming the columns; the engine skips it.
  * The LAST line is ignored by the engine: every file ends with the line
    "END". That line has NO line break after it. The engine splits the text
    into lines and drops the first and the last one; without a trailing CR LF
    every way of splitting (split at CR LF, a line reader, a splitter that
    drops a trailing empty piece) yields the same list, ending in "END", so
    every record between header and "END" is seen. With a trailing CR LF a
    plain split would yield an extra empty last line, "END" would then be read
    as a record (attribute id 0 overwritten, one replacement too many).
  * Each record line gets ";" appended and is split at ";", so no value may
    hold ";" or a line break.

Profession keys: the ProfessionKey column holds the profession id in decimal
("0" for no profession, "1" Warrior ... "10" Dervish). The profession table
(resource 4) uses the same decimal ids as its key column, which is also what
item and upgrade rows carry as their profession codes. The eight title tracks
belong to profession "0". Attribute -1 ("No Attribute") carries the key "-",
which names no profession: the skill databases need -1 to be a used slot, but
it must not show up among the attribute tabs of profession 0, where the skill
editor already has a fixed "No Attribute" tab.

Replacement texts: the upper-case words are placeholders that the equipment
engine replaces (first occurrence). The "|"-separated phrase lists are matched
at the start of item stats lines ("Health +30", "Energy +15",
"Health regeneration -1", "Energy regeneration -1", "Health +50 (non-stacking)"),
so the item and upgrade tables must write their stats with exactly these
words. See data/csv/README.md.

Team Builder names (10.csv, 11.csv): the English skill name as the game shows
it. The data set tells the two allegiance versions of a Factions skill apart by
" (Luxon)" and " (Kurzick)"; the game names both alike, so Team Builder has one
name for the pair: both ids are written under the plain name in 10.csv, and
11.csv gives the plain name the Kurzick id (a Team Builder file turns Luxon
skills into Kurzick skills). Team Builder files of version 1.0 name a skill by
its lower-case letters a to z only ("healingsignet"); 11.csv holds that form of
every name too. 11.csv is sorted by character code, whole lines compared, which
keeps the order of any prefix of the lines: the reader compares the first
characters of a line with "name;" in a binary search. Both lists hold every
skill a player can use (no PvP variants, no "No Skill" record 0), also those
that the classic skill databases leave out, so that a file naming one keeps
its id.

Description lists (13.csv to 21.csv), from the skill types of constants.json
and from skilldata.json with the English descriptions (only ids and short
fragments are written, never a description):
  * 13 attack types: the types whose English name ends in "attack".
  * 14 types whose energy cost Expertise lowers: the attack types and the
    ritual types (binding, nature, Ebon Vanguard). Ranger skills and touch
    skills are recognised by profession and by 15.
  * 15 touch skills: a description that touches its target ("touched foe",
    "Touch target", ...; "touch skills" naming other skills does not count).
  * 16 Monk spells and Divine Favor: S when the spell only targets yourself
    (no "target" in the description), H when it targets an ally and heals it
    (the favour comes on top of its own healing), Z when it targets an ally
    without healing it. Spells aimed at foes get no line.
  * 17 S for the signet type, Z for every spell type (name with "Spell" or
    "Enchantment").
  * 18 fragments that introduce the level of a created creature, 19 fragments
    naming armored creatures (minions, golems, horrors), 20 fragments naming
    spirits; each fragment must occur in a player skill's English description.
  * 21 the shout and chant types.

Overlay pictures (22.csv): the picture ids are fixed; design.dll holds the
pictures under these ids. Skill types 0 (not a skill), 1 (skill) and 22
(spell) have no overlay.
"""

import argparse
import json
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_SKILLDATA = REPO.parent / "shared" / "data" / "gw-skilldata"
DEFAULT_OUT = REPO / "data" / "csv" / "CSV"

ENCODING = "cp1252"
EOL = "\r\n"
LAST_LINE = "END"

ATTRIBUTE_HEADER = ["ID", "WikiName", "Name", "ShortName", "ProfessionKey", "IsPrimary", "Remark"]
REPLACEMENT_HEADER = ["Key", "Text"]
SKILL_TYPE_HEADER = ["ID", "Name", "Name2"]
CAMPAIGN_HEADER = ["ID", "Tag", "Name", "Extra"]
LARGE_ICON_HEADER = ["ID", "JapanIconName"]
LARGE_ICON_CREDITS_HEADER = ["JapanIconName", "Source", "Info"]
NAMES_BY_ID_HEADER = ["ID", "TeamBuilderName"]
IDS_BY_NAME_HEADER = ["TeamBuilderName", "ID"]
TYPE_OVERLAY_HEADER = ["SkillType", "Overlay"]
SKILL_OVERLAY_HEADER = ["SkillID", "Overlay"]

ID_LIST_HEADER = ["ID"]
LETTER_LIST_HEADER = ["ID", "Kind"]
FRAGMENT_HEADER = ["Fragment"]
# Parts of descriptions that come before a created creature's level.
CREATURE_FRAGMENTS = ["Create a level", "create a level", "animate a level", "animate two level",
                      "Summon a level", "replaced by a level", "Intervention, a level"]
ARMORED_FRAGMENTS = ["horror", "Horror", "bone fiend", "bone minion", "masterless bone", "Flesh Golem"]
SPIRIT_FRAGMENTS = ["spirit", "Spirit"]
SPELL_TYPE_WORDS = ("Spell", "Enchantment")

SKILL_TYPE_SLOTS = 41         # the skill type table has slots 0 to 40
SKILL_ID_MAX = 4096           # the skill table has slots 0 to 4,096
CAMPAIGN_COUNT = 5
MAX_OVERLAYS = 40             # each overlay map holds at most 40 pairs
LARGE_ICON_MIN_LENGTH = 6     # a large-icon name counts when longer than 5 characters

# Short tags of the campaigns, by id; the names and continents come from the data set.
CAMPAIGN_TAGS = ["Core", "Prophecies", "Factions", "Nightfall", "EotN"]

# Overlay picture (design.dll PNG id) of each skill type. Fixed: the pictures
# are drawn into design.dll under these ids.
OVERLAY_BY_TYPE = {}
OVERLAY_BY_TYPE.update({skill_type: 20 for skill_type in list(range(2, 13)) + [31]})  # attacks
OVERLAY_BY_TYPE.update({
    13: 21,  # chant
    14: 22,  # echo
    24: 23,  # hex spell
    23: 24,  # enchantment spell
    15: 25,  # form
    16: 26,  # glyph
    17: 27,  # preparation
    18: 28, 19: 28, 32: 28,  # binding, nature and Ebon Vanguard rituals
    20: 29,  # shout
    21: 30,  # signet
    25: 31,  # item spell
    26: 32,  # ward spell
    27: 33,  # weapon spell
    28: 34,  # well spell
    29: 35,  # stance
    30: 36,  # trap
    33: 37,  # flash enchantment
    34: 38,  # double enchantment
})
TYPES_WITHOUT_OVERLAY = {0, 1, 22}
OVERLAY_IDS = range(20, 39)

# Single skills whose picture differs from their type's overlay: none.
OVERLAY_BY_SKILL = {}

ALLEGIANCE_SUFFIXES = (" (Luxon)", " (Kurzick)")
KURZICK_SUFFIX = " (Kurzick)"

ID_MIN, ID_MAX = -10, 50
MAX_REPLACEMENTS = 21
NO_PROFESSION_KEY = "0"
NO_ATTRIBUTE_KEY = "-"

# Short forms that players use, for labels that would be too wide otherwise.
SHORT_NAMES = {
    "Fast Casting": "Fast Cast.",
    "Illusion Magic": "Illusion",
    "Domination Magic": "Domination",
    "Inspiration Magic": "Inspiration",
    "Blood Magic": "Blood",
    "Death Magic": "Death",
    "Soul Reaping": "Soul Reap.",
    "Curses": "Curses",
    "Air Magic": "Air",
    "Earth Magic": "Earth",
    "Fire Magic": "Fire",
    "Water Magic": "Water",
    "Energy Storage": "En. Storage",
    "Healing Prayers": "Healing",
    "Smiting Prayers": "Smiting",
    "Protection Prayers": "Protection",
    "Divine Favor": "Div. Favor",
    "Strength": "Strength",
    "Axe Mastery": "Axe",
    "Hammer Mastery": "Hammer",
    "Swordsmanship": "Swords",
    "Tactics": "Tactics",
    "Beast Mastery": "Beast",
    "Expertise": "Expertise",
    "Wilderness Survival": "Wilderness",
    "Marksmanship": "Marksman.",
    "Dagger Mastery": "Dagger",
    "Deadly Arts": "Deadly",
    "Shadow Arts": "Shadow",
    "Communing": "Communing",
    "Restoration Magic": "Restoration",
    "Channeling Magic": "Channeling",
    "Critical Strikes": "Crit. Strikes",
    "Spawning Power": "Spawning",
    "Spear Mastery": "Spear",
    "Command": "Command",
    "Motivation": "Motivation",
    "Leadership": "Leadership",
    "Scythe Mastery": "Scythe",
    "Wind Prayers": "Wind",
    "Earth Prayers": "Earth Pr.",
    "Mysticism": "Mysticism",
}

# Title tracks: the data set numbers them 102..109 (101 is "no attribute");
# the program uses -2..-9. The word is checked against the data set's name,
# the display name is the one skill descriptions use.
TITLE_TRACKS = [
    # (id, word in the data set's English name, display name, short name)
    (-2, "Sunspear", "Sunspear rank", "Sunspear"),
    (-3, "Lightbringer", "Lightbringer rank", "Lightbr."),
    (-4, "Luxon", "Luxon rank", "Luxon"),
    (-5, "Kurzick", "Kurzick rank", "Kurzick"),
    (-6, "Asura", "Asura rank", "Asura"),
    (-7, "Deldrimor", "Deldrimor rank", "Deldrimor"),
    (-8, "Ebon Vanguard", "Ebon Vanguard rank", "Ebon Vang."),
    (-9, "Norn", "Norn rank", "Norn"),
]
DATASET_NONE_ID = 101  # data set id of "No Attribute"; 100 + k stands for -k

# Replacement texts of the equipment engine, in file order, with the
# placeholders each one must keep.
REPLACEMENTS = [
    # Item name with a prefix or insignia: "Insightful Holy Staff". The upgrade's
    # name part "ENTFERNEN" removes itself and the blank after it.
    ("Praefix", "AUFRUESTUNG GEGENSTAND", ["AUFRUESTUNG", "GEGENSTAND"]),
    # Item name with a suffix or rune; the name part brings its own "of":
    # "Holy Staff" + "of Enchanting".
    ("Suffix", "GEGENSTAND AUFRUESTUNG", ["GEGENSTAND", "AUFRUESTUNG"]),
    # Requirement line of a weapon or off-hand item. The base value kind brings
    # its own punctuation: "Slashing Dmg:" + "15-22", "Armor:" + "16",
    # "Energy" + "+12" (so a focus line counts as energy).
    ("Erfordert", "GRUNDWERTART GRUNDWERT (Requires 9 ATTRIBUT)",
     ["GRUNDWERTART", "GRUNDWERT", "ATTRIBUT"]),
    # Layout of an armour piece's stats, one placeholder per line.
    ("Ruestungsteil", "RUESTUNG|KLASSE|ENERGIE|KOPFTEIL|BEFAEHIGUNG|RUNE|RUECKGEWINNUNG",
     ["RUESTUNG", "KLASSE", "ENERGIE", "KOPFTEIL", "BEFAEHIGUNG", "RUNE", "RUECKGEWINNUNG"]),
    ("Ruestung", "Armor: RUESTUNG", ["RUESTUNG"]),
    # Bonus line of a headpiece. The number comes first so that the line is
    # never part of a rune's line ("Healing Prayers +1 (non-stacking)").
    ("Kopfteil", "+1 KOPFTEIL", ["KOPFTEIL"]),
    # A profession's armour text that begins with this goes to the ENERGIE
    # line, any other one to the RUECKGEWINNUNG line.
    ("AndereStelle", "Energy +", []),
    # Phrases that start the stats lines counted for health and energy.
    ("Lebenspunkte", "Health", []),
    ("Energie", "Energy", []),
    ("LebenspunkteR", "Health regeneration", []),
    ("EnergieR", "Energy regeneration", []),
    # Marks a bonus that does not add up with others of its kind.
    ("NichtStapelbar", "(non-stacking)", []),
]

EQUIPMENT_KEYS = [
    "Praefix", "Suffix", "Erfordert", "Ruestungsteil", "Ruestung", "Kopfteil",
    "AndereStelle", "Lebenspunkte", "Energie", "LebenspunkteR", "EnergieR",
    "NichtStapelbar",
]


def fail(message):
    raise SystemExit("gen_base_tables: " + message)


def attribute_rows(constants):
    attributes = constants.get("attributes")
    professions = constants.get("professions")
    if not isinstance(attributes, dict) or not isinstance(professions, list):
        fail("constants.json has no 'attributes' object or no 'professions' list")
    if len(professions) != 11:
        fail("expected 11 professions (0 none, 1 to 10), found %d" % len(professions))

    rows = []
    titles_seen = set()
    for key, record in sorted(attributes.items(), key=lambda item: int(item[0])):
        data_id = int(key)
        name = record["name"]["en"].strip()
        if 0 <= data_id <= ID_MAX:
            profession = int(record["prof"])
            if not 1 <= profession <= 10:
                fail("attribute %d has profession %d" % (data_id, profession))
            if name not in SHORT_NAMES:
                fail("no short name for attribute %d %r" % (data_id, name))
            rows.append([str(data_id), name, name, SHORT_NAMES[name], str(profession),
                         "1" if record["pri"] else "0", name])
        elif data_id == DATASET_NONE_ID:
            rows.append(["-1", name, name, "No Attr.", NO_ATTRIBUTE_KEY, "0", name])
        elif DATASET_NONE_ID < data_id <= DATASET_NONE_ID + 8:
            program_id = 100 - data_id
            track = next(t for t in TITLE_TRACKS if t[0] == program_id)
            if track[1] not in name:
                fail("data set attribute %d %r is not the %s track" % (data_id, name, track[1]))
            titles_seen.add(program_id)
            rows.append([str(program_id), track[2], track[2], track[3], NO_PROFESSION_KEY, "0",
                         track[2]])
        else:
            fail("attribute id %d is outside the ids this program knows" % data_id)

    for track in TITLE_TRACKS:
        if track[0] not in titles_seen:
            # The data set lacks a track: it still belongs in the table.
            rows.append([str(track[0]), track[2], track[2], track[3], NO_PROFESSION_KEY, "0",
                         track[2]])
    if not any(row[0] == "-1" for row in rows):
        rows.append(["-1", "No Attribute", "No Attribute", "No Attr.", NO_ATTRIBUTE_KEY, "0",
                     "No Attribute"])

    # Profession attributes first, in id order, then -1, -2 ... -9.
    rows.sort(key=lambda row: (int(row[0]) < 0, abs(int(row[0]))))
    return rows


def replacement_rows():
    return [[key, text] for key, text, _ in REPLACEMENTS]


def kind_capitalised(name):
    """The last word capitalised, as the other type names write it: "Binding Ritual"."""
    words = name.split(" ")
    words[-1] = words[-1][:1].upper() + words[-1][1:]
    return " ".join(words)


def skill_type_rows(constants):
    types = constants.get("skilltypes")
    if not isinstance(types, list) or not 0 < len(types) <= SKILL_TYPE_SLOTS:
        fail("constants.json has no 'skilltypes' list of 1 to %d entries" % SKILL_TYPE_SLOTS)
    rows = []
    for type_id, record in enumerate(types):
        english = kind_capitalised(record["name"]["en"].strip())
        german = record["name"]["de"].strip()
        if not english or not german:
            fail("skill type %d has no name" % type_id)
        rows.append([str(type_id), english, german])
    return rows


def campaign_rows(constants):
    campaigns = constants.get("campaigns")
    if not isinstance(campaigns, list) or len(campaigns) != CAMPAIGN_COUNT:
        fail("constants.json has no 'campaigns' list of %d entries" % CAMPAIGN_COUNT)
    rows = []
    for campaign_id, record in enumerate(campaigns):
        name = record["name"]["en"].strip()
        continent = record["continent"]["en"].strip()
        if not name or not continent:
            fail("campaign %d has no name or continent" % campaign_id)
        rows.append([str(campaign_id), CAMPAIGN_TAGS[campaign_id], name, continent])
    return rows


def load_json(path, key):
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail("cannot read %s: %s" % (path, error))
    if not isinstance(data, dict) or not isinstance(data.get(key), dict):
        fail("%s has no %r object" % (path, key))
    return data[key]


def player_skill_names(skilldata_dir):
    """(id, English name) of every skill a player can use, by id: no PvP
    variants (they share the id of their skill in templates), not record 0."""
    skills = load_json(skilldata_dir / "skilldata.json", "skilldata")
    texts = load_json(skilldata_dir / "skilldesc-en.json", "skilldesc")
    result = []
    for key, record in skills.items():
        skill_id = int(key)
        if record.get("is_pvp") or record.get("type") == 0:
            continue
        if not 1 <= skill_id <= SKILL_ID_MAX:
            fail("skill id %d is outside 1 to %d" % (skill_id, SKILL_ID_MAX))
        name = texts.get(key, {}).get("name", "").strip()
        if not name:
            fail("skill %d has no English name" % skill_id)
        result.append((skill_id, name))
    result.sort()
    return result


def team_builder_name(name):
    for suffix in ALLEGIANCE_SUFFIXES:
        if name.endswith(suffix):
            return name[:-len(suffix)]
    return name


def old_team_builder_name(name):
    """The form of version 1.0 files: the lower-case letters a to z of the name."""
    return "".join(c for c in name.lower() if "a" <= c <= "z")


def names_by_id_rows(skills):
    return [[str(skill_id), team_builder_name(name)] for skill_id, name in skills]


def ids_by_name_rows(skills):
    ids = {}

    def add(key, skill_id, name):
        if not key:
            fail("skill %d %r has no Team Builder name" % (skill_id, name))
        if key in ids and ids[key] != skill_id:
            fail("Team Builder name %r stands for skills %d and %d" % (key, ids[key], skill_id))
        ids[key] = skill_id

    # The plain name of an allegiance pair stands for the Kurzick skill.
    allegiance = {team_builder_name(name): skill_id for skill_id, name in skills
                  if name.endswith(KURZICK_SUFFIX)}
    for skill_id, name in skills:
        plain = team_builder_name(name)
        target = allegiance.get(plain, skill_id) if plain != name else skill_id
        add(plain, target, name)
        add(old_team_builder_name(plain), target, name)
    lines = sorted("%s;%d" % (key, skill_id) for key, skill_id in ids.items())
    return [line.split(";") for line in lines]


def type_overlay_rows():
    return [[str(skill_type), str(OVERLAY_BY_TYPE[skill_type])] for skill_type in sorted(OVERLAY_BY_TYPE)]


def skill_overlay_rows():
    return [[str(skill_id), str(OVERLAY_BY_SKILL[skill_id])] for skill_id in sorted(OVERLAY_BY_SKILL)]


def large_icon_rows():
    # No large skill pictures are known: no skill gets a name.
    return []


def large_icon_credit_rows():
    # Where each large picture comes from; none are known (see large_icon_rows).
    return []


def render(header, rows):
    lines = [";".join(header)] + [";".join(row) for row in rows] + [LAST_LINE]
    return EOL.join(lines).encode(ENCODING)


def read_records(path):
    """The records of a table resource, split exactly as the engine does."""
    data = path.read_bytes()
    text = data.decode(ENCODING)
    lines = text.splitlines()
    if len(lines) < 2:
        fail("%s: fewer than two lines" % path)
    return lines[0], [(line + ";").split(";") for line in lines[1:-1]], data


def check_file_shape(path, header, data, last_line_expected=LAST_LINE):
    text = data.decode(ENCODING)
    if "\r\n" not in text or "\n" in text.replace("\r\n", "") or "\r" in text.replace("\r\n", ""):
        fail("%s: lines must end with CR LF only" % path)
    if text.endswith("\r\n") or text.endswith("\n"):
        fail("%s: the last line must not be followed by a line break" % path)
    lines = text.split("\r\n")
    if lines[-1] != last_line_expected:
        fail("%s: last line is %r, expected %r" % (path, lines[-1], last_line_expected))
    if lines[0] != header:
        fail("%s: header is %r" % (path, lines[0]))
    # A plain split and a line reader must agree on the lines.
    if lines != text.splitlines():
        fail("%s: line splitting is ambiguous" % path)


def check_attributes(path):
    header, records, data = read_records(path)
    check_file_shape(path, ";".join(ATTRIBUTE_HEADER), data)
    ids = []
    by_id = {}
    for fields in records:
        # One field more than the columns: the empty one after the appended ";".
        if len(fields) != len(ATTRIBUTE_HEADER) + 1 or fields[-1] != "":
            fail("%s: record %r does not have %d fields" % (path, fields, len(ATTRIBUTE_HEADER)))
        values = fields[:-1]
        if any(value != value.strip() or value == "" for value in values):
            fail("%s: empty or padded value in %r" % (path, values))
        attribute_id = int(values[0])
        if not ID_MIN <= attribute_id <= ID_MAX:
            fail("%s: id %d out of range" % (path, attribute_id))
        if attribute_id in by_id:
            fail("%s: id %d twice" % (path, attribute_id))
        if values[5] not in ("0", "1"):
            fail("%s: IsPrimary of %d is %r" % (path, attribute_id, values[5]))
        ids.append(attribute_id)
        by_id[attribute_id] = values

    titles = [i for i in ids if -9 <= i <= -2]
    if sorted(titles) != list(range(-9, -1)):
        fail("%s: expected the 8 title tracks -2..-9, found %r" % (path, titles))
    for i in titles:
        if by_id[i][4] != NO_PROFESSION_KEY or by_id[i][5] != "0":
            fail("%s: title track %d must belong to profession 0 and not be primary" % (path, i))
    if -1 not in by_id:
        fail("%s: attribute -1 is missing (skill databases use it)" % path)

    # Every profession 1..10 has attributes and exactly one primary attribute.
    for profession in range(1, 11):
        own = [v for i, v in by_id.items() if 0 <= i and v[4] == str(profession)]
        if not 3 <= len(own) <= 5:
            fail("%s: profession %d has %d attributes" % (path, profession, len(own)))
        if sum(v[5] == "1" for v in own) != 1:
            fail("%s: profession %d needs exactly one primary attribute" % (path, profession))
    if any(0 <= i and not v[4].isdigit() for i, v in by_id.items()):
        fail("%s: a profession attribute has a non-numeric profession key" % path)

    # Names are shortened by replacing each Name in id order: no Name may be
    # part of another Name, and no ShortName may contain any Name.
    names = [by_id[i][2] for i in sorted(by_id)]
    for i in sorted(by_id):
        name, short = by_id[i][2], by_id[i][3]
        for other in names:
            if other != name and other in name:
                fail("%s: name %r contains name %r" % (path, name, other))
            if other in short and other != name:
                fail("%s: short name %r contains name %r" % (path, short, other))
        if len(short) > len(name):
            fail("%s: short name %r is longer than %r" % (path, short, name))
    return by_id


def check_replacements(path, attributes):
    header, records, data = read_records(path)
    check_file_shape(path, ";".join(REPLACEMENT_HEADER), data)
    if not 0 < len(records) <= MAX_REPLACEMENTS:
        fail("%s: %d records (1 to %d allowed)" % (path, len(records), MAX_REPLACEMENTS))
    texts = {}
    for fields in records:
        if len(fields) != 3 or fields[2] != "":
            fail("%s: record %r does not have 2 fields" % (path, fields))
        key, text = fields[0], fields[1]
        if key in texts:
            fail("%s: key %r twice" % (path, key))
        if text == "":
            fail("%s: key %r has no text" % (path, key))
        texts[key] = text
    missing = [key for key in EQUIPMENT_KEYS if key not in texts]
    if missing:
        fail("%s: keys missing: %s" % (path, ", ".join(missing)))
    for key, _, placeholders in REPLACEMENTS:
        for placeholder in placeholders:
            if placeholder not in texts[key]:
                fail("%s: %s lacks the placeholder %s" % (path, key, placeholder))

    # A headpiece line must never be found inside a rune line of the same
    # attribute, or a rune would also count as the headpiece bonus.
    stacking = texts["NichtStapelbar"]
    for values in attributes.values():
        if int(values[0]) < 0:
            continue
        head = texts["Kopfteil"].replace("KOPFTEIL", values[6], 1)
        for bonus in (1, 2, 3):
            rune = "%s +%d %s" % (values[6], bonus, stacking)
            if head in rune:
                fail("%s: headpiece text %r is part of the rune text %r" % (path, head, rune))
    for key in ("Lebenspunkte", "Energie", "LebenspunkteR", "EnergieR"):
        if any(phrase == "" or phrase != phrase.strip() for phrase in texts[key].split("|")):
            fail("%s: %s has an empty or padded phrase" % (path, key))
    return texts


def check_records(path, header, field_count):
    """Records of a table with the right shape, each as its list of values."""
    _, records, data = read_records(path)
    check_file_shape(path, ";".join(header), data)
    result = []
    for fields in records:
        if len(fields) != field_count + 1 or fields[-1] != "":
            fail("%s: record %r does not have %d fields" % (path, fields, field_count))
        result.append(fields[:-1])
    return result


def decimal(path, text, low, high):
    if not text.isdigit() or str(int(text)) != text or not low <= int(text) <= high:
        fail("%s: %r is not a number from %d to %d" % (path, text, low, high))
    return int(text)


def check_skill_types(path):
    names = {}
    for type_id, name, name2 in check_records(path, SKILL_TYPE_HEADER, 3):
        type_id = decimal(path, type_id, 0, SKILL_TYPE_SLOTS - 1)
        if type_id in names:
            fail("%s: type %d twice" % (path, type_id))
        if not name or not name2:
            fail("%s: type %d has an empty name" % (path, type_id))
        names[type_id] = name
    # Every type the data set and the overlay map know: 0 to 34.
    if sorted(names) != list(range(0, 35)):
        fail("%s: expected the skill types 0 to 34, found %r" % (path, sorted(names)))
    return names


def check_campaigns(path):
    records = check_records(path, CAMPAIGN_HEADER, 4)
    ids = [decimal(path, values[0], 0, CAMPAIGN_COUNT - 1) for values in records]
    if ids != list(range(CAMPAIGN_COUNT)):
        fail("%s: expected the campaigns 0 to 4 in order, found %r" % (path, ids))
    if any(value == "" for values in records for value in values):
        fail("%s: a campaign has an empty value" % path)
    return len(ids)


def check_large_icons(path):
    seen = set()
    for skill_id, name in check_records(path, LARGE_ICON_HEADER, 2):
        skill_id = decimal(path, skill_id, 1, SKILL_ID_MAX)
        if skill_id in seen:
            fail("%s: skill %d twice" % (path, skill_id))
        if len(name) < LARGE_ICON_MIN_LENGTH:
            fail("%s: name %r of skill %d is too short to count" % (path, name, skill_id))
        seen.add(skill_id)
    return len(seen)


def check_large_icon_credits(path):
    seen = set()
    for name, _source, _info in check_records(path, LARGE_ICON_CREDITS_HEADER, 3):
        if len(name) < LARGE_ICON_MIN_LENGTH:
            fail("%s: credits of %r, a name too short to count" % (path, name))
        if name in seen:
            fail("%s: credits of %r twice" % (path, name))
        seen.add(name)
    return len(seen)


def check_overlays(path, header, key_max, known_keys=None, fixed=None):
    records = check_records(path, header, 2)
    if len(records) > MAX_OVERLAYS:
        fail("%s: %d rows, at most %d fit the overlay map" % (path, len(records), MAX_OVERLAYS))
    pairs = {}
    for key, picture in records:
        key = decimal(path, key, 0, key_max)
        picture = decimal(path, picture, OVERLAY_IDS.start, OVERLAY_IDS.stop - 1)
        if key in pairs:
            fail("%s: %d twice" % (path, key))
        if known_keys is not None and key not in known_keys:
            fail("%s: %d is no skill type of 8.csv" % (path, key))
        pairs[key] = picture
    if fixed is not None and pairs != fixed:
        fail("%s: the overlay pictures differ from the fixed ids %r" % (path, fixed))
    return len(pairs)


def team_builder_lookup(lines, name):
    """Skill id of a Team Builder name as the team file reader finds it in the
    lines of 11.csv (header, records, last line): 0 when not found."""
    key = name + ";"
    first, last = 1, len(lines) - 2
    if last < first:
        return 0

    def rest(line):
        value = line[len(key):]
        return int(value) if value.isdigit() else 0

    if lines[first].startswith(key):
        return rest(lines[first])
    if lines[last].startswith(key):
        return rest(lines[last])
    if key > lines[last]:
        return 0
    low, high = first, last
    while high - low > 1:
        middle = (low + high) // 2
        prefix = lines[middle][:len(key)]
        if prefix > key:
            high = middle
        elif prefix < key:
            low = middle
        else:
            return rest(lines[middle])
    return 0


def check_team_builder_names(by_id_path, by_name_path):
    names = {}
    previous = 0
    for skill_id, name in check_records(by_id_path, NAMES_BY_ID_HEADER, 2):
        skill_id = decimal(by_id_path, skill_id, 1, SKILL_ID_MAX)
        if skill_id <= previous:
            fail("%s: ids must ascend, %d follows %d" % (by_id_path, skill_id, previous))
        if not name or name != name.strip():
            fail("%s: empty or padded name of skill %d" % (by_id_path, skill_id))
        previous = skill_id
        names[skill_id] = name

    records = check_records(by_name_path, IDS_BY_NAME_HEADER, 2)
    lines = by_name_path.read_bytes().decode(ENCODING).split(EOL)
    if lines[1:-1] != sorted(lines[1:-1]):
        fail("%s: records are not in character-code order" % by_name_path)
    ids = {}
    for name, skill_id in records:
        skill_id = decimal(by_name_path, skill_id, 1, SKILL_ID_MAX)
        if skill_id not in names:
            fail("%s: %r names skill %d, which 10.csv lacks" % (by_name_path, name, skill_id))
        if name in ids:
            fail("%s: %r twice" % (by_name_path, name))
        ids[name] = skill_id

    # Every name of 10.csv, and its version 1.0 form, leads back to a skill of
    # that name (the Kurzick one of an allegiance pair) through the lookup.
    for skill_id, name in names.items():
        for key in (name, old_team_builder_name(name)):
            found = team_builder_lookup(lines, key)
            if found == 0 or names.get(found) != name:
                fail("%s: %r of skill %d is found as %d" % (by_name_path, key, skill_id, found))
    for name, skill_id in ids.items():
        if team_builder_lookup(lines, name) != skill_id:
            fail("%s: the lookup misses %r" % (by_name_path, name))
    for missing in ("", "Aaaa", "Healing Signe", "zzzz"):
        if missing not in ids and team_builder_lookup(lines, missing) != 0:
            fail("%s: the lookup finds %r, which is no name" % (by_name_path, missing))
    return len(names), len(ids)


def english_type_names(constants):
    types = constants.get("skilltypes")
    if not isinstance(types, list) or not 1 <= len(types) <= SKILL_TYPE_SLOTS:
        fail("constants.json has no 'skilltypes' list of 1 to %d entries" % SKILL_TYPE_SLOTS)
    return {type_id: entry["name"]["en"] for type_id, entry in enumerate(types)}


def attack_types(names):
    return sorted(t for t, name in names.items() if name.lower().endswith("attack"))


def ritual_types(names):
    return sorted(t for t, name in names.items() if "ritual" in name.lower())


def type_rows(type_ids):
    return [[str(t)] for t in sorted(type_ids)]


def spell_types(names):
    return sorted(t for t, name in names.items() if any(word in name for word in SPELL_TYPE_WORDS))


def signet_types(names):
    return sorted(t for t, name in names.items() if name == "Signet")


def shout_types(names):
    return sorted(t for t, name in names.items() if name in ("Shout", "Chant"))


def player_descriptions(skilldata_dir):
    """(id, record, English description) of every skill a player can use."""
    skills = load_json(skilldata_dir / "skilldata.json", "skilldata")
    texts = load_json(skilldata_dir / "skilldesc-en.json", "skilldesc")
    result = []
    for key, record in skills.items():
        if record.get("is_pvp") or record.get("type") == 0:
            continue
        result.append((int(key), record, texts.get(key, {}).get("description", "")))
    result.sort(key=lambda entry: entry[0])
    return result


TOUCH = re.compile(r"\b[Tt]ouch(ed)?\b(?! skills)")
ALLY_TARGET = re.compile(r"\b([Tt]arget|[Tt]ouched) (touched |other |non-spirit )?"
                         r"(ally|allied|allies|party member|other|target)\b")
ANY_TARGET = re.compile(r"\b([Tt]arget|[Tt]ouched)")
HEALS = re.compile(r"\b[Hh]eal(s|ed)?\b|\bgains? [\d.]+ Health")


def touch_rows(descriptions):
    return [[str(i)] for i, _, text in descriptions if TOUCH.search(text)]


def divine_favor_rows(descriptions, names):
    spells = set(spell_types(names))
    rows = []
    for skill_id, record, text in descriptions:
        if record.get("profession") != 3 or record.get("type") not in spells:
            continue
        if ALLY_TARGET.search(text):
            rows.append([str(skill_id), "H" if HEALS.search(text) else "Z"])
        elif not ANY_TARGET.search(text) and HEALS.search(text):
            rows.append([str(skill_id), "S"])
    return rows


def fast_casting_rows(names):
    rows = [[str(t), "S"] for t in signet_types(names)] + [[str(t), "Z"] for t in spell_types(names)]
    return sorted(rows, key=lambda row: int(row[0]))


def fragment_rows(fragments, descriptions):
    for fragment in fragments:
        if not any(fragment in text for _, _, text in descriptions):
            fail("fragment %r occurs in no English skill description" % fragment)
    return [[fragment] for fragment in fragments]


def description_tables(constants, skilldata_dir):
    names = english_type_names(constants)
    descriptions = player_descriptions(skilldata_dir)
    attacks = attack_types(names)
    return {
        "13.csv": (ID_LIST_HEADER, type_rows(attacks)),
        "14.csv": (ID_LIST_HEADER, type_rows(attacks + ritual_types(names))),
        "15.csv": (ID_LIST_HEADER, touch_rows(descriptions)),
        "16.csv": (LETTER_LIST_HEADER, divine_favor_rows(descriptions, names)),
        "17.csv": (LETTER_LIST_HEADER, fast_casting_rows(names)),
        "18.csv": (FRAGMENT_HEADER, fragment_rows(CREATURE_FRAGMENTS, descriptions)),
        "19.csv": (FRAGMENT_HEADER, fragment_rows(ARMORED_FRAGMENTS, descriptions)),
        "20.csv": (FRAGMENT_HEADER, fragment_rows(SPIRIT_FRAGMENTS, descriptions)),
        "21.csv": (ID_LIST_HEADER, type_rows(shout_types(names))),
    }


def check_id_list(path, low, high, minimum=1):
    ids = [decimal(path, values[0], low, high) for values in check_records(path, ID_LIST_HEADER, 1)]
    if len(set(ids)) != len(ids):
        fail("%s: an id twice" % path)
    if len(ids) < minimum:
        fail("%s: fewer than %d ids" % (path, minimum))
    return set(ids)


def check_letter_list(path, high, letters):
    seen = {}
    for key, letter in check_records(path, LETTER_LIST_HEADER, 2):
        key = decimal(path, key, 0, high)
        if key in seen:
            fail("%s: %d twice" % (path, key))
        if letter not in letters:
            fail("%s: %d has the letter %r, expected one of %s" % (path, key, letter, letters))
        seen[key] = letter
    if not seen:
        fail("%s: no lines" % path)
    return seen


def check_fragments(path):
    fragments = [values[0] for values in check_records(path, FRAGMENT_HEADER, 1)]
    # The level of a creature is the first number from where a fragment of 18
    # starts, so no fragment may hold a digit.
    if not fragments or any(not f or f != f.strip() or any(c.isdigit() for c in f) for f in fragments):
        fail("%s: empty fragments, blanks around one, or one starting with a digit" % path)
    return fragments


def check_description_lists(out_dir, types):
    attacks = check_id_list(out_dir / "13.csv", 0, SKILL_TYPE_SLOTS - 1)
    expertise = check_id_list(out_dir / "14.csv", 0, SKILL_TYPE_SLOTS - 1)
    if not attacks <= expertise:
        fail("%s: Expertise lowers the cost of every attack type" % (out_dir / "14.csv"))
    touch = check_id_list(out_dir / "15.csv", 1, SKILL_ID_MAX)
    favor = check_letter_list(out_dir / "16.csv", SKILL_ID_MAX, "HSZ")
    casting = check_letter_list(out_dir / "17.csv", SKILL_TYPE_SLOTS - 1, "SZ")
    creatures = check_fragments(out_dir / "18.csv")
    armored = check_fragments(out_dir / "19.csv")
    spirits = check_fragments(out_dir / "20.csv")
    shouts = check_id_list(out_dir / "21.csv", 0, SKILL_TYPE_SLOTS - 1)
    for path, ids in (("13.csv", attacks), ("14.csv", expertise), ("17.csv", casting), ("21.csv", shouts)):
        unknown = sorted(set(ids) - set(types))
        if unknown:
            fail("%s: %r are no skill types of 8.csv" % (out_dir / path, unknown))
    if 27 not in casting or casting.get(21) != "S":
        fail("%s: the weapon spell and signet types must be listed" % (out_dir / "17.csv"))
    print("checked %s: %d attack and %d Expertise types, %d touch skills, %d Divine Favor spells, "
          "%d casting types, %d/%d/%d creature fragments, %d shout types"
          % (out_dir, len(attacks), len(expertise), len(touch), len(favor), len(casting),
             len(creatures), len(armored), len(spirits), len(shouts)))


def check(out_dir):
    attributes = check_attributes(out_dir / "6.csv")
    texts = check_replacements(out_dir / "5.csv", attributes)
    print("checked %s: %d attributes (%d title tracks), %d replacement texts"
          % (out_dir, len(attributes), sum(-9 <= i <= -2 for i in attributes), len(texts)))
    types = check_skill_types(out_dir / "8.csv")
    campaigns = check_campaigns(out_dir / "9.csv")
    large_icons = check_large_icons(out_dir / "7.csv")
    check_large_icon_credits(out_dir / "12.csv")
    type_overlays = check_overlays(out_dir / "22.csv", TYPE_OVERLAY_HEADER, SKILL_TYPE_SLOTS - 1,
                                   known_keys=types, fixed=OVERLAY_BY_TYPE)
    skill_overlays = check_overlays(out_dir / "23.csv", SKILL_OVERLAY_HEADER, SKILL_ID_MAX)
    by_id, by_name = check_team_builder_names(out_dir / "10.csv", out_dir / "11.csv")
    print("checked %s: %d skill types, %d campaigns, %d large-icon names, %d type and %d skill "
          "overlays, %d Team Builder names by id, %d by name"
          % (out_dir, len(types), campaigns, large_icons, type_overlays, skill_overlays, by_id, by_name))
    check_description_lists(out_dir, types)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--skilldata", type=Path, default=DEFAULT_SKILLDATA,
                        help="gw-skilldata folder (default: %(default)s)")
    parser.add_argument("--constants", type=Path, default=None,
                        help="gw-skilldata constants.json (default: the one in --skilldata)")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT,
                        help="folder of the csv library's CSV resources (default: %(default)s)")
    parser.add_argument("--check", action="store_true",
                        help="only check the files in --out, write nothing")
    args = parser.parse_args(argv)

    if not args.check:
        constants_path = args.constants or args.skilldata / "constants.json"
        try:
            constants = json.loads(constants_path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            fail("cannot read %s: %s" % (constants_path, error))
        skills = player_skill_names(args.skilldata)
        tables = {
            "6.csv": (ATTRIBUTE_HEADER, attribute_rows(constants)),
            "5.csv": (REPLACEMENT_HEADER, replacement_rows()),
            "8.csv": (SKILL_TYPE_HEADER, skill_type_rows(constants)),
            "9.csv": (CAMPAIGN_HEADER, campaign_rows(constants)),
            "7.csv": (LARGE_ICON_HEADER, large_icon_rows()),
            "12.csv": (LARGE_ICON_CREDITS_HEADER, large_icon_credit_rows()),
            "10.csv": (NAMES_BY_ID_HEADER, names_by_id_rows(skills)),
            "11.csv": (IDS_BY_NAME_HEADER, ids_by_name_rows(skills)),
            "22.csv": (TYPE_OVERLAY_HEADER, type_overlay_rows()),
            "23.csv": (SKILL_OVERLAY_HEADER, skill_overlay_rows()),
        }
        tables.update(description_tables(constants, args.skilldata))
        for _, rows in tables.values():
            for values in rows:
                for value in values:
                    if ";" in value or "\r" in value or "\n" in value:
                        fail("value %r holds a separator" % value)
                    value.encode(ENCODING)  # raises when Windows-1252 cannot hold it
        args.out.mkdir(parents=True, exist_ok=True)
        for file_name, (header, rows) in tables.items():
            (args.out / file_name).write_bytes(render(header, rows))
    check(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

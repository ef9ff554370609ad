#!/usr/bin/env python3
"""Generate the four item tables of the csv data library.

    data/csv/CSV/1.csv   items        (equipment template item ids 1 to 339)
    data/csv/CSV/2.csv   upgrades     (weapon prefixes, suffixes, inscriptions,
                                       insignia and runes, ids 1 to 389)
    data/csv/CSV/3.csv   weapon kinds (inscriptions accepted, stats layout)
    data/csv/CSV/4.csv   professions  (names, armour ratings, armour texts,
                                       Team Builder names)

Run by hand from anywhere; the output is committed:

    python3 tools/gen_item_tables.py [--equipment DIR] [--out DIR]
    python3 tools/gen_item_tables.py --check      # only check the committed files

The facts (ids, names, slots, professions, attributes, damage types, base
values, upgrade kinds and effects) come from the public equipment notes in
../shared/data/gw-equipment beside the repository (items.tsv, upgrades.tsv,
format.md). The profession names come from ../shared/data/gw-skilldata
(constants.json). Type codes, kind names, layouts and the text conventions are
written here.

The file format is that of tools/gen_base_tables.py (Windows-1252, CR LF,
header line, last line "END" without a line break after it, ";"-separated,
no quoting). The replacement texts of 5.csv decide how stats lines must read;
this tool writes the item and upgrade rows to match them:

  * Counted lines start with a phrase, a blank and a signed number:
    "Health +30", "Energy +5", "Health regeneration -1",
    "Energy regeneration -1". Anything else that starts with one of the words
    ("Energy gain on hit +1") is not followed by a sign, so it is not counted.
  * A non-stacking bonus ends in " (non-stacking)"; an attribute rune reads
    "<Remark> +<n> (non-stacking)"; a headgear line reads "+1 <Remark>" and no
    upgrade line may contain such a text.
  * A weapon's requirement line is "Erfordert" = "GRUNDWERTART GRUNDWERT
    (Requires 9 ATTRIBUT)": the base value kind brings its punctuation
    ("Slashing Dmg:", "Armor:", "Energy"), so a focus reads
    "Energy +12 (Requires 9 ...)" and counts for energy.
  * A suffix or rune name part brings its "of" ("of Superior Vigor"); the
    prefix and insignia parts are single words put in front of the item name.
  * Elemental weapon prefixes change the damage type: their stats are
    "SCHADEN_" + the new base value kind ("SCHADEN_Cold Dmg:").
  * Insignia whose effect differs by piece are written
    "TEILSPEZIFISCH_" + summary + "|||" + chest + "||" + legs + "||" + others.
"""

import argparse
import json
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_EQUIPMENT = REPO.parent / "shared" / "data" / "gw-equipment"
DEFAULT_CONSTANTS = REPO.parent / "shared" / "data" / "gw-skilldata" / "constants.json"
DEFAULT_OUT = REPO / "data" / "csv" / "CSV"

ENCODING = "cp1252"
EOL = "\r\n"
LAST_LINE = "END"

ITEM_HEADER = ["ID", "TypeCode", "ProfessionCode", "KindName", "Category", "Name",
               "BaseValueKind", "BaseValue", "Attribute", "SkinName"]
# Upgrade pictures in img4.dll are numbered after the upgrade ids, past the
# eight dye colours of the colour menu (PNG 2 to 9).
UPGRADE_ICON_OFFSET = 100
UPGRADE_HEADER = ["ID", "AppliesTo", "ProfessionCode", "UpgradeType", "Name", "IconIndex",
                  "NamePart", "Stats"]
WEAPON_KIND_HEADER = ["TypeCode", "OffhandStats", "Inscriptions", "KindName", "Hands",
                      "StatsTemplate"]
PROFESSION_HEADER = ["Key", "Name", "ArmorRating", "ChestText", "HandsText", "LegsText",
                     "FeetText", "ArmorClassText", "TeamBuilderName"]

MAX_ID = 512
MAX_WEAPON_KINDS = 20
PROFESSION_COUNT = 11

# Item type codes of the engine (the slot table) by the data set's kind or slot.
TYPE_CODES = {
    "axe": "AT", "sword": "ST", "hammer": "HR", "scythe": "SE", "spear": "SR",
    "wand": "ZB", "staff": "SB", "bow": "BN", "dagger": "DE",
    "shield": "SD", "focus": "FS",
    "head": "KF", "chest": "BT", "hands": "HE", "legs": "BE", "feet": "FE",
}
WEAPON_TYPES = ["AT", "ST", "HR", "SE", "SR", "ZB", "SB", "BN", "DE"]
OFFHAND_TYPES = ["SD", "FS"]
ARMOR_TYPES = ["KF", "BT", "HE", "BE", "FE"]

# KindName: not shown anywhere; the engine tests only for "Zauberstab" (a wand,
# which takes no prefix).
KIND_NAMES = {
    "AT": "Axe", "ST": "Sword", "HR": "Hammer", "SE": "Scythe", "SR": "Spear",
    "ZB": "Zauberstab", "SB": "Staff", "BN": "Bow", "DE": "Daggers",
    "SD": "Shield", "FS": "Focus",
    "KF": "Headgear", "BT": "Chest Armor", "HE": "Hand Armor", "BE": "Leg Armor",
    "FE": "Footwear",
}

# Category: 1 a weapon that takes a prefix, 2 an item that takes none (wands,
# shields, foci: the editor removes a prefix when such an item is chosen),
# 3 armour (its "prefix" is the insignia).
CATEGORY_PREFIX, CATEGORY_NO_PREFIX, CATEGORY_ARMOR = 1, 2, 3

# Inscription kinds of the engine by the data set's inscription target.
INSCRIPTION_KINDS = {
    "spellcasting": "I_ZT",     # wands and staves
    "martial": "I_KE",          # martial weapons
    "weapon": "I_WE",           # every weapon
    "focus_or_shield": "I_FS_SD",
    "focus": "I_FS",
}

# Weapon kinds: off-hand counts for health and energy with one-handed weapons;
# inscriptions accepted; stats layout. Staves carry Energy +10 of their own
# (gw-equipment notes: "staves also give Energy +10").
STANDARD_LAYOUT = "GRUNDWERTDATEN|INSCHRIFT|PRAEFIX|SUFFIX"
WEAPON_KINDS = [
    # (type code, off-hand counts, inscription kinds, hands, layout)
    ("AT", "1", ["I_KE", "I_WE"], "one-handed", STANDARD_LAYOUT),
    ("ST", "1", ["I_KE", "I_WE"], "one-handed", STANDARD_LAYOUT),
    ("SR", "1", ["I_KE", "I_WE"], "one-handed", STANDARD_LAYOUT),
    ("ZB", "1", ["I_ZT", "I_WE"], "one-handed", STANDARD_LAYOUT),
    ("HR", "0", ["I_KE", "I_WE"], "two-handed", STANDARD_LAYOUT),
    ("SE", "0", ["I_KE", "I_WE"], "two-handed", STANDARD_LAYOUT),
    ("BN", "0", ["I_KE", "I_WE"], "two-handed", STANDARD_LAYOUT),
    ("DE", "0", ["I_KE", "I_WE"], "two-handed", STANDARD_LAYOUT),
    ("SB", "0", ["I_ZT", "I_WE"], "two-handed", "GRUNDWERTDATEN|Energy +10|INSCHRIFT|PRAEFIX|SUFFIX"),
    ("SD", "0", ["I_FS_SD"], "off-hand", STANDARD_LAYOUT),
    ("FS", "0", ["I_FS_SD", "I_FS"], "off-hand", STANDARD_LAYOUT),
]

# Armour facts per profession. The armour ratings come from items.tsv. The
# inherent bonus of every piece of Warrior and Ranger armour is named in the
# data set notes (format.md) and goes to the class line, which every piece
# shows. The per-piece texts (the energy and energy regeneration of caster
# armour, a Dervish chest bonus the notes mention without a source) are not
# in the data set and stay empty until a source gives them.
ARMOR_CLASS_TEXTS = {
    1: "Armor +20 (vs. physical damage)",
    2: "Armor +30 (vs. elemental damage)",
}
PIECE_TEXTS = {
    # profession: (chest, hands, legs, feet)
}
NO_PROFESSION_NAME = "No Profession"
NO_PROFESSION_TEAM_BUILDER_NAME = "None"

DAMAGE_TYPES = {"Slashing", "Piercing", "Blunt", "Chaos", "Dark", "Cold", "Lightning", "Earth",
                "Fire", "Holy"}

# Rune upgrade types: KE, HE, UE. The engine treats them alike; the grade picks one.
RUNE_TYPES = {"Minor": "KE", "Major": "HE", "Superior": "UE"}

PART_SPECIFIC = re.compile(
    r"^(?P<lead>.*?)\+(?P<chest>\d+) \(chest\), \+(?P<legs>\d+) \(legs\), "
    r"\+(?P<other>\d+) \((?:head/hands/feet|other pieces)\)$")
ATTRIBUTE_SUFFIX = re.compile(r"^\+1 (?P<name>.+?) \((?P<rest>chance 20%, while using skills)\)$")
DAMAGE_CHANGE = re.compile(r"^Damage type changed to (?P<type>\w+)$")


def fail(message):
    raise SystemExit("gen_item_tables: " + message)


def read_tsv(path):
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as error:
        fail("cannot read %s: %s" % (path, error))
    lines = text.splitlines()
    header = lines[0].split("\t")
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        if not line.strip():
            continue
        values = line.split("\t")
        if len(values) != len(header):
            fail("%s line %d: %d values, expected %d" % (path, number, len(values), len(header)))
        rows.append(dict(zip(header, values)))
    return rows


def read_records(path):
    """The records of a table resource, split exactly as the engine does."""
    data = path.read_bytes()
    text = data.decode(ENCODING)
    lines = text.splitlines()
    if len(lines) < 2:
        fail("%s: fewer than two lines" % path)
    return [(line + ";").split(";") for line in lines[1:-1]], data


def check_file_shape(path, header, data):
    text = data.decode(ENCODING)
    if "\n" in text.replace("\r\n", "") or "\r" in text.replace("\r\n", ""):
        fail("%s: lines must end with CR LF only" % path)
    if text.endswith("\r\n") or text.endswith("\n"):
        fail("%s: the last line must not be followed by a line break" % path)
    lines = text.split("\r\n")
    if lines[-1] != LAST_LINE:
        fail("%s: last line is %r, expected %r" % (path, lines[-1], LAST_LINE))
    if lines[0] != ";".join(header):
        fail("%s: header is %r" % (path, lines[0]))
    if lines != text.splitlines():
        fail("%s: line splitting is ambiguous" % path)


def render(header, rows):
    for row in rows:
        for value in row:
            if ";" in value or "\r" in value or "\n" in value:
                fail("value %r holds a separator" % value)
            value.encode(ENCODING)  # raises when Windows-1252 cannot hold it
    lines = [";".join(header)] + [";".join(row) for row in rows] + [LAST_LINE]
    return EOL.join(lines).encode(ENCODING)


def read_attribute_remarks(out_dir):
    """Remark texts of the profession attributes (ids 0 to 50) by profession key."""
    records, _ = read_records(out_dir / "6.csv")
    remarks = {}
    for fields in records:
        if int(fields[0]) >= 0:
            remarks[fields[6]] = fields[4]
    if not remarks:
        fail("%s has no profession attributes" % (out_dir / "6.csv"))
    return remarks


def read_replacements(out_dir):
    records, _ = read_records(out_dir / "5.csv")
    return {fields[0]: fields[1] for fields in records}


def read_profession_names(constants_path):
    try:
        constants = json.loads(constants_path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail("cannot read %s: %s" % (constants_path, error))
    professions = constants.get("professions")
    if not isinstance(professions, list) or len(professions) != PROFESSION_COUNT:
        fail("%s: expected 11 professions" % constants_path)
    return [p["name"]["en"].strip() for p in professions]


# ---------------------------------------------------------------- items

def item_rows(items, profession_names, remarks):
    rows = []
    seen = set()
    for item in items:
        item_id = int(item["item_id"])
        if not 1 <= item_id <= MAX_ID or item_id in seen:
            fail("item id %d out of range or twice" % item_id)
        seen.add(item_id)
        slot, kind = item["slot"], item["kind"]
        profession = int(item["profession"])
        name, attribute = item["name"].strip(), item["attribute"].strip()
        if slot in ("weapon", "offhand"):
            type_code = TYPE_CODES[kind]
            if profession != 0:
                fail("item %d: a weapon or off-hand item with profession %d" % (item_id, profession))
            if attribute not in remarks:
                fail("item %d: attribute %r is not in the attribute table" % (item_id, attribute))
            if slot == "weapon":
                damage = item["damage_type"].strip()
                if damage not in DAMAGE_TYPES:
                    fail("item %d: damage type %r" % (item_id, damage))
                value_kind, value = damage + " Dmg:", item["base_value"].strip()
                category = CATEGORY_NO_PREFIX if type_code == "ZB" else CATEGORY_PREFIX
            elif type_code == "SD":
                value_kind, value = "Armor:", item["base_value"].strip()
                category = CATEGORY_NO_PREFIX
            else:
                value_kind, value = "Energy", "+" + item["base_value"].strip()
                category = CATEGORY_NO_PREFIX
            skin = name
            profession_code = "0"
        else:
            type_code = TYPE_CODES[slot]
            if not 1 <= profession <= 10:
                fail("item %d: armour with profession %d" % (item_id, profession))
            if type_code == "KF":
                if attribute not in remarks or remarks[attribute] != str(profession):
                    fail("item %d: headgear attribute %r is not one of profession %d"
                         % (item_id, attribute, profession))
                skin = item["skin"].strip() or name
            else:
                if attribute:
                    fail("item %d: body armour with an attribute" % item_id)
                # One armour art per profession: the pieces of one art share
                # the name (the editor's "all armour parts" looks them up by it).
                skin = "%s %s armor" % (profession_names[profession], item["skin"].strip())
            value_kind, value = "Armor:", item["base_value"].strip()
            category = CATEGORY_ARMOR
            profession_code = str(profession)
        rows.append([str(item_id), type_code, profession_code, KIND_NAMES[type_code],
                     str(category), name, value_kind, value, attribute, skin])
    rows.sort(key=lambda row: int(row[0]))
    return rows


# ------------------------------------------------------------- upgrades

def quoted(name):
    return name if name.startswith('"') else '"%s"' % name


def stats_text(upgrade, remarks):
    text = upgrade["stats"].strip()
    text = re.sub(r"\s+-\s+sources disagree$", "", text)
    lines = [line.strip() for line in text.split(";")]

    if upgrade["category"] == "prefix":
        match = DAMAGE_CHANGE.match(text)
        if match:
            if match["type"] not in DAMAGE_TYPES:
                fail("upgrade %s: damage type %r" % (upgrade["upgrade_id"], match["type"]))
            return "SCHADEN_%s Dmg:" % match["type"]

    # "+1 Axe Mastery (chance 20%, ...)" would read as a headgear line
    # ("+1 KOPFTEIL"): the attribute goes first, as on the rune lines.
    for index, line in enumerate(lines):
        match = ATTRIBUTE_SUFFIX.match(line)
        if match and match["name"] in remarks:
            lines[index] = "%s +1 (%s)" % (match["name"], match["rest"])

    if upgrade["category"] == "insignia":
        pieces = None
        for index, line in enumerate(lines):
            match = PART_SPECIFIC.match(line)
            if match:
                if pieces is not None:
                    fail("upgrade %s: two part-specific lines" % upgrade["upgrade_id"])
                pieces = (index, match)
        if pieces is not None:
            index, match = pieces
            summary = lines[:index] + [line.replace("(head/hands/feet)", "(other pieces)")
                                       for line in lines[index:index + 1]] + lines[index + 1:]
            per_piece = []
            for part in ("chest", "legs", "other"):
                piece_lines = list(lines)
                piece_lines[index] = "%s+%s" % (match["lead"], match[part])
                per_piece.append("|".join(piece_lines))
            return "TEILSPEZIFISCH_" + "|".join(summary) + "|||" + "||".join(per_piece)
    return "|".join(lines)


def upgrade_rows(upgrades, remarks):
    rows = []
    seen = set()
    for upgrade in upgrades:
        upgrade_id = int(upgrade["upgrade_id"])
        if not 1 <= upgrade_id <= MAX_ID or upgrade_id in seen:
            fail("upgrade id %d out of range or twice" % upgrade_id)
        seen.add(upgrade_id)
        category = upgrade["category"]
        applies, name = upgrade["applies_to"].strip(), upgrade["name"].strip()
        name_part = upgrade["name_part"].strip()
        if category in ("prefix", "suffix"):
            upgrade_type = "PX" if category == "prefix" else "SX"
            applies_to = TYPE_CODES[applies]
            profession_code = "X"
        elif category == "inscription":
            upgrade_type = "IT"
            # The editor looks up the weapon kinds of an inscription by its
            # profession code, so inscriptions carry their kind there too.
            applies_to = profession_code = INSCRIPTION_KINDS[applies]
            name, name_part = quoted(name), ""
        elif category in ("insignia", "rune"):
            profession = int(applies)
            if not 0 <= profession <= 10 or int(upgrade["profession"]) != profession:
                fail("upgrade %d: profession %r / %r" % (upgrade_id, applies, upgrade["profession"]))
            applies_to = str(profession)
            profession_code = str(profession) if profession else "X"
            if category == "insignia":
                upgrade_type = "BG"
            else:
                grade = next((g for g in RUNE_TYPES if (" of %s " % g) in name), "Minor")
                upgrade_type = RUNE_TYPES[grade]
        else:
            fail("upgrade %d: category %r" % (upgrade_id, category))
        rows.append([str(upgrade_id), applies_to, profession_code, upgrade_type, name,
                     str(upgrade_id + UPGRADE_ICON_OFFSET), name_part, stats_text(upgrade, remarks)])
    rows.sort(key=lambda row: int(row[0]))
    return rows


# ------------------------------------------------ weapon kinds, professions

def weapon_kind_rows():
    return [[code, offhand, "|".join(kinds), KIND_NAMES[code], hands, layout]
            for code, offhand, kinds, hands, layout in WEAPON_KINDS]


def profession_rows(items, profession_names):
    ratings = {}
    for item in items:
        profession = int(item["profession"])
        if item["kind"] == "armor":
            rating = int(item["base_value"])
            if ratings.setdefault(profession, rating) != rating:
                fail("profession %d has armour ratings %d and %d"
                     % (profession, ratings[profession], rating))
    rows = []
    for profession in range(PROFESSION_COUNT):
        if profession == 0:
            rows.append(["0", NO_PROFESSION_NAME, "0", "", "", "", "", "",
                         NO_PROFESSION_TEAM_BUILDER_NAME])
            continue
        if profession not in ratings:
            fail("no armour rating for profession %d" % profession)
        name = profession_names[profession]
        chest, hands, legs, feet = PIECE_TEXTS.get(profession, ("", "", "", ""))
        rows.append([str(profession), name, str(ratings[profession]), chest, hands, legs, feet,
                     ARMOR_CLASS_TEXTS.get(profession, ""), name])
    return rows


# ---------------------------------------------------------------- check

def fields_of(path, header, minimum_fields):
    records, data = read_records(path)
    check_file_shape(path, header, data)
    result = []
    for fields in records:
        if len(fields) < minimum_fields + 1 or fields[-1] != "":
            fail("%s: record %r has fewer than %d fields" % (path, fields, minimum_fields))
        result.append(fields[:-1])
    return result


def check_stats_line(where, line, texts, remarks):
    if line == "" or line != line.strip():
        fail("%s: empty or padded stats line %r" % (where, line))
    for key in ("Lebenspunkte", "Energie", "LebenspunkteR", "EnergieR"):
        for phrase in texts[key].split("|"):
            if line.startswith(phrase + " ") and len(line) > len(phrase) + 1:
                after = line[len(phrase) + 1]
                # Counted lines give a signed number; "Health regeneration"
                # starts with "Health" and is followed by a letter, which is fine.
                if after in "+-" and not line[len(phrase) + 2:len(phrase) + 3].isdigit():
                    fail("%s: %r has a sign without a number" % (where, line))
    for remark in remarks:
        if texts["Kopfteil"].replace("KOPFTEIL", remark, 1) in line:
            fail("%s: %r contains the headgear line of %s" % (where, line, remark))


def check(out_dir):
    remarks = read_attribute_remarks(out_dir)
    texts = read_replacements(out_dir)
    stacking = texts["NichtStapelbar"]

    professions = fields_of(out_dir / "4.csv", PROFESSION_HEADER, len(PROFESSION_HEADER))
    if len(professions) != PROFESSION_COUNT:
        fail("4.csv: %d professions, expected 11" % len(professions))
    for slot, values in enumerate(professions):
        if values[0] != str(slot):
            fail("4.csv: slot %d has the key %r" % (slot, values[0]))
        if not 0 <= int(values[2]) <= 255:
            fail("4.csv: armour rating %r" % values[2])
        if not values[1] or not values[8]:
            fail("4.csv: profession %d lacks a name" % slot)
        for text in values[3:8]:
            for line in filter(None, text.split("|")):
                check_stats_line("4.csv profession %d" % slot, line, texts, remarks)

    kinds = fields_of(out_dir / "3.csv", WEAPON_KIND_HEADER, len(WEAPON_KIND_HEADER))
    if len(kinds) > MAX_WEAPON_KINDS:
        fail("3.csv: %d weapon kinds, at most %d" % (len(kinds), MAX_WEAPON_KINDS))
    kind_by_code = {}
    for values in kinds:
        if values[0] in kind_by_code or values[0] not in WEAPON_TYPES + OFFHAND_TYPES:
            fail("3.csv: type code %r" % values[0])
        if values[1] not in ("0", "1"):
            fail("3.csv: OffhandStats %r" % values[1])
        for kind in values[2].split("|"):
            if kind not in INSCRIPTION_KINDS.values():
                fail("3.csv: inscription kind %r" % kind)
        if "GRUNDWERTDATEN" not in values[5]:
            fail("3.csv: layout %r lacks GRUNDWERTDATEN" % values[5])
        kind_by_code[values[0]] = values

    items = fields_of(out_dir / "1.csv", ITEM_HEADER, len(ITEM_HEADER))
    item_ids = set()
    skins = {}
    for values in items:
        item_id = int(values[0])
        if not 1 <= item_id <= MAX_ID or item_id in item_ids:
            fail("1.csv: item id %d out of range or twice" % item_id)
        item_ids.add(item_id)
        type_code, profession_code, attribute = values[1], values[2], values[8]
        int(values[4])
        if not values[5]:
            fail("1.csv: item %d has no name" % item_id)
        if type_code in WEAPON_TYPES + OFFHAND_TYPES:
            if profession_code != "0" or type_code not in kind_by_code:
                fail("1.csv: weapon %d: profession %r or kind %r" % (item_id, profession_code,
                                                                     type_code))
            if attribute not in remarks:
                fail("1.csv: item %d: attribute %r" % (item_id, attribute))
            if (values[3] == "Zauberstab") != (type_code == "ZB"):
                fail("1.csv: item %d: only wands are named Zauberstab" % item_id)
        elif type_code in ARMOR_TYPES:
            if not profession_code.isdigit() or not 1 <= int(profession_code) <= 10:
                fail("1.csv: armour %d: profession %r" % (item_id, profession_code))
            if type_code == "KF" and remarks.get(attribute) != profession_code:
                fail("1.csv: headgear %d: attribute %r" % (item_id, attribute))
            if type_code != "KF":
                skins.setdefault(values[9], []).append(type_code)
        else:
            fail("1.csv: item %d: type code %r" % (item_id, type_code))
    for skin, pieces in skins.items():
        if sorted(pieces) != sorted(["BT", "HE", "BE", "FE"]):
            fail("1.csv: armour art %r has the pieces %r" % (skin, pieces))

    upgrades = fields_of(out_dir / "2.csv", UPGRADE_HEADER, len(UPGRADE_HEADER))
    upgrade_ids = set()
    for values in upgrades:
        upgrade_id = int(values[0])
        if not 1 <= upgrade_id <= MAX_ID or upgrade_id in upgrade_ids:
            fail("2.csv: upgrade id %d out of range or twice" % upgrade_id)
        upgrade_ids.add(upgrade_id)
        applies_to, profession_code, upgrade_type, name = values[1], values[2], values[3], values[4]
        int(values[5])
        name_part, stats = values[6], values[7]
        where = "2.csv upgrade %d" % upgrade_id
        if upgrade_type in ("PX", "SX"):
            if applies_to not in kind_by_code or profession_code != "X":
                fail("%s: applies to %r, profession %r" % (where, applies_to, profession_code))
        elif upgrade_type == "IT":
            if applies_to not in INSCRIPTION_KINDS.values() or profession_code != applies_to:
                fail("%s: inscription kind %r / %r" % (where, applies_to, profession_code))
        elif upgrade_type in ("BG", "KE", "HE", "UE"):
            if not applies_to.isdigit() or not 0 <= int(applies_to) <= 10:
                fail("%s: profession %r" % (where, applies_to))
            if profession_code != (applies_to if applies_to != "0" else "X"):
                fail("%s: profession code %r" % (where, profession_code))
        else:
            fail("%s: upgrade type %r" % (where, upgrade_type))
        if upgrade_type in ("SX", "KE", "HE", "UE") and not name_part.startswith("of "):
            fail("%s: suffix name part %r lacks its 'of'" % (where, name_part))
        if upgrade_type in ("PX", "BG") and (not name_part or name_part.startswith("of ")):
            fail("%s: prefix name part %r" % (where, name_part))
        if stats.startswith("SCHADEN_"):
            if upgrade_type != "PX" or not stats.endswith(" Dmg:"):
                fail("%s: damage change %r" % (where, stats))
            continue
        lines = stats.split("|")
        if stats.startswith("TEILSPEZIFISCH_"):
            if upgrade_type != "BG":
                fail("%s: part-specific text on a non-insignia" % where)
            summary, _, pieces = stats[len("TEILSPEZIFISCH_"):].partition("|||")
            if len(pieces.split("||")) != 3:
                fail("%s: part-specific text needs chest, legs and other pieces" % where)
            lines = summary.split("|") + [line for piece in pieces.split("||")
                                          for line in piece.split("|")]
        for line in lines:
            check_stats_line(where, line, texts, remarks)
        # An attribute rune must read "<Remark> +n (non-stacking)" for the bonuses.
        if upgrade_type in ("KE", "HE", "UE") and applies_to != "0":
            rune = re.match(r"^(.+) \+(\d) " + re.escape(stacking) + r"$", lines[0])
            if rune and rune.group(1) not in remarks and not rune.group(1).startswith("Received"):
                fail("%s: rune attribute %r is not in the attribute table" % (where, rune.group(1)))

    print("checked %s: %d items, %d upgrades, %d weapon kinds, %d professions"
          % (out_dir, len(items), len(upgrades), len(kinds), len(professions)))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--equipment", type=Path, default=DEFAULT_EQUIPMENT,
                        help="gw-equipment folder with items.tsv and upgrades.tsv "
                             "(default: %(default)s)")
    parser.add_argument("--constants", type=Path, default=DEFAULT_CONSTANTS,
                        help="gw-skilldata constants.json for the profession names "
                             "(default: %(default)s)")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT,
                        help="folder of the csv library's CSV resources (default: %(default)s)")
    parser.add_argument("--check", action="store_true",
                        help="only check the files in --out, write nothing")
    args = parser.parse_args(argv)

    if not args.check:
        remarks = read_attribute_remarks(args.out)
        items = read_tsv(args.equipment / "items.tsv")
        upgrades = read_tsv(args.equipment / "upgrades.tsv")
        names = read_profession_names(args.constants)
        tables = {
            "1.csv": render(ITEM_HEADER, item_rows(items, names, remarks)),
            "2.csv": render(UPGRADE_HEADER, upgrade_rows(upgrades, remarks)),
            "3.csv": render(WEAPON_KIND_HEADER, weapon_kind_rows()),
            "4.csv": render(PROFESSION_HEADER, profession_rows(items, names)),
        }
        for name, data in tables.items():
            (args.out / name).write_bytes(data)
    check(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

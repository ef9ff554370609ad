#!/usr/bin/env python3
"""Generate the two base tables of the csv data library.

    data/csv/CSV/6.csv   attributes (ids -9 to 44: title tracks, "no attribute",
                         the profession attributes)
    data/csv/CSV/5.csv   replacement texts that the equipment engine builds its
                         item names and stats texts from

Run by hand from anywhere; the output is committed:

    python3 tools/gen_base_tables.py [--constants PATH] [--out DIR]
    python3 tools/gen_base_tables.py --check      # only check the committed files

The attribute facts (ids, professions, primary flags, English names) come from
the public gw-skilldata set, ../shared/data/gw-skilldata/constants.json beside
the repository by default. Short names, title track names and the replacement
texts are written here.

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
"""

import argparse
import json
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_CONSTANTS = REPO.parent / "shared" / "data" / "gw-skilldata" / "constants.json"
DEFAULT_OUT = REPO / "data" / "csv" / "CSV"

ENCODING = "cp1252"
EOL = "\r\n"
LAST_LINE = "END"

ATTRIBUTE_HEADER = ["ID", "WikiName", "Name", "ShortName", "ProfessionKey", "IsPrimary", "Remark"]
REPLACEMENT_HEADER = ["Key", "Text"]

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


def check(out_dir):
    attributes = check_attributes(out_dir / "6.csv")
    texts = check_replacements(out_dir / "5.csv", attributes)
    print("checked %s: %d attributes (%d title tracks), %d replacement texts"
          % (out_dir, len(attributes), sum(-9 <= i <= -2 for i in attributes), len(texts)))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--constants", type=Path, default=DEFAULT_CONSTANTS,
                        help="gw-skilldata constants.json (default: %(default)s)")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT,
                        help="folder of the csv library's CSV resources (default: %(default)s)")
    parser.add_argument("--check", action="store_true",
                        help="only check the files in --out, write nothing")
    args = parser.parse_args(argv)

    if not args.check:
        try:
            constants = json.loads(args.constants.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            fail("cannot read %s: %s" % (args.constants, error))
        for values in attribute_rows(constants) + replacement_rows():
            for value in values:
                if ";" in value or "\r" in value or "\n" in value:
                    fail("value %r holds a separator" % value)
                value.encode(ENCODING)  # raises when Windows-1252 cannot hold it
        args.out.mkdir(parents=True, exist_ok=True)
        (args.out / "6.csv").write_bytes(render(ATTRIBUTE_HEADER, attribute_rows(constants)))
        (args.out / "5.csv").write_bytes(render(REPLACEMENT_HEADER, replacement_rows()))
    check(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Generate the Zaishen quest rotations of the csv data library.

    data/csv/CSV/24.csv   Zaishen Mission   (69 missions)
    data/csv/CSV/25.csv   Zaishen Bounty    (66 bosses)
    data/csv/CSV/26.csv   Zaishen Combat    (28 PvP formats, 7 formats 4 times)
    data/csv/CSV/27.csv   Zaishen Vanquish  (136 explorable areas)

Run by hand from anywhere; the output is committed:

    python3 tools/gen_zaishen_tables.py [--out DIR]
    python3 tools/gen_zaishen_tables.py --check      # only check the committed files

The game offers one quest of each kind per day; every day at 16:00 UTC the
next entry of each list becomes current, and after the last entry the list
starts over. The program only counts days from a reference time, so a list
holds the entries in rotation order and the time at which its first entry was
current.

Sources (public game facts, written down by hand; the machine that wrote these
files had no network, so they come from memory of these pages and were not
compared with them at the time of writing):
  * the rotation tables of the official Guild Wars wiki,
    https://wiki.guildwars.com/wiki/Zaishen_Mission ,
    https://wiki.guildwars.com/wiki/Zaishen_Bounty ,
    https://wiki.guildwars.com/wiki/Zaishen_Combat and
    https://wiki.guildwars.com/wiki/Zaishen_Vanquish
    (the entries in rotation order);
  * the reference days: the mission and vanquish lists took their present
    length with the game update of 3 March 2011 and start over from their first
    entry on that day; the bounty list has run unchanged since the Zaishen
    challenge quests began (11 June 2009), the combat list since the Zaishen
    Combat quests began (22 October 2009). Each reference time is that day at
    16:00 UTC.

To correct a list, compare it with the wiki page's rotation table: pick a day
the page lists, count whole days from the reference time to that day's 16:00
UTC, and the entry at (days mod length) must be the one the page shows. Fix
the list or the reference time here, run the tool, commit the four files.

File format, as the engine reads these resources (see data/csv/README.md):
  * Windows-1252 text, CR LF between lines, the last line "END" with no line
    break after it (the engine ignores the last line).
  * Line 1: the reference time, seconds since 1 January 1970 UTC, on a 16:00
    UTC boundary: the start of the day on which the entry of line 3 was current.
  * Line 2: a text appended to an entry's name to form its wiki page name. The
    wiki names the pages of missions, bosses, explorable areas and PvP formats
    after them, so the text is empty.
  * Lines 3 to the one before "END": the entries in rotation order, one per
    line, each the name the quest carries after "Zaishen <Kind>: ".
"""

import argparse
import calendar
import os
import sys

ENCODING = "cp1252"
DAY = 86400
BOUNDARY = 16 * 3600  # the daily change at 16:00 UTC


def utc_16(year, month, day):
    return calendar.timegm((year, month, day, 16, 0, 0))


MISSIONS = [
    "Augury Rock",
    "Grand Court of Sebelkeh",
    "Ice Caves of Sorrow",
    "Raisu Palace",
    "Gate of Desolation",
    "Thirsty River",
    "Blacktide Den",
    "Against the Charr",
    "Abaddon's Mouth",
    "Nundu Bay",
    "Divinity Coast",
    "Zen Daijun",
    "Pogahn Passage",
    "Tahnnakai Temple",
    "The Great Northern Wall",
    "Dasha Vestibule",
    "The Wilds",
    "Unwaking Waters",
    "Chahbek Village",
    "Aurora Glade",
    "A Time for Heroes",
    "Consulate Docks",
    "Ring of Fire",
    "Nahpui Quarter",
    "The Dragon's Lair",
    "Dzagonur Bastion",
    "D'Alessio Seaboard",
    "Assault on the Stronghold",
    "The Eternal Grove",
    "Sanctum Cay",
    "Rilohn Refuge",
    "Warband of Brothers",
    "Borlis Pass",
    "Imperial Sanctum",
    "Moddok Crevice",
    "Nolani Academy",
    "Destruction's Depths",
    "Venta Cemetery",
    "Fort Ranik",
    "A Gate Too Far",
    "Minister Cho's Estate",
    "Thunderhead Keep",
    "Tihark Orchard",
    "Finding the Bloodstone",
    "Dunes of Despair",
    "Vizunah Square",
    "Jokanur Diggings",
    "Iron Mines of Moladune",
    "Kodonur Crossroads",
    "G.O.L.E.M.",
    "Arborstone",
    "Gates of Kryta",
    "Gate of Madness",
    "The Elusive Golemancer",
    "Riverside Province",
    "Boreas Seabed",
    "Ruins of Morah",
    "Hell's Precipice",
    "Ruins of Surmia",
    "Curse of the Nornbear",
    "Sunjiang District",
    "Elona Reach",
    "Gate of Pain",
    "Blood Washes Blood",
    "Bloodstone Fen",
    "Jennur's Horde",
    "Gyala Hatchery",
    "Abaddon's Gate",
    "The Frost Gate",
]

BOUNTIES = [
    "Droajam, Mage of the Sands",
    "Royen Beastkeeper",
    "Eldritch Ettin",
    "Vengeful Aatxe",
    "Fronis Irontoe",
    "Urgoz",
    "Fenrir",
    "Selvetarm",
    "Mohby Windbeak",
    "Charged Blackness",
    "Rotscale",
    "Zoldark the Unholy",
    "Korshek the Immolated",
    "Myish, Lady of the Lake",
    "Frostmaw the Kinslayer",
    "Kunvie Firewing",
    "Z'him Monns",
    "The Greater Darkness",
    "TPS Regulator Golem",
    "Plague of Destruction",
    "The Darknesses",
    "Admiral Kantoh",
    "Borrguus Blisterbark",
    "Forgewight",
    "Baubao Wavewrath",
    "Joffs the Mitigator",
    "Rragar Maneater",
    "Chung, the Attuned",
    "Lord Jadoth",
    "Nulfastu, Earthbound",
    "The Iron Forgeman",
    "Magmus",
    "Mobrin, Lord of the Marsh",
    "Jarimiya the Unmerciful",
    "Duncan the Black",
    "Quansong Spiritspeak",
    "The Stygian Underlords",
    "Fozzy Yeoryios",
    "The Black Beast of Arrgh",
    "Arachni",
    "The Four Horsemen",
    "Remnant of Antiquities",
    "Arbor Earthcall",
    "Prismatic Ooze",
    "Lord Khobay",
    "Jedeh the Mighty",
    "Ssuns, Blessed of Dwayna",
    "Justiciar Thommis",
    "Harn and Maxine Coldstone",
    "Pywatt the Swift",
    "Fendi Nin",
    "Mungri Magicbox",
    "Priest of Menzies",
    "Ilsundur, Lord of Fire",
    "Kepkhet Marrowfeast",
    "Commander Wahli",
    "Kanaxai",
    "Khabuus",
    "Molotov Rocktail",
    "The Stygian Lords",
    "Dragon Lich",
    "Havok Soulwail",
    "Ghial the Bone Dancer",
    "Murakai, Lady of the Night",
    "Rand Stormweaver",
    "Verata",
]

COMBAT = [
    "Jade Quarry",
    "Codex Arena",
    "Heroes' Ascent",
    "Guild Versus Guild",
    "Alliance Battles",
    "Heroes' Ascent",
    "Guild Versus Guild",
    "Codex Arena",
    "Fort Aspenwood",
    "Jade Quarry",
    "Random Arena",
    "Codex Arena",
    "Guild Versus Guild",
    "Jade Quarry",
    "Alliance Battles",
    "Heroes' Ascent",
    "Random Arena",
    "Fort Aspenwood",
    "Jade Quarry",
    "Random Arena",
    "Fort Aspenwood",
    "Heroes' Ascent",
    "Alliance Battles",
    "Guild Versus Guild",
    "Codex Arena",
    "Random Arena",
    "Fort Aspenwood",
    "Alliance Battles",
]

VANQUISHES = [
    "Jaya Bluffs",
    "Holdings of Chokhin",
    "Ice Cliff Chasms",
    "Griffon's Mouth",
    "Kinya Province",
    "Issnur Isles",
    "Jaga Moraine",
    "Ice Floe",
    "Maishang Hills",
    "Jahai Bluffs",
    "Riven Earth",
    "Icedome",
    "Minister Cho's Estate",
    "Mehtani Keys",
    "Sacnoth Valley",
    "Iron Horse Mine",
    "Morostav Trail",
    "Plains of Jarin",
    "Sparkfly Swamp",
    "Kessex Peak",
    "Mourning Veil Falls",
    "The Alkali Pan",
    "Varajar Fells",
    "Lornar's Pass",
    "Pongmei Valley",
    "The Floodplain of Mahnkelon",
    "Verdant Cascades",
    "Majesty's Rest",
    "Raisu Palace",
    "The Hidden City of Ahdashim",
    "Rhea's Crater",
    "Mamnoon Lagoon",
    "Shadow's Passage",
    "The Mirror of Lyss",
    "Saoshang Trail",
    "Nebo Terrace",
    "Shenzun Tunnels",
    "The Ruptured Heart",
    "Salt Flats",
    "North Kryta Province",
    "Silent Surf",
    "The Shattered Ravines",
    "Scoundrel's Rise",
    "Old Ascalon",
    "Sunjiang District",
    "The Sulfurous Wastes",
    "Magus Stones",
    "Perdition Rock",
    "Sunqua Vale",
    "Turai's Procession",
    "Norrhart Domains",
    "Pockmark Flats",
    "Tahnnakai Temple",
    "Vehjin Mines",
    "Poisoned Outcrops",
    "Prophet's Path",
    "The Eternal Grove",
    "Tasca's Demise",
    "Resplendent Makuun",
    "Reed Bog",
    "Unwaking Waters",
    "Stingray Strand",
    "Sunward Marches",
    "Regent Valley",
    "Wajjun Bazaar",
    "Yatendi Canyons",
    "Twin Serpent Lakes",
    "Sage Lands",
    "Xaquang Skyway",
    "Zehlon Reach",
    "Tangle Root",
    "Silverwood",
    "Zen Daijun",
    "The Arid Sea",
    "Nahpui Quarter",
    "Skyward Reach",
    "The Scar",
    "The Black Curtain",
    "Panjiang Peninsula",
    "Snake Dance",
    "Traveler's Vale",
    "The Breach",
    "Lahtenda Bog",
    "Spearhead Peak",
    "Mount Qinkai",
    "Marga Coast",
    "Melandru's Hope",
    "The Falls",
    "Joko's Domain",
    "Vulture Drifts",
    "Wilderness of Bahdza",
    "Talmark Wilderness",
    "Vehtendi Valley",
    "Talus Chute",
    "Mineral Springs",
    "Anvil Rock",
    "Arborstone",
    "Witman's Folly",
    "Arkjok Ward",
    "Ascalon Foothills",
    "Bahdok Caverns",
    "Cursed Lands",
    "Alcazia Tangle",
    "Archipelagos",
    "Eastern Frontier",
    "Dejarin Estate",
    "Watchtower Coast",
    "Arbor Bay",
    "Barbarous Shore",
    "Deldrimor Bowl",
    "Boreas Seabed",
    "Cliffs of Dohjok",
    "Diessa Lowlands",
    "Bukdek Byway",
    "Bjora Marches",
    "Crystal Overlook",
    "Diviner's Ascent",
    "Dalada Uplands",
    "Drazach Thicket",
    "Fahranur, the First City",
    "Dragon's Gullet",
    "Ferndale",
    "Forum Highlands",
    "Dreadnought's Drift",
    "Drakkar Lake",
    "Dry Top",
    "Tears of the Fallen",
    "Gyala Hatchery",
    "Ettin's Back",
    "Gandara, the Moon Fortress",
    "Grothmar Wardowns",
    "Flame Temple Corridor",
    "Haiju Lagoon",
    "Frozen Forest",
    "Garden of Seborhin",
    "Grenth's Footprint",
]

# id, caption, reference time, wiki page suffix, entries, length, repeats allowed
TABLES = [
    (24, "Zaishen Mission", utc_16(2011, 3, 3), "", MISSIONS, 69, False),
    (25, "Zaishen Bounty", utc_16(2009, 6, 11), "", BOUNTIES, 66, False),
    (26, "Zaishen Combat", utc_16(2009, 10, 22), "", COMBAT, 28, True),
    (27, "Zaishen Vanquish", utc_16(2011, 3, 3), "", VANQUISHES, 136, False),
]


def table_text(reference, suffix, entries):
    lines = [str(reference), suffix] + list(entries) + ["END"]
    return "\r\n".join(lines).encode(ENCODING)


def check_entries(caption, reference, suffix, entries, length, repeats):
    problems = []
    if len(entries) != length:
        problems.append(f"{caption}: {len(entries)} entries, expected {length}")
    if (reference - BOUNDARY) % DAY != 0:
        problems.append(f"{caption}: reference time {reference} is not 16:00 UTC")
    if not repeats and len(set(entries)) != len(entries):
        twice = sorted({e for e in entries if entries.count(e) > 1})
        problems.append(f"{caption}: entries listed twice: {', '.join(twice)}")
    for text in [suffix] + list(entries):
        if ";" in text or "\r" in text or "\n" in text or text != text.strip():
            problems.append(f"{caption}: bad text {text!r}")
        try:
            text.encode(ENCODING)
        except UnicodeEncodeError:
            problems.append(f"{caption}: {text!r} is not Windows-1252")
    if any(not e for e in entries):
        problems.append(f"{caption}: empty entry")
    return problems


def check_file(path, caption, reference, suffix, entries):
    """Reads a committed file the way the engine does and compares it."""
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    if data.endswith(b"\n") or data.endswith(b"\r"):
        problems.append(f"{path}: line break after the last line")
    if b"\n" in data.replace(b"\r\n", b""):
        problems.append(f"{path}: a line break other than CR LF")
    lines = data.decode(ENCODING).split("\r\n")
    if len(lines) < 4 or lines[-1] != "END":
        problems.append(f"{path}: too short or no END line")
        return problems
    if lines[0] != str(reference) or lines[1] != suffix or lines[2:-1] != list(entries):
        problems.append(f"{path}: differs from the lists of {caption} in this tool")
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "csv", "CSV"))
    parser.add_argument("--check", action="store_true", help="only check the committed files")
    args = parser.parse_args(argv)

    problems = []
    for rid, caption, reference, suffix, entries, length, repeats in TABLES:
        problems += check_entries(caption, reference, suffix, entries, length, repeats)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1

    for rid, caption, reference, suffix, entries, _, _ in TABLES:
        path = os.path.join(args.out, f"{rid}.csv")
        if not args.check:
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(table_text(reference, suffix, entries))
            os.replace(tmp, path)
        problems += check_file(path, caption, reference, suffix, entries)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

/*
 * Builds the display texts of template items from the item database and reads numbers back out of
 * such texts. A stats text starts from a layout whose placeholder words are replaced, first
 * occurrence only, by record fields and upgrade stats; cleanStatsText then drops empty "|" lines
 * and joins the rest with CR LF. equipmentVitals and attributeBonuses parse these texts, so they
 * depend on the phrases and the notStackable text in database.texts matching what the stats texts
 * contain. Every id goes through a table's find, which yields nullptr for an unknown id, and item
 * and modifier counts are capped before indexing.
 */
#include "engine/equipment/item_texts.h"

#include "engine/base/file_helpers.h"
#include "engine/base/table_resource.h"
#include "engine/equipment/equipment_edit_rules.h"
#include "engine/equipment/item_database.h"

#include <algorithm>
#include <limits>

namespace tessel {

namespace {

// Used when the item is unknown or its type code matches no weapon kind; it holds the same
// placeholders a kind's statsTemplate fills.
const QString DefaultWeaponLayout = QStringLiteral("GRUNDWERTDATEN|INSCHRIFT|PRAEFIX|SUFFIX");
// A weapon prefix whose stats start with this marker does not add a line; the rest of its stats
// replaces the item's base value kind.
const QString DamagePrefix = QStringLiteral("SCHADEN_");
// Insignia stats starting with this marker hold one line per armour piece after "|||".
const QString PartSpecificPrefix = QStringLiteral("TEILSPEZIFISCH_");
const QString LineBreak = QStringLiteral("\r\n");

// Replaces the first occurrence (case-sensitive).
void replaceFirst(QString& text, QStringView placeholder, const QString& value) {
    // A placeholder absent from the text leaves it unchanged; a second occurrence stays as literal
    // text.
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

// Capped so that a larger stored count never makes the loops index past MaxModifiers.
int modifierCountOf(const EquipmentItem& item) {
    return std::min<int>(item.modifierCount, EquipmentTemplate::MaxModifiers);
}

int itemCountOf(const EquipmentTemplate& equipment) {
    return std::min<int>(equipment.itemCount, EquipmentTemplate::MaxItems);
}

// Leading and trailing "|" removed, empty lines dropped, "|" turned into CR LF.
QString cleanStatsText(QString text) {
    // Example: "|a||||b|" is trimmed to "a||||b"; one replace pass gives "a||b", the loop repeats
    // until "a|b", which becomes "a" CR LF "b".
    qsizetype start = 0;
    while (start < text.size() && text[start] == u'|')
        ++start;
    qsizetype end = text.size();
    while (end > start && text[end - 1] == u'|')
        --end;
    text = text.mid(start, end - start);
    while (text.contains(u"||"))
        text.replace(u"||"_qs, u"|"_qs);
    text.replace(u'|', LineBreak);
    return text;
}

// The line of a part-specific insignia text for the piece in the code slot:
// line 0 for the chest, 1 for the legs, 2 for the other pieces.
QString partSpecificLine(const QString& stats, int codeSlot) {
    // For "TEILSPEZIFISCH_x|||chest||legs||other" the part after "|||" splits into three lines; a
    // text without "|||" or with too few lines yields an empty line.
    const qsizetype at = stats.indexOf(u"|||");
    if (at < 0)
        return {};
    const QStringList lines = stats.mid(at + 3).split(u"||"_qs);
    const int index = codeSlot == 2 ? 0 : codeSlot == 3 ? 1 : 2;
    return index < lines.size() ? lines[index] : QString();
}

QString weaponStatsText(const ItemDatabase& database, const EquipmentItem& item, const ItemRecord* record) {
    // findType returns the last kind with this code, so a duplicate row later in the data wins.
    const WeaponKind* kind = record ? database.weaponKinds.findType(record->typeCode) : nullptr;
    QString text = kind ? kind->statsTemplate : DefaultWeaponLayout;

    QString baseValueKind = record ? record->baseValueKind : QString();
    QString prefix, suffix, inscription;
    // Each later upgrade of the same type overwrites the earlier one, so only the last prefix,
    // suffix and inscription appear.
    for (int m = 0; m < modifierCountOf(item); ++m) {
        const UpgradeRecord* upgrade = database.upgrades.find(item.modifiers[static_cast<std::size_t>(m)]);
        if (!upgrade)
            continue;
        if (upgrade->upgradeType == UpgradeType::WeaponPrefix) {
            if (upgrade->stats.startsWith(DamagePrefix))
                baseValueKind = upgrade->stats.mid(DamagePrefix.size());
            else
                prefix = upgrade->stats;
        } else if (upgrade->upgradeType == UpgradeType::WeaponSuffix) {
            suffix = upgrade->stats;
        } else if (upgrade->upgradeType == UpgradeType::Inscription) {
            // The "|" puts the inscription's name on its own line once cleanStatsText turns it
            // into CR LF.
            inscription = upgrade->name + u'|' + upgrade->stats;
        }
    }

    // An unknown item has no requirement to show, like the previousItem.
    QString requirement;
    // Item 0 and unknown ids get an empty requirement line.
    if (record && item.itemId >= 1) {
        requirement = database.texts.requirement;
        replaceFirst(requirement, u"ATTRIBUT", record->attribute);
        // GRUNDWERTART must be replaced before GRUNDWERT, because "GRUNDWERT" is the start of
        // "GRUNDWERTART" and would otherwise be replaced inside it.
        replaceFirst(requirement, u"GRUNDWERTART", baseValueKind);
        replaceFirst(requirement, u"GRUNDWERT", record->baseValue);
    }
    replaceFirst(text, u"GRUNDWERTDATEN", requirement);
    replaceFirst(text, u"PRAEFIX", prefix);
    replaceFirst(text, u"SUFFIX", suffix);
    replaceFirst(text, u"INSCHRIFT", inscription);
    return text;
}

QString armorStatsText(const ItemDatabase& database, const EquipmentItem& item, const ItemRecord* record,
                       int profession) {
    const EquipmentTexts& texts = database.texts;
    QString text = texts.armorPiece;
    int rating = 0;
    QString energy, head, armorClass, rune, insignia, regeneration;

    // With profession 0 or an unknown one there is no owner: the rating stays 0 and class, energy,
    // regeneration and headpiece lines stay empty.
    const ProfessionRecord* owner = profession > 0 ? database.professions.find(profession) : nullptr;
    if (owner) {
        rating = owner->armorRating;
        armorClass = owner->armorClassText;
        const int s = item.codeSlot;
        // Slot 4 is the headpiece; its line names the item's attribute and needs a known item.
        if (s == 4) {
            if (record) {
                head = texts.headpiece;
                replaceFirst(head, u"KOPFTEIL", record->attribute);
            }
        } else {
            // Slot 2 takes the chest text, 3 the legs, 5 the feet and every other armour slot the
            // hands; a text beginning with otherSlot fills ENERGIE, any other fills
            // RUECKGEWINNUNG.
            const QString& piece = s == 2   ? owner->chestText
                                   : s == 3 ? owner->legsText
                                   : s == 5 ? owner->feetText
                                            : owner->handsText;
            (piece.startsWith(texts.otherSlot) ? energy : regeneration) = piece;
        }
    }

    for (int m = 0; m < modifierCountOf(item); ++m) {
        const UpgradeRecord* upgrade = database.upgrades.find(item.modifiers[static_cast<std::size_t>(m)]);
        if (!upgrade)
            continue;
        // As with weapons, the last rune and the last insignia win.
        if (UpgradeType::isRune(upgrade->upgradeType)) {
            rune = upgrade->stats;
        } else if (upgrade->upgradeType == UpgradeType::Insignia) {
            insignia = upgrade->stats;
            if (insignia.startsWith(PartSpecificPrefix))
                insignia = partSpecificLine(insignia, item.codeSlot);
        }
    }

    // The rating line is filled even without an owner, then showing 0.
    QString ratingLine = texts.armorRating;
    replaceFirst(ratingLine, u"RUESTUNG", QString::number(rating));
    replaceFirst(text, u"ENERGIE", energy);
    replaceFirst(text, u"RUESTUNG", ratingLine);
    replaceFirst(text, u"KOPFTEIL", head);
    replaceFirst(text, u"KLASSE", armorClass);
    replaceFirst(text, u"RUNE", rune);
    replaceFirst(text, u"BEFAEHIGUNG", insignia);
    replaceFirst(text, u"RUECKGEWINNUNG", regeneration);
    return text;
}

// Whether the line begins with the phrase, a blank and a digit or sign.
bool countsFor(const QString& line, const QString& phrase) {
    // With phrase "Energy", "Energy +5" counts, while "Energy regeneration -1" fails because the
    // character after the blank is "r".
    if (phrase.isEmpty() || line.size() < phrase.size() + 2 || !line.startsWith(phrase) ||
        line[phrase.size()] != u' ')
        return false;
    const QChar next = line[phrase.size() + 1];
    return (next >= u'0' && next <= u'9') || next == u'+' || next == u'-';
}

// The sums are kept in 64 bits and clamped here, so many large lines cannot overflow the int
// result.
int clamped(qint64 value) {
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString itemFullName(const ItemDatabase& database, const EquipmentItem& item) {
    const ItemRecord* record = database.items.find(item.itemId);
    // An unknown item still gets a name so its upgrades can wrap it.
    QString name = record ? record->name : UnknownItemText;
    for (int m = 0; m < modifierCountOf(item); ++m) {
        const UpgradeRecord* upgrade = database.upgrades.find(item.modifiers[static_cast<std::size_t>(m)]);
        // One unknown upgrade replaces the whole name at once.
        if (!upgrade)
            return UnknownUpgradeText;
        // SX and runes use the suffix pattern, PX and insignias the prefix pattern, other types
        // leave the name as it is; each upgrade wraps the name built so far, so modifier order
        // decides the nesting.
        const QString* pattern = UpgradeType::isSuffixKind(upgrade->upgradeType)   ? &database.texts.suffix
                                 : UpgradeType::isPrefixKind(upgrade->upgradeType) ? &database.texts.prefix
                                                                                   : nullptr;
        if (!pattern)
            continue;
        QString named = *pattern;
        replaceFirst(named, u"GEGENSTAND", name);
        replaceFirst(named, u"AUFRUESTUNG", upgrade->namePart);
        // The first "ENTFERNEN" marker is removed together with the one character after it.
        const qsizetype removed = named.indexOf(u"ENTFERNEN");
        if (removed >= 0)
            named.remove(removed, 10);
        name = named;
    }
    return name;
}

QString itemStatsText(const ItemDatabase& database, const EquipmentItem& item, int profession) {
    const ItemRecord* record = database.items.find(item.itemId);
    QString text;
    // Code slots 0 and 1 are weapons, 2 to 6 armour; any other slot gives an empty text.
    if (item.codeSlot == 0 || item.codeSlot == 1)
        text = weaponStatsText(database, item, record);
    else if (item.codeSlot >= 2 && item.codeSlot <= 6)
        text = armorStatsText(database, item, record, profession);
    return cleanStatsText(text);
}

QString templateProfession(const ItemDatabase& database, const EquipmentTemplate& equipment) {
    QStringList codes;
    for (int i = 0; i < itemCountOf(equipment); ++i) {
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        const ItemRecord* record = database.items.find(item.itemId);
        // Any unknown item or upgrade id makes the whole result the error text.
        if (!record)
            return ProfessionErrorText;
        codes << record->professionCode;
        for (int m = 0; m < modifierCountOf(item); ++m) {
            const UpgradeRecord* upgrade =
                database.upgrades.find(item.modifiers[static_cast<std::size_t>(m)]);
            if (!upgrade)
                return ProfessionErrorText;
            // Codes that are no integer within Profession::First to Last, such as "X" or item type
            // codes, are skipped below.
            codes << upgrade->appliesTo;
        }
    }
    int profession = 0;
    bool mixed = false;
    for (const QString& code : codes) {
        const std::optional<int> value = tableInteger(code);
        if (!value || *value < Profession::First || *value > Profession::Last)
            continue;
        // The first profession found is kept; any different one marks the template mixed, e.g.
        // codes "3", "3", "5" give "Fehler".
        if (profession == 0)
            profession = *value;
        else if (*value != profession)
            mixed = true;
    }
    if (profession == 0)
        return QStringLiteral("0");
    return mixed ? ProfessionErrorText : QString::number(profession);
}

int professionIndexOf(const ItemDatabase& database, const QString& text) {
    const std::optional<int> value = tableInteger(text);
    // A number in range is returned as it is, without searching keys or names.
    if (value && *value >= Profession::None && *value <= Profession::Last)
        return *value;
    int found = NoProfessionIndex;
    // All slots are scanned and the last match kept, so a later row with the same key or name
    // wins.
    for (int slot = 0; slot <= database.professions.highest(); ++slot) {
        const ProfessionRecord* profession = database.professions.find(slot);
        if (profession && (profession->key == text || profession->name == text))
            found = slot;
    }
    return found;
}

Vitals equipmentVitals(const ItemDatabase& database, const QString& statsText) {
    const EquipmentTexts& texts = database.texts;
    // Base values before any line is added: 480 health, 20 energy, 0 and 2 regeneration.
    qint64 health = 480, energy = 20, healthRegeneration = 0, energyRegeneration = 2;
    qint64 nonStacking = 0;
    // Splitting at LF and chopping CR accepts both CR LF and bare LF lines.
    for (QString line : statsText.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (const QString& phrase : texts.health) {
            if (!countsFor(line, phrase))
                continue;
            const int number = firstInteger(line);
            // Of non-stacking health lines only the largest is added at the end, e.g. +60 and +40
            // add 60.
            if (!texts.notStackable.isEmpty() && line.contains(texts.notStackable))
                nonStacking = std::max<qint64>(nonStacking, number);
            else
                health += number;
        }
        for (const QString& phrase : texts.energy) {
            if (countsFor(line, phrase))
                energy += firstInteger(line);
        }
        for (const QString& phrase : texts.healthRegeneration) {
            if (countsFor(line, phrase))
                healthRegeneration += firstInteger(line);
        }
        for (const QString& phrase : texts.energyRegeneration) {
            if (countsFor(line, phrase))
                energyRegeneration += firstInteger(line);
        }
    }
    return {clamped(health + nonStacking), clamped(energy), clamped(healthRegeneration),
            clamped(energyRegeneration)};
}

std::vector<AttributeBonus> attributeBonuses(const ItemDatabase& database, const QString& statsText,
                                             int profession) {
    // An unknown profession id gives no bonuses.
    const ProfessionRecord* owner = database.professions.find(profession);
    if (!owner)
        return {};
    std::vector<const AttributeRecord*> candidates;
    // Candidates are the profession's attributes with a remark, the name the item texts use.
    for (int id = 0; id <= Attribute::MaxId; ++id) {
        const AttributeRecord* attribute = database.attributes.find(id);
        // An attribute without a name in item texts can match nothing.
        if (attribute && attribute->professionKey == owner->key && !attribute->remark.isEmpty())
            candidates.push_back(attribute);
    }

    const EquipmentTexts& texts = database.texts;
    const AttributeRecord* headpiece = nullptr;
    // The headpiece attribute is the last candidate whose headpiece line occurs in the text.
    for (const AttributeRecord* candidate : candidates) {
        QString line = texts.headpiece;
        replaceFirst(line, u"KOPFTEIL", candidate->remark);
        if (statsText.contains(line))
            headpiece = candidate;
    }

    // Starts at 1 for the headpiece's own bonus; a rune of the same attribute is added to it.
    int headpieceBonus = 1;
    std::vector<AttributeBonus> runes;
    // Primary attributes are taken first, then the others, each in attribute id order.
    for (const bool primary : {true, false}) {
        for (const AttributeRecord* candidate : candidates) {
            if (candidate->isPrimary != primary)
                continue;
            int bonus = 0;
            // Levels are tried from 3 down, so the highest rune found counts; e.g. "Fire Magic +2
            // " followed by the notStackable text gives 2.
            for (const int level : {3, 2, 1}) {
                const QString rune =
                    candidate->remark + QStringLiteral(" +%1 ").arg(level) + texts.notStackable;
                if (statsText.contains(rune)) {
                    bonus = level;
                    break;
                }
            }
            if (bonus == 0)
                continue;
            if (candidate == headpiece)
                headpieceBonus += bonus;
            else
                runes.push_back({candidate->id, bonus});
        }
    }

    // The headpiece entry comes first and is present even without a rune, then with bonus 1.
    std::vector<AttributeBonus> result;
    if (headpiece)
        result.push_back({headpiece->id, headpieceBonus});
    result.insert(result.end(), runes.begin(), runes.end());
    return result;
}

EquipmentTemplate stripForeignArmor(const ItemDatabase& database, const EquipmentTemplate& equipment) {
    // Works on program slots, stripping with Profession::None, and converts the result back to a
    // template.
    return slotsToTemplate(
        database, stripForeignArmor(database, templateToSlots(database, equipment), Profession::None));
}

QString templateStatsText(const ItemDatabase& database, const EquipSlots& slots, int profession) {
    // The weapon's kind: its item's type, else what its prefix or suffix fits.
    const EquipSlot& weapon = slots[ProgramSlot::Weapon];
    QString weaponType;
    // Items 0 and EmptySlotId have no type, so the prefix's and then the suffix's appliesTo
    // decide; a known-looking id missing from the table leaves the type empty.
    if (weapon.itemId != EmptySlotId && weapon.itemId != 0) {
        if (const ItemRecord* item = database.items.find(weapon.itemId))
            weaponType = item->typeCode;
    } else if (const UpgradeRecord* prefix = database.upgrades.find(weapon.prefixId)) {
        weaponType = prefix->appliesTo;
    } else if (const UpgradeRecord* suffix = database.upgrades.find(weapon.suffixId)) {
        weaponType = suffix->appliesTo;
    }
    const WeaponKind* kind = weaponType.isEmpty() ? nullptr : database.weaponKinds.findType(weaponType);
    // An unknown or missing kind lets the off-hand count.
    const bool offhandCounts = !kind || kind->offhandStats == u"1";

    QString text;
    // Program slots 1 to Count in order; a slot for which slotTemplateItem yields nothing adds no
    // text.
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        if (programSlot == ProgramSlot::Offhand && !offhandCounts)
            continue;
        if (const std::optional<EquipmentItem> item = slotTemplateItem(slots, programSlot))
            text += itemStatsText(database, *item, profession) + LineBreak;
    }
    return text;
}

} // namespace tessel

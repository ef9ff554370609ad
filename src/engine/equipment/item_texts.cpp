#include "engine/equipment/item_texts.h"

#include "engine/base/file_helpers.h"
#include "engine/base/table_resource.h"
#include "engine/equipment/item_database.h"

#include <algorithm>
#include <limits>

namespace tessel {

namespace {

const QString DefaultWeaponLayout = QStringLiteral("GRUNDWERTDATEN|INSCHRIFT|PRAEFIX|SUFFIX");
const QString DamagePrefix = QStringLiteral("SCHADEN_");
const QString PartSpecificPrefix = QStringLiteral("TEILSPEZIFISCH_");
const QString LineBreak = QStringLiteral("\r\n");

// Replaces the first occurrence (case-sensitive).
void ReplaceFirst(QString& text, QStringView placeholder, const QString& value) {
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

int ModifierCountOf(const TEquipItem& item) {
    return std::min<int>(item.ModifierCount, TEquipTemplate::MaxModifiers);
}

int ItemCountOf(const TEquipTemplate& equipment) {
    return std::min<int>(equipment.ItemCount, TEquipTemplate::MaxItems);
}

// Leading and trailing "|" removed, empty lines dropped, "|" turned into CR LF.
QString CleanStatsText(QString text) {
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
QString PartSpecificLine(const QString& stats, int codeSlot) {
    const qsizetype at = stats.indexOf(u"|||");
    if (at < 0)
        return {};
    const QStringList lines = stats.mid(at + 3).split(u"||"_qs);
    const int index = codeSlot == 2 ? 0 : codeSlot == 3 ? 1 : 2;
    return index < lines.size() ? lines[index] : QString();
}

QString WeaponStatsText(const ItemDatabase& database, const TEquipItem& item,
                        const TGegenstandszuordnung* record) {
    const TWaffe* kind = record ? database.weaponKinds.findType(record->TypeCode) : nullptr;
    QString text = kind ? kind->StatsTemplate : DefaultWeaponLayout;

    QString baseValueKind = record ? record->BaseValueKind : QString();
    QString prefix, suffix, inscription;
    for (int m = 0; m < ModifierCountOf(item); ++m) {
        const TAufruestungszuordnung* upgrade =
            database.upgrades.find(item.Modifiers[static_cast<std::size_t>(m)]);
        if (!upgrade)
            continue;
        if (upgrade->UpgradeType == UpgradeType::WeaponPrefix) {
            if (upgrade->Stats.startsWith(DamagePrefix))
                baseValueKind = upgrade->Stats.mid(DamagePrefix.size());
            else
                prefix = upgrade->Stats;
        } else if (upgrade->UpgradeType == UpgradeType::WeaponSuffix) {
            suffix = upgrade->Stats;
        } else if (upgrade->UpgradeType == UpgradeType::Inscription) {
            inscription = upgrade->Name + u'|' + upgrade->Stats;
        }
    }

    // An unknown item has no requirement to show, like the PreviousItem.
    QString requirement;
    if (record && item.ItemID >= 1) {
        requirement = database.texts.Erfordert;
        ReplaceFirst(requirement, u"ATTRIBUT", record->Attribute);
        ReplaceFirst(requirement, u"GRUNDWERTART", baseValueKind);
        ReplaceFirst(requirement, u"GRUNDWERT", record->BaseValue);
    }
    ReplaceFirst(text, u"GRUNDWERTDATEN", requirement);
    ReplaceFirst(text, u"PRAEFIX", prefix);
    ReplaceFirst(text, u"SUFFIX", suffix);
    ReplaceFirst(text, u"INSCHRIFT", inscription);
    return text;
}

QString ArmorStatsText(const ItemDatabase& database, const TEquipItem& item,
                       const TGegenstandszuordnung* record, int profession) {
    const EquipmentTexts& texts = database.texts;
    QString text = texts.Ruestungsteil;
    int rating = 0;
    QString energy, head, armorClass, rune, insignia, regeneration;

    const TKlasse* owner = profession > 0 ? database.professions.find(profession) : nullptr;
    if (owner) {
        rating = owner->ArmorRating;
        armorClass = owner->ArmorClassText;
        const int s = item.CodeSlot;
        if (s == 4) {
            if (record) {
                head = texts.Kopfteil;
                ReplaceFirst(head, u"KOPFTEIL", record->Attribute);
            }
        } else {
            const QString& piece = s == 2   ? owner->ChestText
                                   : s == 3 ? owner->LegsText
                                   : s == 5 ? owner->FeetText
                                            : owner->HandsText;
            (piece.startsWith(texts.AndereStelle) ? energy : regeneration) = piece;
        }
    }

    for (int m = 0; m < ModifierCountOf(item); ++m) {
        const TAufruestungszuordnung* upgrade =
            database.upgrades.find(item.Modifiers[static_cast<std::size_t>(m)]);
        if (!upgrade)
            continue;
        if (UpgradeType::IsRune(upgrade->UpgradeType)) {
            rune = upgrade->Stats;
        } else if (upgrade->UpgradeType == UpgradeType::Insignia) {
            insignia = upgrade->Stats;
            if (insignia.startsWith(PartSpecificPrefix))
                insignia = PartSpecificLine(insignia, item.CodeSlot);
        }
    }

    QString ratingLine = texts.Ruestung;
    ReplaceFirst(ratingLine, u"RUESTUNG", QString::number(rating));
    ReplaceFirst(text, u"ENERGIE", energy);
    ReplaceFirst(text, u"RUESTUNG", ratingLine);
    ReplaceFirst(text, u"KOPFTEIL", head);
    ReplaceFirst(text, u"KLASSE", armorClass);
    ReplaceFirst(text, u"RUNE", rune);
    ReplaceFirst(text, u"BEFAEHIGUNG", insignia);
    ReplaceFirst(text, u"RUECKGEWINNUNG", regeneration);
    return text;
}

// Whether the line begins with the phrase, a blank and a digit or sign.
bool CountsFor(const QString& line, const QString& phrase) {
    if (phrase.isEmpty() || line.size() < phrase.size() + 2 || !line.startsWith(phrase) ||
        line[phrase.size()] != u' ')
        return false;
    const QChar next = line[phrase.size() + 1];
    return (next >= u'0' && next <= u'9') || next == u'+' || next == u'-';
}

int Clamped(qint64 value) {
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString ItemFullName(const ItemDatabase& database, const TEquipItem& item) {
    const TGegenstandszuordnung* record = database.items.find(item.ItemID);
    QString name = record ? record->Name : UnknownItemText;
    for (int m = 0; m < ModifierCountOf(item); ++m) {
        const TAufruestungszuordnung* upgrade =
            database.upgrades.find(item.Modifiers[static_cast<std::size_t>(m)]);
        if (!upgrade)
            return UnknownUpgradeText;
        const QString* pattern = UpgradeType::IsSuffixKind(upgrade->UpgradeType)   ? &database.texts.Suffix
                                 : UpgradeType::IsPrefixKind(upgrade->UpgradeType) ? &database.texts.Praefix
                                                                                   : nullptr;
        if (!pattern)
            continue;
        QString named = *pattern;
        ReplaceFirst(named, u"GEGENSTAND", name);
        ReplaceFirst(named, u"AUFRUESTUNG", upgrade->NamePart);
        const qsizetype removed = named.indexOf(u"ENTFERNEN");
        if (removed >= 0)
            named.remove(removed, 10);
        name = named;
    }
    return name;
}

QString ItemStatsText(const ItemDatabase& database, const TEquipItem& item, int profession) {
    const TGegenstandszuordnung* record = database.items.find(item.ItemID);
    QString text;
    if (item.CodeSlot == 0 || item.CodeSlot == 1)
        text = WeaponStatsText(database, item, record);
    else if (item.CodeSlot >= 2 && item.CodeSlot <= 6)
        text = ArmorStatsText(database, item, record, profession);
    return CleanStatsText(text);
}

QString TemplateProfession(const ItemDatabase& database, const TEquipTemplate& equipment) {
    QStringList codes;
    for (int i = 0; i < ItemCountOf(equipment); ++i) {
        const TEquipItem& item = equipment.Items[static_cast<std::size_t>(i)];
        const TGegenstandszuordnung* record = database.items.find(item.ItemID);
        if (!record)
            return ProfessionErrorText;
        codes << record->ProfessionCode;
        for (int m = 0; m < ModifierCountOf(item); ++m) {
            const TAufruestungszuordnung* upgrade =
                database.upgrades.find(item.Modifiers[static_cast<std::size_t>(m)]);
            if (!upgrade)
                return ProfessionErrorText;
            codes << upgrade->AppliesTo;
        }
    }
    int profession = 0;
    bool mixed = false;
    for (const QString& code : codes) {
        const std::optional<int> value = TableInteger(code);
        if (!value || *value < Profession::First || *value > Profession::Last)
            continue;
        if (profession == 0)
            profession = *value;
        else if (*value != profession)
            mixed = true;
    }
    if (profession == 0)
        return QStringLiteral("0");
    return mixed ? ProfessionErrorText : QString::number(profession);
}

int ProfessionIndexOf(const ItemDatabase& database, const QString& text) {
    const std::optional<int> value = TableInteger(text);
    if (value && *value >= Profession::None && *value <= Profession::Last)
        return *value;
    int found = NoProfessionIndex;
    for (int slot = 0; slot <= database.professions.highest(); ++slot) {
        const TKlasse* profession = database.professions.find(slot);
        if (profession && (profession->Key == text || profession->Name == text))
            found = slot;
    }
    return found;
}

Vitals EquipmentVitals(const ItemDatabase& database, const QString& statsText) {
    const EquipmentTexts& texts = database.texts;
    qint64 health = 480, energy = 20, healthRegeneration = 0, energyRegeneration = 2;
    qint64 nonStacking = 0;
    for (QString line : statsText.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (const QString& phrase : texts.Lebenspunkte) {
            if (!CountsFor(line, phrase))
                continue;
            const int number = FirstInteger(line);
            if (!texts.NichtStapelbar.isEmpty() && line.contains(texts.NichtStapelbar))
                nonStacking = std::max<qint64>(nonStacking, number);
            else
                health += number;
        }
        for (const QString& phrase : texts.Energie) {
            if (CountsFor(line, phrase))
                energy += FirstInteger(line);
        }
        for (const QString& phrase : texts.LebenspunkteR) {
            if (CountsFor(line, phrase))
                healthRegeneration += FirstInteger(line);
        }
        for (const QString& phrase : texts.EnergieR) {
            if (CountsFor(line, phrase))
                energyRegeneration += FirstInteger(line);
        }
    }
    return {Clamped(health + nonStacking), Clamped(energy), Clamped(healthRegeneration),
            Clamped(energyRegeneration)};
}

std::vector<AttributeBonus> AttributeBonuses(const ItemDatabase& database, const QString& statsText,
                                             int profession) {
    const TKlasse* owner = database.professions.find(profession);
    if (!owner)
        return {};
    std::vector<const TAttributszuordnung*> candidates;
    for (int id = 0; id <= Attribute::MaxId; ++id) {
        const TAttributszuordnung* attribute = database.attributes.find(id);
        // An attribute without a name in item texts can match nothing.
        if (attribute && attribute->ProfessionKey == owner->Key && !attribute->Remark.isEmpty())
            candidates.push_back(attribute);
    }

    const EquipmentTexts& texts = database.texts;
    const TAttributszuordnung* headpiece = nullptr;
    for (const TAttributszuordnung* candidate : candidates) {
        QString line = texts.Kopfteil;
        ReplaceFirst(line, u"KOPFTEIL", candidate->Remark);
        if (statsText.contains(line))
            headpiece = candidate;
    }

    int headpieceBonus = 1;
    std::vector<AttributeBonus> runes;
    for (const bool primary : {true, false}) {
        for (const TAttributszuordnung* candidate : candidates) {
            if (candidate->IsPrimary != primary)
                continue;
            int bonus = 0;
            for (const int level : {3, 2, 1}) {
                const QString rune =
                    candidate->Remark + QStringLiteral(" +%1 ").arg(level) + texts.NichtStapelbar;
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
                runes.push_back({candidate->ID, bonus});
        }
    }

    std::vector<AttributeBonus> result;
    if (headpiece)
        result.push_back({headpiece->ID, headpieceBonus});
    result.insert(result.end(), runes.begin(), runes.end());
    return result;
}

TEquipTemplate StripForeignArmor(const ItemDatabase& database, const TEquipTemplate& equipment) {
    EquipSlots slots = TemplateToSlots(database, equipment);
    const auto isFree = [&](int upgradeId) {
        const TAufruestungszuordnung* upgrade = database.upgrades.find(upgradeId);
        return upgrade && upgrade->ProfessionCode == u"X";
    };
    for (int programSlot = ProgramSlot::FirstArmor; programSlot <= ProgramSlot::Count; ++programSlot) {
        EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
        if (slot.ItemID == EmptySlotID)
            continue;
        const TGegenstandszuordnung* item = database.items.find(slot.ItemID);
        if (!item || item->ProfessionCode != u"X")
            slot.ItemID = 0;
        if (slot.PrefixID != EmptySlotID && !isFree(slot.PrefixID))
            slot.PrefixID = EmptySlotID;
        if (slot.SuffixID != EmptySlotID && !isFree(slot.SuffixID))
            slot.SuffixID = EmptySlotID;
    }
    return SlotsToTemplate(database, slots);
}

QString TemplateStatsText(const ItemDatabase& database, const EquipSlots& slots, int profession) {
    // The weapon's kind: its item's type, else what its prefix or suffix fits.
    const EquipSlot& weapon = slots[ProgramSlot::Weapon];
    QString weaponType;
    if (weapon.ItemID != EmptySlotID && weapon.ItemID != 0) {
        if (const TGegenstandszuordnung* item = database.items.find(weapon.ItemID))
            weaponType = item->TypeCode;
    } else if (const TAufruestungszuordnung* prefix = database.upgrades.find(weapon.PrefixID)) {
        weaponType = prefix->AppliesTo;
    } else if (const TAufruestungszuordnung* suffix = database.upgrades.find(weapon.SuffixID)) {
        weaponType = suffix->AppliesTo;
    }
    const TWaffe* kind = weaponType.isEmpty() ? nullptr : database.weaponKinds.findType(weaponType);
    const bool offhandCounts = !kind || kind->OffhandStats == u"1";

    QString text;
    for (int programSlot = 1; programSlot <= ProgramSlot::Count; ++programSlot) {
        if (programSlot == ProgramSlot::Offhand && !offhandCounts)
            continue;
        if (const std::optional<TEquipItem> item = SlotTemplateItem(slots, programSlot))
            text += ItemStatsText(database, *item, profession) + LineBreak;
    }
    return text;
}

} // namespace tessel

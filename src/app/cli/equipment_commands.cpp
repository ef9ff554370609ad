/*
 * Encodes and decodes equipment template codes. encodeEquipmentCommand first checks the syntax of
 * every SLOT=ITEM argument, then starts the engines, places each item into EquipSlots against the
 * item and upgrade tables, and prints the code that slotsToTemplate builds. decodeEquipmentCode
 * decodes a code, works out the profession from its items, computes health and energy, and prints
 * them either as text or as one JSON object. parseItemArgument and placeItem both report a failure
 * through an error string and a false or empty return, which the command turns into exit status 2.
 */
#include "app/cli/equipment_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/ordered_json.h"
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/base/file_helpers.h"
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/equipment/item_texts.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <QJsonArray>
#include <memory>

namespace tessel::cli {

namespace {

// Code slot names, in code slot order.
const char16_t* const CodeSlotWords[] = {u"weapon", u"offhand", u"chest", u"legs",
                                         u"head",   u"feet",    u"hands"};

// A number is only range-checked and never compared with the words: "7" gives nothing, while
// "Head" matches index 4 of CodeSlotWords, ignoring case.
std::optional<int> parseCodeSlot(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        return number >= 0 && number < ProgramSlot::Count ? std::optional<int>(number) : std::nullopt;
    for (int slot = 0; slot < ProgramSlot::Count; ++slot) {
        if (text.compare(QStringView(CodeSlotWords[slot]), Qt::CaseInsensitive) == 0)
            return slot;
    }
    return std::nullopt;
}

// Items given without a colour are gray; without modifiers, the list stays empty.
struct ItemArgument {
    int codeSlot = 0;
    int itemId = 0;
    int color = DyeColor::Gray;
    QList<int> modifiers;
};

// "SLOT=ITEM[:COLOR][:MOD,MOD,...]"; a one-line message on failure.
std::optional<ItemArgument> parseItemArgument(const QString& text, QString& error) {
    // The split is at the first "=", so the slot text can hold none.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        error = QStringLiteral("\"%1\" is not SLOT=ITEM[:COLOR][:MOD,MOD,...]").arg(text);
        return std::nullopt;
    }
    ItemArgument argument;
    const auto slot = parseCodeSlot(text.left(equals));
    if (!slot) {
        error =
            QStringLiteral("\"%1\": the slot is 0 to 6 or one of weapon, offhand, chest, legs, head, feet, "
                           "hands")
                .arg(text);
        return std::nullopt;
    }
    argument.codeSlot = *slot;

    // "head=123:5:10,11" gives the parts "123", "5" and "10,11"; "weapon=7::" gives "7" and two
    // empty parts, which keep the gray default and leave no modifiers.
    const QStringList parts = text.mid(equals + 1).split(u':');
    if (parts.size() > 3) {
        error = QStringLiteral("\"%1\" has more than ITEM, COLOR and MODS").arg(text);
        return std::nullopt;
    }
    bool ok = false;
    argument.itemId = parts[0].toInt(&ok);
    // Item 0 is allowed here; placeItem still needs it in the item table but skips its slot type
    // check.
    if (!ok || argument.itemId < 0 || argument.itemId > MaxCodeId) {
        error = QStringLiteral("\"%1\": the item is an id from 0 to %2").arg(text).arg(MaxCodeId);
        return std::nullopt;
    }
    if (parts.size() >= 2 && !parts[1].isEmpty()) {
        argument.color = parts[1].toInt(&ok);
        if (!ok || argument.color < DyeColor::Blue || argument.color > DyeColor::Gray) {
            error =
                QStringLiteral("\"%1\": the colour is 2 to 9 (2 blue, 3 green, 4 purple, 5 red, 6 yellow, "
                               "7 brown, 8 orange, 9 gray)")
                    .arg(text);
            return std::nullopt;
        }
    }
    if (parts.size() == 3 && !parts[2].isEmpty()) {
        // An empty piece, as in "1,,2", fails toInt and is reported as no upgrade id.
        for (const QString& piece : parts[2].split(u',')) {
            const int id = piece.toInt(&ok);
            if (!ok || id < 0 || id > MaxCodeId) {
                error = QStringLiteral("\"%1\": \"%2\" is no upgrade id").arg(text, piece);
                return std::nullopt;
            }
            argument.modifiers << id;
        }
    }
    return argument;
}

// The word labels an upgrade line in printEquipment; an upgrade missing from the table, or of
// another type, gets "Upgrade".
QString upgradeKindWord(const UpgradeRecord* upgrade) {
    if (!upgrade)
        return QStringLiteral("Upgrade");
    const QString& type = upgrade->upgradeType;
    if (type == UpgradeType::WeaponPrefix)
        return QStringLiteral("Prefix");
    if (type == UpgradeType::WeaponSuffix)
        return QStringLiteral("Suffix");
    if (type == UpgradeType::Inscription)
        return QStringLiteral("Inscription");
    if (type == UpgradeType::Insignia)
        return QStringLiteral("Insignia");
    if (UpgradeType::isRune(type))
        return QStringLiteral("Rune");
    return QStringLiteral("Upgrade");
}

// Puts the item into its program slot; a one-line message when it does not fit.
bool placeItem(const ItemDatabase& database, const ItemArgument& argument, EquipSlots& slots,
               QString& error) {
    // Slots are indexed by program slot, not code slot, so the duplicate check below is made on
    // the program slot.
    const int programSlot = programSlotOfCodeSlot(argument.codeSlot);
    const QString slotName = programSlotName(programSlot);
    EquipSlot& slot = slots[static_cast<std::size_t>(programSlot)];
    if (slot.inUse) {
        error = QStringLiteral("slot %1 (%2) is given twice").arg(argument.codeSlot).arg(slotName);
        return false;
    }
    const ItemRecord* item = database.items.find(argument.itemId);
    if (!item) {
        error = QStringLiteral("item %1 is not in the item table").arg(argument.itemId);
        return false;
    }
    // An item id that is not 0 must have a type code that programSlotTypeCodes allows for this
    // slot.
    if (argument.itemId != 0 && !programSlotTypeCodes(programSlot).contains(item->typeCode)) {
        error = QStringLiteral("item %1 (%2) does not fit slot %3 (%4)")
                    .arg(argument.itemId)
                    .arg(item->name)
                    .arg(argument.codeSlot)
                    .arg(slotName);
        return false;
    }
    slot.inUse = true;
    slot.itemId = argument.itemId;
    slot.color = argument.color;
    const bool armor = programSlot >= ProgramSlot::FirstArmor;
    for (const int id : argument.modifiers) {
        const UpgradeRecord* upgrade = database.upgrades.find(id);
        if (!upgrade) {
            error = QStringLiteral("upgrade %1 is not in the upgrade table").arg(id);
            return false;
        }
        const QString& type = upgrade->upgradeType;
        int* field = nullptr;
        // Armor takes an insignia as its prefix and a rune as its suffix; a weapon takes a weapon
        // prefix, a weapon suffix or an inscription. So an inscription on armor or a rune on a
        // weapon finds no field.
        if (armor ? type == UpgradeType::Insignia : type == UpgradeType::WeaponPrefix)
            field = &slot.prefixId;
        else if (armor ? UpgradeType::isRune(type) : type == UpgradeType::WeaponSuffix)
            field = &slot.suffixId;
        else if (!armor && type == UpgradeType::Inscription)
            field = &slot.inscriptionId;
        if (!field) {
            error = QStringLiteral("upgrade %1 (%2) does not fit slot %3 (%4)")
                        .arg(id)
                        .arg(upgrade->name)
                        .arg(argument.codeSlot)
                        .arg(slotName);
            return false;
        }
        // A field already holding an upgrade id is refused, so two runes on one armor piece fail
        // here.
        if (*field != EmptySlotId) {
            error = QStringLiteral("slot %1 has two upgrades of one kind (%2 and %3)")
                        .arg(argument.codeSlot)
                        .arg(*field)
                        .arg(id);
            return false;
        }
        *field = id;
    }
    return true;
}

// The number of characters a code reader takes from the text.
int codeLength(QStringView text) {
    // Counts characters until templateCharValue rejects one or MaxCodeLength is reached, so the
    // printed code leaves out whatever follows the first character the reader rejects.
    int length = 0;
    while (length < text.size() && length < TemplateBits::MaxCodeLength &&
           templateCharValue(text[length].unicode()) >= 0)
        ++length;
    return length;
}

void printEquipment(CliContext& context, const ItemDatabase& database, const EquipmentTemplate& equipment,
                    const QString& code, int profession, const Vitals& vitals) {
    QTextStream& out = context.out;
    // A header of 4 bits is shown as the old header; every other value is shown as the new one.
    out << "Equipment template (" << (equipment.headerBits == 4 ? "old header" : "new header")
        << ", item ids " << equipment.itemBits << " bits, upgrade ids " << equipment.modifierBits
        << " bits)\n";
    out << "Code:        " << code << "\n";
    out << "Items:\n";
    if (equipment.itemCount == 0)
        out << "  (none)\n";
    for (int i = 0; i < equipment.itemCount; ++i) {
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        const QString slotName = programSlotName(programSlotOfCodeSlot(item.codeSlot));
        out << "  Slot " << item.codeSlot << " ("
            << (slotName.isEmpty() ? QStringLiteral("no such slot") : slotName) << "): " << item.itemId << " "
            << itemFullName(database, item) << "\n";
        out << "    Dye:         " << item.color << " (" << DyeColor::name(item.color) << ")\n";
        for (int m = 0; m < item.modifierCount; ++m) {
            const int id = item.modifiers[static_cast<std::size_t>(m)];
            const UpgradeRecord* upgrade = database.upgrades.find(id);
            // The label is padded to 13 characters so upgrade ids line up with the value column of
            // the Dye line.
            out << "    " << (upgradeKindWord(upgrade) + u':').leftJustified(13) << id << " "
                << (upgrade ? upgrade->name : UnknownUpgradeText) << "\n";
        }
    }
    const ProfessionRecord* owner = database.professions.find(profession);
    out << "Profession:  ";
    // Both NoProfessionIndex and a profession missing from the table give the "none can use it"
    // line.
    if (profession == NoProfessionIndex || !owner)
        out << "none can use it (parts of more than one profession or unknown parts)\n";
    else
        out << owner->name << " (" << profession << ")\n";
    out << "Health:      " << vitals.health << "\n";
    out << "Energy:      " << vitals.energy << "\n";
}

QByteArray equipmentJson(const ItemDatabase& database, const EquipmentTemplate& equipment, int profession,
                         const Vitals& vitals) {
    QByteArray items;
    for (int i = 0; i < equipment.itemCount; ++i) {
        const EquipmentItem& item = equipment.items[static_cast<std::size_t>(i)];
        QJsonArray modifiers;
        for (int m = 0; m < item.modifierCount; ++m)
            modifiers.append(item.modifiers[static_cast<std::size_t>(m)]);
        // Items are joined as raw JSON text with commas and inserted with addRaw, so each item
        // keeps its own key order; two items give "[{...},{...}]".
        items += (items.isEmpty() ? "" : ",") + OrderedJsonObject()
                                                    .add(u"slot"_qs, item.codeSlot)
                                                    .add(u"id"_qs, item.itemId)
                                                    .add(u"color"_qs, item.color)
                                                    .add(u"mods"_qs, modifiers)
                                                    .add(u"name"_qs, itemFullName(database, item))
                                                    .toJson();
    }
    // NoProfessionIndex becomes JSON null, not a number.
    const QJsonValue professionValue =
        profession == NoProfessionIndex ? QJsonValue(QJsonValue::Null) : QJsonValue(profession);
    return OrderedJsonObject()
        .add(u"kind"_qs, u"equipment"_qs)
        .addRaw(u"items"_qs, "[" + items + "]")
        .add(u"profession"_qs, professionValue)
        .add(u"health"_qs, vitals.health)
        .add(u"energy"_qs, vitals.energy)
        .toJson();
}

} // namespace

int encodeEquipmentCommand(CliContext& context) {
    // --old-format is the only option; any other argument starting with "--" is an error.
    CliOptions options(context.args, {}, {u"--old-format"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());

    std::vector<ItemArgument> arguments;
    // Every argument is checked for syntax before the engines start; with no arguments, the slots
    // stay empty.
    for (const QString& text : options.positional()) {
        QString error;
        const std::optional<ItemArgument> argument = parseItemArgument(text, error);
        if (!argument)
            return context.badInput(error);
        arguments.push_back(*argument);
    }

    const auto engines = startCliEngines(context, WithSkills::No);
    if (!engines)
        return 1;
    // Value-initialised, so no slot is inUse until placeItem sets it.
    EquipSlots slots{};
    for (const ItemArgument& argument : arguments) {
        QString error;
        if (!placeItem(engines->items, argument, slots, error))
            return context.badInput(error);
    }
    const EquipmentTemplate equipment = slotsToTemplate(engines->items, slots);
    context.out << equipTemplateCode(equipment, options.flag(u"--old-format"_qs)) << "\n";
    return 0;
}

// Gives nothing when the text does not decode as an equipment template, before any engine starts
// or anything is printed; otherwise 1 when the engines fail and 0 once printed.
std::optional<int> decodeEquipmentCode(CliContext& context, const QString& code, bool json) {
    // The text is trimmed and stripLinkName is applied before decoding, and the same text is what
    // gets printed later.
    const QString text = stripLinkName(code.trimmed());
    EquipmentTemplate equipment;
    if (!decodeEquipTemplate(text, equipment))
        return std::nullopt;

    const auto engines = startCliEngines(context, WithSkills::No);
    if (!engines)
        return 1;
    const ItemDatabase& database = engines->items;
    const int profession = professionIndexOf(database, templateProfession(database, equipment));
    // The stats text gets Profession::None instead of NoProfessionIndex when no single profession
    // was found.
    const int statsProfession = profession == NoProfessionIndex ? Profession::None : profession;
    // Vitals are computed from the template turned back into slots, so health and energy reflect
    // the items and upgrades the code holds.
    const Vitals vitals = equipmentVitals(
        database, templateStatsText(database, templateToSlots(database, equipment), statsProfession));

    if (json)
        context.out << equipmentJson(database, equipment, profession, vitals) << "\n";
    else
        printEquipment(context, database, equipment, text.left(codeLength(text)), profession, vitals);
    return 0;
}

} // namespace tessel::cli

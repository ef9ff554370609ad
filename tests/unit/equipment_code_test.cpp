// The equipment template code: header, widths, dye rules, slots and
// files. Nothing here needs the item tables beyond an empty database.
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/equipment_template_file.h"
#include "engine/equipment/item_database.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// A default-constructed ItemDatabase, built on the first call and shared by every test that takes
// it.
const ItemDatabase& emptyDb() {
    static const ItemDatabase database;
    return database;
}

// Builds an in-use EquipSlot. The braces take the inscription before the suffix, so this parameter
// order differs from the field order; callers pass prefix, then suffix, then inscription.
EquipSlot slot(int item, int color = 9, int prefix = EmptySlotId, int suffix = EmptySlotId,
               int inscription = EmptySlotId) {
    return EquipSlot{item, color, prefix, inscription, suffix, true};
}

// Builds an EquipmentItem to compare against: modifiers are stored in the order given and
// modifierCount counts them. The color is narrowed to uint8_t.
EquipmentItem makeItem(int codeSlot, int id, std::initializer_list<int> modifiers = {}, int color = 9) {
    EquipmentItem item;
    item.codeSlot = codeSlot;
    item.itemId = id;
    item.color = static_cast<std::uint8_t>(color);
    for (const int modifier : modifiers)
        item.modifiers[item.modifierCount++] = modifier;
    return item;
}

// Writes each (width, value) pair back to back from bit 0 and turns exactly the bits written into
// a code. The rejection tests use it for headers built by hand; for example, {{4, 15}, {4, 0},
// {20, 0}} is 28 bits whose first four hold 15.
QString codeOfBits(std::initializer_list<std::pair<int, int>> fields) {
    TemplateBits bits;
    int position = 0;
    for (const auto& [count, value] : fields) {
        writeBits(bits, position, count, static_cast<std::uint64_t>(value));
        position += count;
    }
    return bitsToCode(bits, position);
}

} // namespace

// An empty template has an 8-bit header, widths of 1 and no items, which comes to 19 bits. Bits 0
// to 29 are set to 1 first, so the test can see the encoder clear the padding. Four six-bit
// characters hold 24 bits, so bits 19 to 23 are padding and must read 0.
TEST(EquipTemplateCode, AnEmptyTemplateEncodesToPEBA) {
    const EquipmentTemplate empty = slotsToTemplate(emptyDb(), EquipSlots{});
    EXPECT_EQ(empty.headerBits, 8);
    EXPECT_EQ(empty.itemBits, 1);
    EXPECT_EQ(empty.modifierBits, 1);
    EXPECT_EQ(empty.itemCount, 0);

    TemplateBits bits;
    for (int i = 0; i < 30; ++i)
        bits.setBit(i, 1); // the padding is zeroed by the encoder
    const int count = encodeEquipTemplate(empty, bits, false);
    EXPECT_EQ(count, 19);
    for (int i = 19; i < 24; ++i)
        EXPECT_EQ(bits.bit(i), 0) << i;
    EXPECT_EQ(bitsToCode(bits, count), u"PEBA");
    EXPECT_EQ(equipTemplateCode(empty, false), u"PEBA");
    EXPECT_EQ(equipTemplateBitLength(empty), 19);
}

// Each width grows to the bit length of the largest id present. 255 fits in 8 bits and 256 needs
// 9; item 512 needs 10 while modifier 389 fits in 9; id 0 still takes 1 bit and 32767 takes 15.
// Slot 1 always holds modifier 1, so every row has two items.
TEST(EquipTemplateCode, WidthsFitTheLargestIds) {
    struct Case {
        int item;
        int modifier;
        int itemBits;
        int modifierBits;
    };
    for (const Case& c :
         {Case{0, EmptySlotId, 1, 1}, Case{1, 1, 1, 1}, Case{2, 3, 2, 2}, Case{255, 255, 8, 8},
          Case{256, 256, 9, 9}, Case{512, 389, 10, 9}, Case{32767, 32767, 15, 15}}) {
        EquipSlots slots{};
        slots[1] = slot(1, 9, 1);
        slots[4] = slot(c.item, 9, EmptySlotId, c.modifier);
        const EquipmentTemplate equipment = slotsToTemplate(emptyDb(), slots);
        EXPECT_EQ(equipment.itemBits, c.itemBits) << c.item;
        EXPECT_EQ(equipment.modifierBits, c.modifierBits) << c.modifier;

        EquipmentTemplate decoded;
        ASSERT_TRUE(decodeEquipTemplate(equipTemplateCode(equipment, false), decoded));
        EXPECT_EQ(decoded.items[1].itemId, c.item);
        // Decoding must give back type 15, the 8-bit header, the computed widths and both items,
        // so nothing the encoder wrote is lost.
        EXPECT_EQ(decoded,
                  (EquipmentTemplate{15, 8, equipment.itemBits, equipment.modifierBits, 2, equipment.items}));
    }
}

TEST(EquipTemplateCode, DyeRules) {
    // Colors 2 to 8 are kept, and every other value becomes 9, including 0, 1, 10, 15, negatives
    // and EmptySlotId. For example, 5 stays 5 and 10 becomes 9.
    for (const int color : {2, 3, 4, 5, 6, 7, 8, 9, 1, 10, 0, 11, 15, -3, EmptySlotId}) {
        EquipSlots slots{};
        slots[3] = slot(77, color); // headgear; item 77 is unknown here, so not undyeable
        slots[5] = slot(1, color);
        const EquipmentTemplate equipment = slotsToTemplate(emptyDb(), slots);
        const int expected = color >= 2 && color <= 8 ? color : 9;
        ASSERT_EQ(equipment.itemCount, 2);
        EXPECT_EQ(equipment.items[0].color, expected) << color;
        EXPECT_EQ(equipment.items[1].color, expected) << color;
    }
}

TEST(EquipTemplateCode, SlotsInUseAreWrittenInCodeSlotOrder) {
    EquipSlots slots{};
    for (int programSlot = 1; programSlot <= 7; ++programSlot)
        slots[static_cast<std::size_t>(programSlot)] = slot(100 + programSlot, programSlot + 1);
    // Items come out sorted by code slot, not by program slot. Program slots 1, 3, 4, 5, 6 and 7
    // map to code slots 0, 4, 2, 6, 3 and 5, which sort to 0, 2, 3, 4, 5, 6. So items[2] is
    // program slot 6 and items[4] is program slot 7, with color 8.
    slots[2].inUse = false; // an unused slot is not saved, whatever it holds
    slots[6] = slot(0);     // in use, no upgrades: modifier count 0
    slots[7].prefixId = 12;
    slots[7].inscriptionId = 30;
    slots[7].suffixId = 20;
    const EquipmentTemplate equipment = slotsToTemplate(emptyDb(), slots);
    ASSERT_EQ(equipment.itemCount, 6);
    const int codeSlots[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(equipment.items[static_cast<std::size_t>(i)].codeSlot, codeSlots[i]);
    EXPECT_EQ(equipment.items[0], makeItem(0, 101, {}, 2));
    EXPECT_EQ(equipment.items[2], makeItem(3, 0, {}, 9));
    EXPECT_EQ(equipment.items[4], makeItem(5, 107, {12, 20, 30}, 8)) << "prefix, suffix, inscription";
}

// Item ids -1 and 40000 drop their whole slot, since 40000 is above 32767, the largest 15-bit
// value. In the third slot the prefix -7 and the suffix 40000 are dropped while inscription 3
// stays. Program slot 3 becomes code slot 4.
TEST(EquipTemplateCode, IdsNoCodeCanCarryAreLeftOut) {
    EquipSlots slots{};
    slots[1] = slot(-1);
    slots[2] = slot(40000);
    slots[3] = slot(5, 9, -7, 40000, 3);
    const EquipmentTemplate equipment = slotsToTemplate(emptyDb(), slots);
    ASSERT_EQ(equipment.itemCount, 1);
    EXPECT_EQ(equipment.items[0], makeItem(4, 5, {3}));
}

// PEBA decodes to type 15 with an 8-bit header. An old-format code has a 4-bit header whose value
// is 1, held in the low four bits of the first character, and it decodes with type 0. Encoding it
// again without oldFormat writes the 8-bit header, whose code starts with P.
TEST(EquipTemplateDecode, Headers) {
    EquipmentTemplate equipment;
    ASSERT_TRUE(decodeEquipTemplate(u"PEBA", equipment));
    EXPECT_EQ(equipment.templateType, 15);
    EXPECT_EQ(equipment.headerBits, 8);
    EXPECT_EQ(equipment.itemCount, 0);

    // The old header: 4 bits "1" and no version.
    EquipmentTemplate old;
    old.itemBits = 9;
    old.modifierBits = 9;
    old.itemCount = 1;
    old.items[0] = makeItem(4, 300, {290, 35}, 4);
    const QString oldCode = equipTemplateCode(old, true);
    EXPECT_EQ(templateCharValue(oldCode[0].unicode()) & 15, 1);
    ASSERT_TRUE(decodeEquipTemplate(oldCode, equipment));
    EXPECT_EQ(equipment.headerBits, 4);
    EXPECT_EQ(equipment.templateType, 0);
    EXPECT_EQ(equipment.items[0], old.items[0]);
    // Encoding it again with oldFormat off writes the new header.
    const QString newCode = equipTemplateCode(equipment, false);
    EXPECT_TRUE(newCode.startsWith(u'P'));
    EquipmentTemplate again;
    ASSERT_TRUE(decodeEquipTemplate(newCode, again));
    EXPECT_EQ(again.headerBits, 8);
    EXPECT_EQ(again.items[0], old.items[0]);
}

TEST(EquipTemplateDecode, RejectsOtherStartsAndLeavesTheTemplate) {
    EquipmentTemplate equipment;
    equipment.itemCount = 3;
    // Rejected: a type 15 header with version 1, a type 14 skill header, an old skill header, the
    // empty string, and any text whose first character is outside the alphabet. Each rejection
    // must leave itemCount at 3.
    const QString rejected[] = {
        codeOfBits({{4, 15}, {4, 1}, {4, 1}, {4, 1}, {3, 0}}), // type 15, version 1
        codeOfBits({{4, 14}, {4, 0}, {20, 0}}),                // a skill code
        codeOfBits({{4, 0}, {20, 0}}),                         // an old skill code
        u""_qs,
        u" PEBA"_qs,
        u"!PEBA"_qs,
        u"\u00e9PEBA"_qs,
    };
    for (const QString& code : rejected) {
        EXPECT_FALSE(decodeEquipTemplate(code, equipment)) << code.toStdString();
        EXPECT_EQ(equipment.itemCount, 3);
    }
    // The code ends at the first character outside the alphabet.
    EXPECT_TRUE(decodeEquipTemplate(u"PEBA and more", equipment));
    EXPECT_EQ(equipment.itemCount, 0);
}

// Seven items, each with a 15-bit id, three 15-bit modifiers and color 15, come to 502 bits. 83
// characters hold only 498 bits, so 84 are needed, which must stay within MaxCodeLength.
TEST(EquipTemplateDecode, FieldsReachTheirWidestAndBitsPastTheEndReadAsZero) {
    EquipmentTemplate widest;
    widest.itemBits = 15;
    widest.modifierBits = 15;
    widest.itemCount = 7;
    for (int i = 0; i < 7; ++i)
        widest.items[static_cast<std::size_t>(i)] = makeItem(7, 32767, {32767, 32766, 1}, 15);
    widest.templateType = 15;
    widest.headerBits = 8;
    const QString code = equipTemplateCode(widest, false);
    EXPECT_EQ(equipTemplateBitLength(widest), 502);
    EXPECT_EQ(code.size(), 84);
    EXPECT_LE(code.size(), TemplateBits::MaxCodeLength);
    EquipmentTemplate decoded;
    ASSERT_TRUE(decodeEquipTemplate(code, decoded));
    EXPECT_EQ(decoded, widest);

    // A code cut short is no code, however its fields would read.
    EXPECT_FALSE(decodeEquipTemplate(code.left(4), decoded));
    EXPECT_FALSE(decodeEquipTemplate(code.chopped(1), decoded));
    EXPECT_EQ(decoded, widest) << "a rejected code leaves the template alone";
}

// Values beyond their fields are clamped when encoding: widths 40 and 16 come back as 15,
// itemCount 200 as 7, and an item whose modifierCount is 250 decodes with its three real
// modifiers.
TEST(EquipTemplateEncode, CountsAndWidthsAreLimitedToTheirFields) {
    EquipmentTemplate equipment;
    equipment.itemBits = 40;
    equipment.modifierBits = 16;
    equipment.itemCount = 200;
    for (auto& item : equipment.items) {
        item = makeItem(1, 32767, {1, 2, 3}, 2);
        item.modifierCount = 250;
    }
    EquipmentTemplate decoded;
    ASSERT_TRUE(decodeEquipTemplate(equipTemplateCode(equipment, false), decoded));
    EXPECT_EQ(decoded.itemBits, 15);
    EXPECT_EQ(decoded.modifierBits, 15);
    EXPECT_EQ(decoded.itemCount, 7);
    EXPECT_EQ(decoded.items[6], makeItem(1, 32767, {1, 2, 3}, 2));
}

// findTemplateItem returns the last item with the given code slot, so slot 2 gives item 12 rather
// than 10. Code slot 7 is present in the template, but templateToSlots drops it, just as it drops
// modifier 99, which the empty database does not know. Code slot 2 lands in program slot 4 and
// code slot 1 in program slot 2.
TEST(EquipSlotsConversion, LastItemOfACodeSlotWinsAndCodeSlot7IsDropped) {
    EquipmentTemplate equipment;
    equipment.itemCount = 4;
    equipment.items[0] = makeItem(2, 10, {}, 3);
    equipment.items[1] = makeItem(7, 11);
    equipment.items[2] = makeItem(2, 12, {}, 5);
    equipment.items[3] = makeItem(1, 13, {99}); // upgrades the tables do not know are dropped
    EXPECT_EQ(findTemplateItem(equipment, 2), makeItem(2, 12, {}, 5));
    EXPECT_TRUE(hasTemplateItem(equipment, 7));
    EXPECT_FALSE(hasTemplateItem(equipment, 0));
    EXPECT_EQ(findTemplateItem(equipment, 0), std::nullopt);
    // itemCount 255 is far above the seven stored items; the lookup stays within them and item 6
    // is not found.
    equipment.itemCount = 255; // never reads past the seven items
    EXPECT_FALSE(hasTemplateItem(equipment, 6));
    equipment.itemCount = 4;

    const EquipSlots slots = templateToSlots(emptyDb(), equipment);
    EXPECT_EQ(slots[4], (EquipSlot{12, 5, EmptySlotId, EmptySlotId, EmptySlotId, true}));
    EXPECT_EQ(slots[2], (EquipSlot{13, 9, EmptySlotId, EmptySlotId, EmptySlotId, true}));
    EXPECT_EQ(slots[0], EquipSlot{});
    for (const int unused : {1, 3, 5, 6, 7})
        EXPECT_EQ(slots[static_cast<std::size_t>(unused)], EquipSlot{}) << unused;
}

// All seven slots are in use with distinct items and colors, so the round trip from code to slots
// must return the input, and encoding those slots again must give the same code.
TEST(EquipSlotsConversion, DecodeToSlotsAndBackGivesTheSameCode) {
    EquipSlots slots{};
    slots[1] = slot(336, 4);
    slots[2] = slot(130, 2);
    slots[3] = slot(77, 9);
    slots[4] = slot(216, 8);
    slots[5] = slot(217, 3);
    slots[6] = slot(218, 5);
    slots[7] = slot(215, 6);
    const QString code = equipTemplateCode(slotsToTemplate(emptyDb(), slots), false);
    EquipmentTemplate decoded;
    ASSERT_TRUE(decodeEquipTemplate(code, decoded));
    EXPECT_EQ(templateToSlots(emptyDb(), decoded), slots);
    EXPECT_EQ(equipTemplateCode(slotsToTemplate(emptyDb(), templateToSlots(emptyDb(), decoded)), false),
              code);
}

TEST(ProgramSlots, NumberingsAndNames) {
    // Program slots 1 to 7 map to code slots 0, 1, 4, 2, 6, 3 and 5 and back again. Any program
    // slot outside 1 to 7 gives -1, and any code slot outside 0 to 6 gives 0.
    const int codeOfProgram[] = {0, 1, 4, 2, 6, 3, 5};
    for (int programSlot = 1; programSlot <= 7; ++programSlot) {
        EXPECT_EQ(codeSlotOfProgramSlot(programSlot), codeOfProgram[programSlot - 1]);
        EXPECT_EQ(programSlotOfCodeSlot(codeOfProgram[programSlot - 1]), programSlot);
    }
    for (const int outside : {-1, 0, 8, 31337})
        EXPECT_EQ(codeSlotOfProgramSlot(outside), -1);
    for (const int outside : {-1, 7, 8})
        EXPECT_EQ(programSlotOfCodeSlot(outside), 0);
    EXPECT_EQ(programSlotName(2), u"Offhand Item");
    EXPECT_EQ(programSlotName(5), u"Hand Armor");
    // programSlotTypeCodes lists the item type codes a program slot accepts: nine for slot 1, two
    // for slot 2 and none for slot 0.
    EXPECT_EQ(programSlotTypeCodes(1).size(), 9);
    EXPECT_EQ(programSlotTypeCodes(2), (QStringList{u"SD"_qs, u"FS"_qs}));
    EXPECT_TRUE(programSlotTypeCodes(0).isEmpty());
}

// A written file holds the code followed by CRLF as its one line. Reading uses only the first
// line, so a file starting with PEBA decodes to no items despite a longer code after it. A file
// whose first line is not a code fails even though PEBA follows.
TEST(EquipTemplateFile, FirstLineIsReadAndCodePlusCrLfIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"monk.txt"_qs);
    EquipmentTemplate equipment;
    equipment.itemBits = 9;
    equipment.modifierBits = 9;
    equipment.itemCount = 1;
    equipment.items[0] = makeItem(0, 336, {108, 150, 335}, 4);
    const Result<void> saved = writeEquipTemplateFile(path, equipment, false);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const QByteArray written = test::readBytes(path);
    EXPECT_TRUE(written.endsWith("\r\n"));
    EXPECT_EQ(written.count('\n'), 1);
    EXPECT_EQ(QString::fromLatin1(written.chopped(2)), equipTemplateCode(equipment, false));

    EquipmentTemplate read;
    ASSERT_TRUE(readEquipTemplateFile(path, read));
    EXPECT_EQ(read.items[0], equipment.items[0]);

    test::writeBytes(path, "PEBA\nPkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA\r\n");
    ASSERT_TRUE(readEquipTemplateFile(path, read));
    EXPECT_EQ(read.itemCount, 0) << "only the first line counts";

    test::writeBytes(path, "not a code\r\nPEBA");
    EXPECT_FALSE(readEquipTemplateFile(path, read));
    // A file that is missing cannot be read, and a write into folders that do not exist fails with
    // a non-empty error.
    EXPECT_FALSE(readEquipTemplateFile(dir.filePath(u"missing.txt"_qs), read));
    const Result<void> failed =
        writeEquipTemplateFile(dir.filePath(u"no/such/folder/x.txt"_qs), equipment, false);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
}

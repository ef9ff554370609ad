// The equipment template code: header, widths, dye rules, slots and
// files. Nothing here needs the item tables beyond an empty database.
#include "engine/base/template_bits.h"
#include "engine/equipment/equip_template.h"
#include "engine/equipment/equip_template_file.h"
#include "engine/equipment/item_database.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

const ItemDatabase& EmptyDb() {
    static const ItemDatabase database;
    return database;
}

EquipSlot Slot(int item, int color = 9, int prefix = EmptySlotID, int suffix = EmptySlotID,
               int inscription = EmptySlotID) {
    return EquipSlot{item, color, prefix, inscription, suffix, true};
}

TEquipItem Item(int codeSlot, int id, std::initializer_list<int> modifiers = {}, int color = 9) {
    TEquipItem item;
    item.CodeSlot = codeSlot;
    item.ItemID = id;
    item.Color = static_cast<std::uint8_t>(color);
    for (const int modifier : modifiers)
        item.Modifiers[item.ModifierCount++] = modifier;
    return item;
}

QString CodeOfBits(std::initializer_list<std::pair<int, int>> fields) {
    TemplateBits bits;
    int position = 0;
    for (const auto& [count, value] : fields) {
        WriteBits(bits, position, count, static_cast<std::uint64_t>(value));
        position += count;
    }
    return BitsToCode(bits, position);
}

} // namespace

TEST(EquipTemplateCode, AnEmptyTemplateEncodesToPEBA) {
    const TEquipTemplate empty = SlotsToTemplate(EmptyDb(), EquipSlots{});
    EXPECT_EQ(empty.HeaderBits, 8);
    EXPECT_EQ(empty.ItemBits, 1);
    EXPECT_EQ(empty.ModifierBits, 1);
    EXPECT_EQ(empty.ItemCount, 0);

    TemplateBits bits;
    for (int i = 0; i < 30; ++i)
        bits.setBit(i, 1); // the padding is zeroed by the encoder
    const int count = EncodeEquipTemplate(empty, bits, false);
    EXPECT_EQ(count, 19);
    for (int i = 19; i < 24; ++i)
        EXPECT_EQ(bits.bit(i), 0) << i;
    EXPECT_EQ(BitsToCode(bits, count), u"PEBA");
    EXPECT_EQ(EquipTemplateCode(empty, false), u"PEBA");
    EXPECT_EQ(EquipTemplateBitLength(empty), 19);
}

TEST(EquipTemplateCode, WidthsFitTheLargestIds) {
    struct Case {
        int item;
        int modifier;
        int itemBits;
        int modifierBits;
    };
    for (const Case& c :
         {Case{0, EmptySlotID, 1, 1}, Case{1, 1, 1, 1}, Case{2, 3, 2, 2}, Case{255, 255, 8, 8},
          Case{256, 256, 9, 9}, Case{512, 389, 10, 9}, Case{32767, 32767, 15, 15}}) {
        EquipSlots slots{};
        slots[1] = Slot(1, 9, 1);
        slots[4] = Slot(c.item, 9, EmptySlotID, c.modifier);
        const TEquipTemplate equipment = SlotsToTemplate(EmptyDb(), slots);
        EXPECT_EQ(equipment.ItemBits, c.itemBits) << c.item;
        EXPECT_EQ(equipment.ModifierBits, c.modifierBits) << c.modifier;

        TEquipTemplate decoded;
        ASSERT_TRUE(DecodeEquipTemplate(EquipTemplateCode(equipment, false), decoded));
        EXPECT_EQ(decoded.Items[1].ItemID, c.item);
        EXPECT_EQ(decoded,
                  (TEquipTemplate{15, 8, equipment.ItemBits, equipment.ModifierBits, 2, equipment.Items}));
    }
}

TEST(EquipTemplateCode, DyeRules) {
    for (const int color : {2, 3, 4, 5, 6, 7, 8, 9, 1, 10, 0, 11, 15, -3, EmptySlotID}) {
        EquipSlots slots{};
        slots[3] = Slot(77, color); // headgear; item 77 is unknown here, so not undyeable
        slots[5] = Slot(1, color);
        const TEquipTemplate equipment = SlotsToTemplate(EmptyDb(), slots);
        const int expected = color >= 2 && color <= 8 ? color : 9;
        ASSERT_EQ(equipment.ItemCount, 2);
        EXPECT_EQ(equipment.Items[0].Color, expected) << color;
        EXPECT_EQ(equipment.Items[1].Color, expected) << color;
    }
}

TEST(EquipTemplateCode, SlotsInUseAreWrittenInCodeSlotOrder) {
    EquipSlots slots{};
    for (int programSlot = 1; programSlot <= 7; ++programSlot)
        slots[static_cast<std::size_t>(programSlot)] = Slot(100 + programSlot, programSlot + 1);
    slots[2].InUse = false; // an unused slot is not saved, whatever it holds
    slots[6] = Slot(0);     // in use, no upgrades: modifier count 0
    slots[7].PrefixID = 12;
    slots[7].InscriptionID = 30;
    slots[7].SuffixID = 20;
    const TEquipTemplate equipment = SlotsToTemplate(EmptyDb(), slots);
    ASSERT_EQ(equipment.ItemCount, 6);
    const int codeSlots[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(equipment.Items[static_cast<std::size_t>(i)].CodeSlot, codeSlots[i]);
    EXPECT_EQ(equipment.Items[0], Item(0, 101, {}, 2));
    EXPECT_EQ(equipment.Items[2], Item(3, 0, {}, 9));
    EXPECT_EQ(equipment.Items[4], Item(5, 107, {12, 20, 30}, 8)) << "prefix, suffix, inscription";
}

TEST(EquipTemplateCode, IdsNoCodeCanCarryAreLeftOut) {
    EquipSlots slots{};
    slots[1] = Slot(-1);
    slots[2] = Slot(40000);
    slots[3] = Slot(5, 9, -7, 40000, 3);
    const TEquipTemplate equipment = SlotsToTemplate(EmptyDb(), slots);
    ASSERT_EQ(equipment.ItemCount, 1);
    EXPECT_EQ(equipment.Items[0], Item(4, 5, {3}));
}

TEST(EquipTemplateDecode, Headers) {
    TEquipTemplate equipment;
    ASSERT_TRUE(DecodeEquipTemplate(u"PEBA", equipment));
    EXPECT_EQ(equipment.TemplateType, 15);
    EXPECT_EQ(equipment.HeaderBits, 8);
    EXPECT_EQ(equipment.ItemCount, 0);

    // The old header: 4 bits "1" and no version.
    TEquipTemplate old;
    old.ItemBits = 9;
    old.ModifierBits = 9;
    old.ItemCount = 1;
    old.Items[0] = Item(4, 300, {290, 35}, 4);
    const QString oldCode = EquipTemplateCode(old, true);
    EXPECT_EQ(TemplateCharValue(oldCode[0].unicode()) & 15, 1);
    ASSERT_TRUE(DecodeEquipTemplate(oldCode, equipment));
    EXPECT_EQ(equipment.HeaderBits, 4);
    EXPECT_EQ(equipment.TemplateType, 0);
    EXPECT_EQ(equipment.Items[0], old.Items[0]);
    // Encoding it again with OldFormat off writes the new header.
    const QString newCode = EquipTemplateCode(equipment, false);
    EXPECT_TRUE(newCode.startsWith(u'P'));
    TEquipTemplate again;
    ASSERT_TRUE(DecodeEquipTemplate(newCode, again));
    EXPECT_EQ(again.HeaderBits, 8);
    EXPECT_EQ(again.Items[0], old.Items[0]);
}

TEST(EquipTemplateDecode, RejectsOtherStartsAndLeavesTheTemplate) {
    TEquipTemplate equipment;
    equipment.ItemCount = 3;
    const QString rejected[] = {
        CodeOfBits({{4, 15}, {4, 1}, {4, 1}, {4, 1}, {3, 0}}), // type 15, version 1
        CodeOfBits({{4, 14}, {4, 0}, {20, 0}}),                // a skill code
        CodeOfBits({{4, 0}, {20, 0}}),                         // an old skill code
        u""_qs,
        u" PEBA"_qs,
        u"!PEBA"_qs,
        u"\u00e9PEBA"_qs,
    };
    for (const QString& code : rejected) {
        EXPECT_FALSE(DecodeEquipTemplate(code, equipment)) << code.toStdString();
        EXPECT_EQ(equipment.ItemCount, 3);
    }
    // The code ends at the first character outside the alphabet.
    EXPECT_TRUE(DecodeEquipTemplate(u"PEBA and more", equipment));
    EXPECT_EQ(equipment.ItemCount, 0);
}

TEST(EquipTemplateDecode, FieldsReachTheirWidestAndBitsPastTheEndReadAsZero) {
    TEquipTemplate widest;
    widest.ItemBits = 15;
    widest.ModifierBits = 15;
    widest.ItemCount = 7;
    for (int i = 0; i < 7; ++i)
        widest.Items[static_cast<std::size_t>(i)] = Item(7, 32767, {32767, 32766, 1}, 15);
    widest.TemplateType = 15;
    widest.HeaderBits = 8;
    const QString code = EquipTemplateCode(widest, false);
    EXPECT_EQ(EquipTemplateBitLength(widest), 502);
    EXPECT_EQ(code.size(), 84);
    EXPECT_LE(code.size(), TemplateBits::MaxCodeLength);
    TEquipTemplate decoded;
    ASSERT_TRUE(DecodeEquipTemplate(code, decoded));
    EXPECT_EQ(decoded, widest);

    // A code cut short: what is missing reads as zero bits.
    ASSERT_TRUE(DecodeEquipTemplate(code.left(4), decoded));
    EXPECT_EQ(decoded.ItemBits, 15);
    EXPECT_EQ(decoded.ItemCount, 7);
    EXPECT_EQ(decoded.Items[6], TEquipItem{});
    EXPECT_GT(EquipTemplateBitLength(decoded), 24);
}

TEST(EquipTemplateEncode, CountsAndWidthsAreLimitedToTheirFields) {
    TEquipTemplate equipment;
    equipment.ItemBits = 40;
    equipment.ModifierBits = 16;
    equipment.ItemCount = 200;
    for (auto& item : equipment.Items) {
        item = Item(1, 32767, {1, 2, 3}, 2);
        item.ModifierCount = 250;
    }
    TEquipTemplate decoded;
    ASSERT_TRUE(DecodeEquipTemplate(EquipTemplateCode(equipment, false), decoded));
    EXPECT_EQ(decoded.ItemBits, 15);
    EXPECT_EQ(decoded.ModifierBits, 15);
    EXPECT_EQ(decoded.ItemCount, 7);
    EXPECT_EQ(decoded.Items[6], Item(1, 32767, {1, 2, 3}, 2));
}

TEST(EquipSlotsConversion, LastItemOfACodeSlotWinsAndCodeSlot7IsDropped) {
    TEquipTemplate equipment;
    equipment.ItemCount = 4;
    equipment.Items[0] = Item(2, 10, {}, 3);
    equipment.Items[1] = Item(7, 11);
    equipment.Items[2] = Item(2, 12, {}, 5);
    equipment.Items[3] = Item(1, 13, {99}); // upgrades the tables do not know are dropped
    EXPECT_EQ(FindTemplateItem(equipment, 2), Item(2, 12, {}, 5));
    EXPECT_TRUE(HasTemplateItem(equipment, 7));
    EXPECT_FALSE(HasTemplateItem(equipment, 0));
    EXPECT_EQ(FindTemplateItem(equipment, 0), std::nullopt);
    equipment.ItemCount = 255; // never reads past the seven items
    EXPECT_FALSE(HasTemplateItem(equipment, 6));
    equipment.ItemCount = 4;

    const EquipSlots slots = TemplateToSlots(EmptyDb(), equipment);
    EXPECT_EQ(slots[4], (EquipSlot{12, 5, EmptySlotID, EmptySlotID, EmptySlotID, true}));
    EXPECT_EQ(slots[2], (EquipSlot{13, 9, EmptySlotID, EmptySlotID, EmptySlotID, true}));
    EXPECT_EQ(slots[0], EquipSlot{});
    for (const int unused : {1, 3, 5, 6, 7})
        EXPECT_EQ(slots[static_cast<std::size_t>(unused)], EquipSlot{}) << unused;
}

TEST(EquipSlotsConversion, DecodeToSlotsAndBackGivesTheSameCode) {
    EquipSlots slots{};
    slots[1] = Slot(336, 4);
    slots[2] = Slot(130, 2);
    slots[3] = Slot(77, 9);
    slots[4] = Slot(216, 8);
    slots[5] = Slot(217, 3);
    slots[6] = Slot(218, 5);
    slots[7] = Slot(215, 6);
    const QString code = EquipTemplateCode(SlotsToTemplate(EmptyDb(), slots), false);
    TEquipTemplate decoded;
    ASSERT_TRUE(DecodeEquipTemplate(code, decoded));
    EXPECT_EQ(TemplateToSlots(EmptyDb(), decoded), slots);
    EXPECT_EQ(EquipTemplateCode(SlotsToTemplate(EmptyDb(), TemplateToSlots(EmptyDb(), decoded)), false),
              code);
}

TEST(ProgramSlots, NumberingsAndNames) {
    const int codeOfProgram[] = {0, 1, 4, 2, 6, 3, 5};
    for (int programSlot = 1; programSlot <= 7; ++programSlot) {
        EXPECT_EQ(CodeSlotOfProgramSlot(programSlot), codeOfProgram[programSlot - 1]);
        EXPECT_EQ(ProgramSlotOfCodeSlot(codeOfProgram[programSlot - 1]), programSlot);
    }
    for (const int outside : {-1, 0, 8, 31337})
        EXPECT_EQ(CodeSlotOfProgramSlot(outside), -1);
    for (const int outside : {-1, 7, 8})
        EXPECT_EQ(ProgramSlotOfCodeSlot(outside), 0);
    EXPECT_EQ(ProgramSlotName(2), u"Offhand Item");
    EXPECT_EQ(ProgramSlotName(5), u"Hand Armor");
    EXPECT_EQ(ProgramSlotTypeCodes(1).size(), 9);
    EXPECT_EQ(ProgramSlotTypeCodes(2), (QStringList{u"SD"_qs, u"FS"_qs}));
    EXPECT_TRUE(ProgramSlotTypeCodes(0).isEmpty());
}

TEST(EquipTemplateFile, FirstLineIsReadAndCodePlusCrLfIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"monk.txt"_qs);
    TEquipTemplate equipment;
    equipment.ItemBits = 9;
    equipment.ModifierBits = 9;
    equipment.ItemCount = 1;
    equipment.Items[0] = Item(0, 336, {108, 150, 335}, 4);
    QString error;
    ASSERT_TRUE(WriteEquipTemplateFile(path, equipment, false, &error)) << error.toStdString();
    const QByteArray written = test::ReadBytes(path);
    EXPECT_TRUE(written.endsWith("\r\n"));
    EXPECT_EQ(written.count('\n'), 1);
    EXPECT_EQ(QString::fromLatin1(written.chopped(2)), EquipTemplateCode(equipment, false));

    TEquipTemplate read;
    ASSERT_TRUE(ReadEquipTemplateFile(path, read));
    EXPECT_EQ(read.Items[0], equipment.Items[0]);

    test::WriteBytes(path, "PEBA\nPkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA\r\n");
    ASSERT_TRUE(ReadEquipTemplateFile(path, read));
    EXPECT_EQ(read.ItemCount, 0) << "only the first line counts";

    test::WriteBytes(path, "not a code\r\nPEBA");
    EXPECT_FALSE(ReadEquipTemplateFile(path, read));
    EXPECT_FALSE(ReadEquipTemplateFile(dir.filePath(u"missing.txt"_qs), read));
    EXPECT_FALSE(WriteEquipTemplateFile(dir.filePath(u"no/such/folder/x.txt"_qs), equipment, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

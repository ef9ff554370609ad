// A skill database file: validation and loading. Whatever the text, both end,
// and a load that succeeds holds only ids of the table.
#include "engine/base/base_tables.h"
#include "engine/skills/skill_database_validator.h"
#include "engine/skills/skill_engine.h"
#include "platform/ansi_text.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The bytes are converted with ansiToText and split into lines; the validator and the engine
    // both get these same lines.
    const QStringList lines = tessel::splitTextLines(tessel::ansiToText(bytes));

    // Loaded once; a header line, two rows and END. If the load fails, the process aborts before
    // any input is judged.
    static const tessel::AttributeTable attributes = [] {
        tessel::AttributeTable table;
        if (!table.load("h\r\n0;a;Fast Casting;FC;5;1;x\r\n-1;n;None;-;-;0;x\r\nEND"))
            std::abort();
        return table;
    }();
    // Slots 0 to 34 each get their own id; the rest of the table stays value-initialized.
    static const tessel::SkillTypeTable types = [] {
        tessel::SkillTypeTable table{};
        for (int id = 0; id < 35; ++id)
            table[static_cast<std::size_t>(id)].id = id;
        return table;
    }();
    (void)tessel::validateSkillDatabaseLines(lines, attributes, types);

    tessel::SkillEngine engine;
    // After a successful load, every slot that is not empty must have an id from 0 to MaxId, a
    // campaign from 0 to 4 and a skill type of at most 40.
    if (engine.loadSkillDatabaseLines(lines)) {
        for (const auto& skill : engine.skills().slots()) {
            if (skill.id != tessel::EmptySlotId &&
                (skill.id < 0 || skill.id > tessel::SkillTable::MaxId || skill.campaign < 0 ||
                 skill.campaign > 4 || skill.skillType > 40))
                std::abort();
        }
    }
    return 0;
}

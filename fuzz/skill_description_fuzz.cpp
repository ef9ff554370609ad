// A skill description from a database: the value ranges at several ranks, the
// weapon spell duration, the creature line and the rich text. Whatever the
// text, each ends and keeps the text after the last range.
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_engine.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf(u'|');
    const QString rankText = split < 0 ? QStringLiteral("0..12..15") : input.left(split);
    const QString text = split < 0 ? input : input.mid(split + 1);

    static const tessel::SkillEngine engine;
    for (const int attribute : {0, -4, -9, -1}) {
        const QString marked = tessel::renderSkillDescription(text, rankText, attribute, engine);
        (void)tessel::skillDescriptionHtml(marked, true, true, 0x7000);
        (void)tessel::skillDescriptionPlain(marked);
    }
    (void)tessel::lengthenWeaponSpellDuration(text, 12);
    static const tessel::SkillDescriptionLists lists = [] {
        tessel::SkillDescriptionLists made;
        made.creatureFragments = {QStringLiteral("level"), QStringLiteral("Create a")};
        return made;
    }();
    for (const int creatureClass : {4, 5})
        (void)tessel::creatureLine(text, creatureClass, 10, 1, lists);
    return 0;
}

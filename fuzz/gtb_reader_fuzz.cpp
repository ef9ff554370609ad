// A .gtb file: read it, write the team, and the written file must be
// well-formed and read back with the same professions and skill bars.
#include "engine/teams/team_builder_format.h"
#include "team_fuzz_engines.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tessel;

// A few skills under names that sort around one another, each name with one id.
const char SkillNamesById[] = "ID;TeamBuilderName\r\n"
                              "1;Healing Signet\r\n"
                              "5;Power Block\r\n"
                              "288;Healing Breeze\r\n"
                              "364;\"Charge!\"\r\n"
                              "400;Fire & <Ice>\r\n"
                              "2095;Selfless Spirit\r\n"
                              "END";
// Rows are in byte order of their names. "Charge!" carries quote marks and another name carries &,
// < and >, so the written XML has to escape them. Only Healing Signet also has a lowercase form.
const char SkillIdsByName[] = "TeamBuilderName;ID\r\n"
                              "\"Charge!\";364\r\n"
                              "Fire & <Ice>;400\r\n"
                              "Healing Breeze;288\r\n"
                              "Healing Signet;1\r\n"
                              "Power Block;5\r\n"
                              "Selfless Spirit;2095\r\n"
                              "healingsignet;1\r\n"
                              "END";

struct FuzzEngines : fuzz::TeamFuzzEngines {
    FuzzEngines() : TeamFuzzEngines(SkillNamesById, SkillIdsByName, false) {}
};

// One engine set serves every input; its messages are cleared at the start of each input so they
// hold only that input's output.
FuzzEngines& sharedEngines() {
    static FuzzEngines engines;
    return engines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEngines& e = sharedEngines();
    e.messages.clear();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Team first;
    if (!readTeamBuilderTeam(bytes, e.engines, first))
        return 0;
    // A team that reads successfully must have at least 4 characters and at most MaxCharacters.
    if (first.count < 4 || first.count > TeamBuilderFile::MaxCharacters)
        std::abort();

    const QByteArray written = writeTeamBuilderTeam(first, e.engines);
    // Every token is read to the end, because a malformed document is only reported through
    // hasError once the reader has passed the fault.
    QXmlStreamReader xml(written);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        std::abort();

    Team second;
    // Reading the written bytes must succeed with the same count. Only primary, secondary and
    // skills are compared per character, so other fields may differ.
    if (!readTeamBuilderTeam(written, e.engines, second) || second.count != first.count)
        std::abort();
    for (std::size_t i = 0; i < static_cast<std::size_t>(first.count); ++i) {
        const SkillTemplate& a = first.characters[i].skillTemplate;
        const SkillTemplate& b = second.characters[i].skillTemplate;
        if (a.primary != b.primary || a.secondary != b.secondary || a.skills != b.skills)
            std::abort();
    }
    return 0;
}

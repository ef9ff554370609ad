// A .myt file: read it, write the team, and the written file must read back
// as the same number of characters with the same skill bars.
#include "engine/skills/skill_template.h"
#include "engine/teams/myteammanager_format.h"
#include "team_fuzz_engines.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tessel;

struct FuzzEngines : fuzz::TeamFuzzEngines {
    FuzzEngines() : TeamFuzzEngines({}, {}, true) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzEngines e;
    e.messages.clear();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TBank first;
    if (!ReadMyTeammanagerTeam(bytes, e.engines, first, nullptr))
        return 0;
    if (first.Count < 1 || first.Count > TBank::MaxCharacters)
        std::abort();
    const QByteArray written = WriteMyTeammanagerTeam(first, e.engines);
    if (written.count("\r\n") != TBank::MaxCharacters)
        std::abort();
    TBank second;
    if (!ReadMyTeammanagerTeam(written, e.engines, second, nullptr) || second.Count != first.Count)
        std::abort();
    for (std::size_t i = 0; i < static_cast<std::size_t>(first.Count); ++i) {
        if (second.Characters[i].SkillTemplate.Skills != first.Characters[i].SkillTemplate.Skills)
            std::abort();
    }
    return 0;
}

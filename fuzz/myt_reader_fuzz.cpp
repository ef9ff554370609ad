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
    Team first;
    if (!readMyTeammanagerTeam(bytes, e.engines, first))
        return 0;
    if (first.count < 1 || first.count > Team::MaxCharacters)
        std::abort();
    const QByteArray written = writeMyTeammanagerTeam(first, e.engines);
    if (written.count("\r\n") != Team::MaxCharacters)
        std::abort();
    Team second;
    if (!readMyTeammanagerTeam(written, e.engines, second) || second.count != first.count)
        std::abort();
    for (std::size_t i = 0; i < static_cast<std::size_t>(first.count); ++i) {
        if (second.characters[i].skillTemplate.skills != first.characters[i].skillTemplate.skills)
            std::abort();
    }
    return 0;
}

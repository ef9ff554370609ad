// A .gpb file: a player read from it has a profession the table holds and
// only skills the name lists give.
#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_player.h"
#include "team_fuzz_engines.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tessel;

// Only skills 1 and 288 are known. The by-name table also lists lowercase forms without spaces
// that map to the same ids.
const char SkillNamesById[] = "ID;TeamBuilderName\r\n1;Healing Signet\r\n288;Healing Breeze\r\nEND";
const char SkillIdsByName[] = "TeamBuilderName;ID\r\n"
                              "Healing Breeze;288\r\n"
                              "Healing Signet;1\r\n"
                              "healingbreeze;288\r\n"
                              "healingsignet;1\r\n"
                              "END";

struct FuzzEngines : fuzz::TeamFuzzEngines {
    FuzzEngines() : TeamFuzzEngines(SkillNamesById, SkillIdsByName, false) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by every input.
    static FuzzEngines e;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SkillTemplate player;
    if (!readTeamBuilderPlayer(bytes, e.engines, player))
        return 0;
    // The primary profession must be 1 to 10, and the secondary 0 to 10 and different from the
    // primary. So 0 is allowed as a secondary but never as a primary.
    if (player.primary < 1 || player.primary > 10 || player.secondary < 0 || player.secondary > 10 ||
        player.secondary == player.primary)
        std::abort();
    // Each skill slot must be empty (0) or hold one of the two ids the tables know.
    for (const int skill : player.skills) {
        if (skill != 0 && skill != 1 && skill != 288)
            std::abort();
    }
    return 0;
}

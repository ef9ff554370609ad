// The .tesl file: load and save of a twelve-character team with full
// equipment, three weapon sets each, assignees and descriptions.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/equip_template.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

using namespace tessel;

// Public equipment codes: every item with its upgrades.
const QString Codes[] = {
    QStringLiteral("PkpBUnYjleqwmkI900mkIDLbikIHRvmkILhzmkINBA"),
    QStringLiteral("Pk5hSly6TjgkuKSF2kEpnm2kEZYZTkE5I61kEZJc2kEpJA"),
    QStringLiteral("Pgp5PCjcJCXhRCWnrwItw0VYkgt3KMSwiJHsIb+K"),
    QStringLiteral("Pg5hnDTTShMRKoVnKyFIpnm5CkMscKBS+lOuAJDrLXgkhF"),
};

struct Setup {
    Setup() : libraries(QStringLiteral(TESSEL_DATA_DIR)) {
        ScriptedMessageService quiet;
        QString error;
        if (!StartBaseEngine(libraries, base, quiet) || !LoadItemDatabase(libraries, base, items, &error) ||
            !skills.StartSkillEngine(libraries, &error))
            std::abort();
        for (int i = 0; i < TBank::MaxCharacters; ++i) {
            TCharakter& c = team.Characters[static_cast<std::size_t>(i)];
            c.SkillTemplate.Primary = i % 10 + 1;
            c.SkillTemplate.Secondary = (i + 1) % 10 + 1;
            c.SkillTemplate.AttributeCount = 3;
            c.SkillTemplate.Attributes[0] = {17, 12};
            c.SkillTemplate.Attributes[1] = {i, 10};
            c.SkillTemplate.Attributes[2] = {i + 20, 8};
            for (std::size_t s = 0; s < 8; ++s)
                c.SkillTemplate.Skills[s] = static_cast<int>(100 * s) + i;
            const auto set = [&](bool& present, TEquipTemplate& equipment, int code) {
                present = DecodeEquipTemplate(Codes[code % 4], equipment);
            };
            set(c.HasEquipment, c.Equipment, i);
            set(c.HasWeaponSet2, c.WeaponSet2, i + 1);
            set(c.HasWeaponSet3, c.WeaponSet3, i + 2);
            set(c.HasWeaponSet4, c.WeaponSet4, i + 3);
            c.AssignmentField =
                QStringLiteral("KcoDEF") + QString(37, u'A') + QStringLiteral("Player %1").arg(i);
            c.CharacterText = QStringLiteral("Character %1\n").arg(i + 1) + QString(200, u'd');
        }
        team.Count = TBank::MaxCharacters;
        path = folder.filePath(QStringLiteral("team.tesl"));
        if (!SaveTeamFile(path, team, true, engines()))
            std::abort();
    }
    TeamEngines engines() { return {skills, items, base.attributes, messages}; }

    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    TTesselSkillEngine skills;
    ScriptedMessageService messages;
    TBank team;
    QTemporaryDir folder;
    QString path;
};

Setup& Data() {
    static const auto data = std::make_unique<Setup>();
    return *data;
}

void BM_LoadTeslFile(benchmark::State& state) {
    Setup& data = Data();
    TBank team;
    for (auto _ : state) {
        const bool ok = LoadTeamFile(data.path, data.engines(), team);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadTeslFile);

void BM_SaveTeslFile(benchmark::State& state) {
    Setup& data = Data();
    for (auto _ : state) {
        const bool ok = SaveTeamFile(data.path, data.team, true, data.engines());
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveTeslFile);

} // namespace

namespace {

// The code alone, without the file.
void BM_DecodeTeslCode(benchmark::State& state) {
    Setup& data = Data();
    const QString code = tessel::EncodeTeslCode(data.team, data.messages)->join(QStringLiteral("\r\n"));
    tessel::TBank team;
    for (auto _ : state) {
        const bool ok = tessel::DecodeTeslCode(code, data.skills.skills(), team);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_DecodeTeslCode);

void BM_EncodeTeslCode(benchmark::State& state) {
    Setup& data = Data();
    for (auto _ : state) {
        auto lines = tessel::EncodeTeslCode(data.team, data.messages);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_EncodeTeslCode);

} // namespace

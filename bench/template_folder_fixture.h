#pragma once

// Folders of templates for the browser's benchmarks: 10,000 skill template
// files of every profession and 1,000 team files (mostly .tesl, some .gtb and
// .myt), written once per benchmark process into a temporary folder, with the
// engines that made them.
#include "engine/base/base_tables.h"
#include "engine/browse/template_summary.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <QString>
#include <QTemporaryDir>

namespace tessel::bench {

class TemplateFolderFixture {
public:
    static constexpr int SkillFiles = 10000;
    static constexpr int TeamFiles = 1000;

    // Made on the first call; later calls return the same folders.
    static const TemplateFolderFixture& get();

    SummaryEngines engines() const { return {skills, items, base.attributes}; }

    QString skillFolder;
    QString teamFolder;
    // What went wrong while making the folders; empty when all went well.
    QString failure;

    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;

private:
    TemplateFolderFixture();
    void writeSkillFolder();
    void writeTeamFolder();

    QTemporaryDir folder_;
    ScriptedMessageService messages_;
};

} // namespace tessel::bench

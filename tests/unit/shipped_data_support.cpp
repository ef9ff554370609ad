#include "shipped_data_support.h"

#include "engine/base/base_engine.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tessel::test {

ShippedData::ShippedData() : libraries(BuiltDataFolder()) {
    ScriptedMessageService quiet;
    EXPECT_TRUE(StartBaseEngine(libraries, base, quiet));
    QString error;
    EXPECT_TRUE(LoadItemDatabase(libraries, base, items, &error)) << error.toStdString();
}

const ShippedData& ShippedData::Get() {
    static const std::unique_ptr<ShippedData> data(new ShippedData());
    return *data;
}

const TTesselSkillEngine& ShippedData::skills(const QString& database) const {
    std::unique_ptr<TTesselSkillEngine>& engine = skillEngines_[database];
    if (!engine) {
        engine = std::make_unique<TTesselSkillEngine>();
        QString error;
        EXPECT_TRUE(engine->StartSkillEngine(libraries, &error)) << error.toStdString();
        EXPECT_TRUE(
            engine->LoadSkillDatabase(BuiltDataFolder() + u"/skilldata/"_qs + database + u".csv"_qs, &error))
            << error.toStdString();
    }
    return *engine;
}

} // namespace tessel::test

#include "shipped_data_support.h"

#include "engine/base/base_engine.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tessel::test {

ShippedData::ShippedData() : libraries(builtDataFolder()) {
    ScriptedMessageService quiet;
    EXPECT_TRUE(startBaseEngine(libraries, base, quiet));
    QString error;
    EXPECT_TRUE(loadItemDatabase(libraries, base, items, &error)) << error.toStdString();
}

const ShippedData& ShippedData::get() {
    static const std::unique_ptr<ShippedData> data(new ShippedData());
    return *data;
}

const SkillEngine& ShippedData::skills(const QString& database) const {
    std::unique_ptr<SkillEngine>& engine = skillEngines_[database];
    if (!engine) {
        engine = std::make_unique<SkillEngine>();
        QString error;
        EXPECT_TRUE(engine->startSkillEngine(libraries, &error)) << error.toStdString();
        EXPECT_TRUE(
            engine->loadSkillDatabase(builtDataFolder() + u"/skilldata/"_qs + database + u".csv"_qs, &error))
            << error.toStdString();
    }
    return *engine;
}

} // namespace tessel::test

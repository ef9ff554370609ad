/*
 * Builds the shared fixture of shipped data once. The constructor starts the base engine on the
 * built data folder and loads the item database, and it reports any failure as a non-fatal
 * expectation. Skill engines are built the first time a database name is asked for and are then
 * kept.
 */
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
    EXPECT_TRUE((error = test::failureOf(loadItemDatabase(libraries, base, items))).isEmpty())
        << error.toStdString();
}

const ShippedData& ShippedData::get() {
    // The function-local static is built on the first call and lives until the program ends, so
    // every test reads the same object.
    static const std::unique_ptr<ShippedData> data(new ShippedData());
    return *data;
}

const SkillEngine& ShippedData::skills(const QString& database) const {
    // operator[] inserts an empty pointer for a new name, so only the first call for a database
    // builds and loads an engine. The map is mutable because get() hands out a const object.
    std::unique_ptr<SkillEngine>& engine = skillEngines_[database];
    if (!engine) {
        engine = std::make_unique<SkillEngine>();
        QString error;
        EXPECT_TRUE((error = test::failureOf(engine->startSkillEngine(libraries))).isEmpty())
            << error.toStdString();
        EXPECT_TRUE((error = test::failureOf(engine->loadSkillDatabase(builtDataFolder() + u"/skilldata/"_qs +
                                                                       database + u".csv"_qs)))
                        .isEmpty())
            << error.toStdString();
    }
    return *engine;
}

} // namespace tessel::test

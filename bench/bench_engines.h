#pragma once

// Engines started as the program starts them, for benchmarks of windows: a
// portable program folder in a temporary folder that borrows the built data
// libraries and skill databases.
#include "bench_support.h"
#include "engine/engines.h"
#include "platform/message_service.h"

#include <QTemporaryDir>
#include <memory>

namespace tessel::bench {

class StartedEngines {
public:
    // The settings name the template folder when one is given.
    explicit StartedEngines(const QString& templateFolder = {});

    Engines& engines() { return *engines_; }
    MessageService& messages() { return messages_; }
    // What went wrong; empty when the engines are up.
    const QString& failure() const { return failure_.text(); }

private:
    QTemporaryDir program_;
    SetUpFailure failure_;
    ScriptedMessageService messages_;
    std::unique_ptr<Engines> engines_;
};

} // namespace tessel::bench

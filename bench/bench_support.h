#pragma once

// Set-up checks for the benchmarks: a benchmark whose data or fixture did not
// load is skipped with the reason, instead of timing work on nothing.
#include "platform/result.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>

namespace tessel::bench {

// The first thing that failed while setting up, empty when all went well.
class SetUpFailure {
public:
    // Records what failed when ok is false; returns ok.
    bool check(bool ok, const QString& what) {
        if (!ok && failure_.isEmpty())
            failure_ = what;
        return ok;
    }
    // The same, with the reason the failing step gave.
    bool check(bool ok, const QString& what, const QString& reason) {
        return check(ok, reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
    }
    // The same for a step that gives a Result.
    template <typename T> bool check(const Result<T>& result, const QString& what) {
        return check(result.ok(), what, result.error());
    }
    const QString& text() const { return failure_; }

private:
    QString failure_;
};

// False, with the benchmark skipped and the reason shown, when the set-up failed.
inline bool ready(benchmark::State& state, const QString& failure) {
    if (failure.isEmpty())
        return true;
    state.SkipWithError(failure.toStdString().c_str());
    return false;
}

// An application for benchmarks of models and windows (offscreen), made on the
// first call. It lives until the process ends, so nothing of it runs in static
// destruction.
inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tessel_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

} // namespace tessel::bench

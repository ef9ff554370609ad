#pragma once

// Runs an event loop until an asynchronous request hands its answer over, or
// gives "no answer" after a time limit.

#include "platform/result.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace tessel::test {

// `start` begins the request with the callback that takes its answer.
template <typename T>
Result<T> awaitAnswer(const std::function<void(std::function<void(Result<T>)>)>& start,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::optional<Result<T>> result;
    QEventLoop loop;
    start([&](Result<T> answer) {
        result = std::move(answer);
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    if (!result)
        return Failure(QStringLiteral("no answer"));
    return std::move(*result);
}

} // namespace tessel::test

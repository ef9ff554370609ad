#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace tessel {

// Why something failed, in words for the user. Converts to a failed Result of
// any type: `return Failure(QStringLiteral("..."));`.
struct Failure {
    explicit Failure(QString text) : message(std::move(text)) {}
    QString message;
};

// A value, or the message that says why there is none. The one way the
// engines report a failure that the caller shows to the user.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // The message; empty when ok().
    const QString& error() const { return error_; }

private:
    std::optional<T> value_;
    QString error_;
};

// Success without a value, or the message that says why it failed.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }

private:
    bool failed_ = false;
    QString error_;
};

} // namespace tessel

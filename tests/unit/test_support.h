#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tessel::test {

// Folder of the checked-in test fixtures.
QString fixturePath(const QString& name);
// Folder the build writes the data libraries to.
QString builtDataFolder();

// The message of a failed Result, empty on success: lets a check keep the
// reason for its later expectations and its output.
template <typename T> QString failureOf(const Result<T>& result) {
    return result ? QString() : result.error();
}

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace tessel::test

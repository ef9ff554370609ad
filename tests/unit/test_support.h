#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tessel::test {

// Folder of the checked-in test fixtures.
QString fixturePath(const QString& name);
// Folder the build writes the data libraries to.
QString builtDataFolder();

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

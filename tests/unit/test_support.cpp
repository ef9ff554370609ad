/*
 * Test helpers: fixture and data paths fixed at build time by the TESSEL_FIXTURES and
 * TESSEL_DATA_DIR macros, whole-file reads and writes that report failures through gtest, and a
 * guard that sets an environment variable and restores it when destroyed.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tessel::test {

QString fixturePath(const QString& name) {
    return QStringLiteral(TESSEL_FIXTURES) + u'/' + name;
}

QString builtDataFolder() {
    return QStringLiteral(TESSEL_DATA_DIR);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open returns from writeBytes only; the calling test goes on but is marked as
    // failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

} // namespace tessel::test

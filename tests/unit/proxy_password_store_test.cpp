/*
 * Tests where ProxyPasswordStore keeps the proxy password. Without a keyring it goes to a file
 * only its owner can read, written atomically and removed by an empty password. With a keyring it
 * goes to the keyring, and a copy left in the file is removed. loadProxyPassword and
 * saveProxyPassword take a plain-text Password from the [Proxy] section of settings.ini, move it
 * to the store on save, and leave it in the ini when the store cannot be written.
 */
#include "settings/ini_file.h"
#include "settings/proxy_password_store.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using test::failureOf;
using test::readBytes;
using test::writeBytes;

// The first set is the mode the password file may have. The second holds every bit a group or
// others could have, all of which must be clear after a save.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions AnyGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                     QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteOther | QFileDevice::ExeOther;

// Sorted names, hidden ones included, so a leftover temporary or dot file would show up.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ProxyPasswordStoreTest, WithoutKeyringThePasswordGoesToAnOwnerOnlyFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("settings")); // made by the first save
    ProxyPasswordStore store(folder, ProxyPasswordStore::Keyring::None);
    EXPECT_EQ(store.storage(), PasswordStorage::PrivateFile);
    EXPECT_EQ(passwordStorageText(store.storage()), QStringLiteral("stored in a file only you can read"));

    // An older file that others could read is not kept with its mode.
    QDir().mkpath(folder);
    writeBytes(store.filePath(), "old");
    // The old file is made readable by group and others, so the save has to narrow the mode, not
    // keep it.
    QFile::setPermissions(store.filePath(), OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Non-ASCII letters plus ":", ",", "=" and ";", which an ini value could split or quote. The
    // file must hold exactly its UTF-8 bytes.
    const QString password = QStringLiteral(u"p\u00e4ss: w\u00f6rd, =;");
    const Result<void> saved = store.save(password);
    ASSERT_TRUE(saved) << failureOf(saved).toStdString();
    EXPECT_EQ(QFileInfo(store.filePath()).permissions() & AnyGroupOrOther, QFileDevice::Permissions());
    EXPECT_EQ(readBytes(store.filePath()), password.toUtf8());
    // Written through the atomic writer: no temporary file stays beside it.
    EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("proxy-password")});

    ProxyPasswordStore reopened(folder, ProxyPasswordStore::Keyring::None);
    const Result<QString> loaded = reopened.load();
    ASSERT_TRUE(loaded) << failureOf(loaded).toStdString();
    EXPECT_EQ(*loaded, password);

    // An empty password removes the file.
    ASSERT_TRUE(reopened.save(QString()));
    EXPECT_FALSE(QFileInfo::exists(reopened.filePath()));
    // With the file gone, a fresh store loads an empty string, not an error.
    EXPECT_EQ(*ProxyPasswordStore(folder, ProxyPasswordStore::Keyring::None).load(), QString());
}

TEST(ProxyPasswordStoreTest, PlainTextPasswordMovesOutOfSettingsIniOnSave) {
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("settings.ini"));
    writeBytes(iniPath, "[Proxy]\r\nPassword=pass word, with commas\r\nUsername=J\r\nPort=3128\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(iniPath));
    ProxyPasswordStore store(dir.path(), ProxyPasswordStore::Keyring::None);

    // Read from settings.ini while it is still there, even with an older stored one.
    writeBytes(store.filePath(), "stale");
    // The ini's value wins over the "stale" bytes already in the store's file.
    EXPECT_EQ(*loadProxyPassword(ini, store, false), QStringLiteral("pass word, with commas"));

    const Result<void> moved = saveProxyPassword(ini, store, QStringLiteral("pass word, with commas"));
    ASSERT_TRUE(moved) << failureOf(moved).toStdString();
    ASSERT_TRUE(ini.save());
    // Only the Password line goes; the other keys keep their order and CRLF line ends, and the
    // store's file now holds the value in place of "stale".
    EXPECT_EQ(readBytes(iniPath), QByteArray("[Proxy]\r\nUsername=J\r\nPort=3128\r\n"));
    EXPECT_EQ(readBytes(store.filePath()), QByteArray("pass word, with commas"));

    IniFile reread;
    ASSERT_TRUE(reread.load(iniPath));
    ProxyPasswordStore next(dir.path(), ProxyPasswordStore::Keyring::None);
    // After the move, the ini has no Password, so the value read comes from the store's file.
    EXPECT_EQ(*loadProxyPassword(reread, next, true), QStringLiteral("pass word, with commas"));
    // Without proxy the store is not asked, and saving the empty password that
    // gives keeps what it holds.
    ProxyPasswordStore unused(dir.path(), ProxyPasswordStore::Keyring::None);
    EXPECT_EQ(*loadProxyPassword(reread, unused, false), QString());
    ASSERT_TRUE(saveProxyPassword(reread, unused, QString()));
    EXPECT_EQ(readBytes(store.filePath()), QByteArray("pass word, with commas"));
}

TEST(ProxyPasswordStoreTest, FailedStoreKeepsThePlainTextPassword) {
    QTemporaryDir dir;
    // The settings folder cannot be made: a file has its name.
    const QString blocked = dir.filePath(QStringLiteral("settings"));
    writeBytes(blocked, "a file");
    // Built in memory, so this ini has no file to write.
    IniFile ini = IniFile::fromBytes("[Proxy]\r\nPassword=secret\r\n");
    ProxyPasswordStore store(blocked, ProxyPasswordStore::Keyring::None);

    const Result<void> saved = saveProxyPassword(ini, store, QStringLiteral("secret"));
    ASSERT_FALSE(saved);
    // The error names the path that could not be used. The ini keeps its Password, so nothing is
    // lost, and the file standing in the way is left untouched.
    EXPECT_TRUE(saved.error().contains(blocked)) << saved.error().toStdString();
    EXPECT_EQ(ini.readString(u"Proxy", u"Password"), QStringLiteral("secret"));
    EXPECT_EQ(readBytes(blocked), QByteArray("a file"));
}

TEST(ProxyPasswordStoreTest, KeyringKeepsThePasswordAndNoFile) {
    QTemporaryDir dir;
    // Without the Keyring argument the store picks the keyring only when one answers; otherwise
    // the test is skipped.
    ProxyPasswordStore store(dir.path());
    if (store.storage() != PasswordStorage::Keyring)
        GTEST_SKIP() << "no keyring service answers on this session bus (or there is no session bus)";
    EXPECT_EQ(passwordStorageText(PasswordStorage::Keyring), QStringLiteral("stored in the keyring"));

    // A copy left in the file by a run without keyring goes.
    writeBytes(store.filePath(), "from the file");
    const Result<void> saved = store.save(QStringLiteral("in the keyring"));
    ASSERT_TRUE(saved) << failureOf(saved).toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));

    ProxyPasswordStore reopened(dir.path());
    EXPECT_EQ(reopened.storage(), PasswordStorage::Keyring);
    EXPECT_EQ(*reopened.load(), QStringLiteral("in the keyring"));
    ASSERT_TRUE(reopened.save(QString())); // leaves the keyring as it was
    EXPECT_EQ(*ProxyPasswordStore(dir.path()).load(), QString());
}

} // namespace
} // namespace tessel

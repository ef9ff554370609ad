/*
 * Keeps the proxy password out of settings.ini: in the desktop keyring through QtKeychain when one
 * answers, otherwise in the file proxy-password in the settings folder, made for its owner only.
 * ProxyPasswordStore probes the keyring once and remembers the answer, loads from the keyring
 * before the file, and keeps the last loaded or saved value in held_ so an unchanged save does
 * nothing. loadProxyPassword and saveProxyPassword put a Password key still in the Proxy section
 * of settings.ini first, and erase it once the store has taken the password.
 */
#include "settings/proxy_password_store.h"

#include "platform/atomic_file.h"
#include "settings/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace tessel {

namespace {

constexpr QStringView ProxySection = u"Proxy";
constexpr QStringView PasswordKey = u"Password";
const QString KeyringService = QStringLiteral("tessel");
// A keyring that has not answered by then is taken as none.
constexpr int KeyringTimeoutMs = 5000;

// Without a session bus address or a bus socket under XDG_RUNTIME_DIR there is no keyring to
// reach, so no job is started.
bool sessionBusKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

struct JobOutcome {
    bool finished = false;
    // The defaults read as a failure, which is what a job that never finished reports.
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QString password;
};

// Runs the job to its end in a local event loop, at most KeyringTimeoutMs. The
// job deletes itself when it ends, also after a timeout.
JobOutcome runJob(QKeychain::Job* job) {
    // After a timeout the job outlives this call, so the outcome is shared with its handler, and
    // the QPointer turns null once the loop is gone so a late finish does not touch it.
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiting](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        outcome->errorText = done->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->password = read->textData();
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(KeyringTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finished during start() must not enter the loop, which would then wait for the
    // full timeout.
    if (!outcome->finished)
        loop.exec();
    if (!outcome->finished)
        outcome->errorText = QStringLiteral("The keyring did not answer.");
    return *outcome;
}

JobOutcome readKeyring(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(KeyringService);
    job->setKey(key);
    return runJob(job);
}

} // namespace

QString passwordStorageText(PasswordStorage storage) {
    switch (storage) {
    case PasswordStorage::Keyring:
        return QStringLiteral("stored in the keyring");
    case PasswordStorage::PrivateFile:
        return QStringLiteral("stored in a file only you can read");
    }
    return {};
}

ProxyPasswordStore::ProxyPasswordStore(QString settingsFolder, Keyring keyring)
    : folder_(std::move(settingsFolder)), keyring_(keyring) {}

QString ProxyPasswordStore::filePath() const {
    return folder_ + QStringLiteral("/proxy-password");
}

QString ProxyPasswordStore::keyringKey() const {
    // The absolute, cleaned settings folder in the key keeps separate settings folders from
    // sharing one password.
    return QStringLiteral("proxy-password:") + QDir::cleanPath(QDir(folder_).absolutePath());
}

bool ProxyPasswordStore::keyringAnswers() {
    if (!keyringAnswers_) {
        if (keyring_ == Keyring::None || !QCoreApplication::instance() || !sessionBusKnown()) {
            keyringAnswers_ = false;
        } else {
            const JobOutcome probe = readKeyring(keyringKey());
            // Only the probe's read decides: a missing entry still means the keyring answers,
            // while a timeout or any other error selects the file for the store's lifetime.
            keyringAnswers_ = probe.finished &&
                              (probe.error == QKeychain::NoError || probe.error == QKeychain::EntryNotFound);
        }
    }
    return *keyringAnswers_;
}

PasswordStorage ProxyPasswordStore::storage() {
    return keyringAnswers() ? PasswordStorage::Keyring : PasswordStorage::PrivateFile;
}

Result<QString> ProxyPasswordStore::load() {
    if (keyringAnswers()) {
        // A failed keyring read, including a missing entry, falls through to the file, so a
        // password kept there before is still found.
        const JobOutcome read = readKeyring(keyringKey());
        if (read.finished && read.error == QKeychain::NoError) {
            held_ = read.password;
            return read.password;
        }
    }
    QFile file(filePath());
    if (!file.exists()) {
        held_ = QString();
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("Cannot read %1: %2").arg(filePath(), file.errorString()));
    // The file holds the password as UTF-8 bytes, with no trimming.
    const QString password = QString::fromUtf8(file.readAll());
    held_ = password;
    return password;
}

Result<void> ProxyPasswordStore::saveToFile(const QString& password) {
    if (!makeOwnerOnlyPath(folder_))
        return Failure(QStringLiteral("Cannot create the folder %1").arg(folder_));
    // The writer keeps the mode of a file that exists: one that others may read
    // goes first, so the new file is made for its owner only.
    const QFileInfo existing(filePath());
    constexpr QFileDevice::Permissions Others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Example: a file with group read rights is removed before writing, while one readable by its
    // owner alone keeps its mode through the write.
    if (existing.exists() && (existing.permissions() & Others))
        if (Result<void> removed = removeFile(); !removed)
            return removed;
    return writeFileAtomically(filePath(), password.toUtf8(), AtomicWriteOptions::ownerOnly());
}

Result<void> ProxyPasswordStore::removeFile() {
    QFile file(filePath());
    if (file.exists() && !file.remove())
        return Failure(QStringLiteral("Cannot remove %1: %2").arg(filePath(), file.errorString()));
    return {};
}

Result<void> ProxyPasswordStore::save(const QString& password) {
    // Before anything is loaded or saved, only an empty password counts as unchanged; after that,
    // the held value is compared.
    if (held_ ? *held_ == password : password.isEmpty())
        return {};
    const PasswordStorage where = storage();
    if (where == PasswordStorage::Keyring) {
        JobOutcome written;
        if (password.isEmpty()) {
            auto* job = new QKeychain::DeletePasswordJob(KeyringService);
            job->setKey(keyringKey());
            written = runJob(job);
            // Deleting an entry that is not there counts as success.
            if (written.error == QKeychain::EntryNotFound)
                written.error = QKeychain::NoError;
        } else {
            auto* job = new QKeychain::WritePasswordJob(KeyringService);
            job->setKey(keyringKey());
            job->setTextData(password);
            written = runJob(job);
        }
        if (!written.finished || written.error != QKeychain::NoError)
            return Failure(QStringLiteral("The proxy password could not be stored in the keyring: %1")
                               .arg(written.errorText));
        // The password has moved into the keyring; a copy in the file goes.
        if (Result<void> removed = removeFile(); !removed)
            return removed;
    } else {
        // An empty password in file storage removes the file instead of writing an empty one; the
        // keyring is not touched.
        Result<void> written = password.isEmpty() ? removeFile() : saveToFile(password);
        if (!written)
            return written;
    }
    // held_ changes only on success, so a failed save is tried again next time.
    held_ = password;
    return {};
}

Result<QString> loadProxyPassword(const IniFile& settingsIni, ProxyPasswordStore& store, bool proxyEnabled) {
    // A Password key in settings.ini wins while it exists, even when empty or when the proxy is
    // off.
    if (settingsIni.hasKey(ProxySection, PasswordKey))
        return settingsIni.readString(ProxySection, PasswordKey);
    // A disabled proxy never reaches the store, so no keyring probe is made.
    if (!proxyEnabled)
        return QString();
    return store.load();
}

Result<void> saveProxyPassword(IniFile& settingsIni, ProxyPasswordStore& store, const QString& password) {
    Result<void> saved = store.save(password);
    // The key goes only after the store has the password, so a failure loses nothing; this changes
    // the IniFile in memory and does not save it.
    if (saved)
        settingsIni.eraseKey(ProxySection, PasswordKey);
    return saved;
}

} // namespace tessel

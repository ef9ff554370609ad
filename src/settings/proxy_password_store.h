#pragma once

#include "platform/result.h"

#include <QString>
#include <optional>

namespace tessel {

class IniFile;

// Where the proxy password is kept.
enum class PasswordStorage {
    Keyring,     // the desktop's keyring (Secret Service, KWallet) through QtKeychain
    PrivateFile, // a file of the settings folder that only its owner can read (mode 0600)
};

// What the settings dialog says about the storage: "stored in the keyring" or
// "stored in a file only you can read".
QString passwordStorageText(PasswordStorage storage);

// The proxy password of one settings folder, kept out of settings.ini: in the
// desktop's keyring when one answers, else in the file "proxy-password" beside
// settings.ini, written atomically and readable by its owner only. The keyring
// entry is named after the settings folder, so two portable copies keep two
// passwords.
//
// The keyring is asked only when a session bus is known
// (DBUS_SESSION_BUS_ADDRESS, or the bus in XDG_RUNTIME_DIR) and a Qt
// application runs, so nothing starts a bus of its own; an answer takes at
// most a few seconds.
class ProxyPasswordStore {
public:
    enum class Keyring {
        Desktop, // the desktop's keyring when one runs
        None,    // the file only
    };

    explicit ProxyPasswordStore(QString settingsFolder, Keyring keyring = Keyring::Desktop);

    // Where save() puts the password: the keyring when it answers (asked once
    // and remembered), else the file.
    PasswordStorage storage();

    // The stored password: the keyring's entry, else the file's; empty when
    // there is none. Fails when the file exists and cannot be read.
    Result<QString> load();

    // Stores the password where storage() says and removes it from the other
    // place; an empty password removes it from both. The password this store
    // last loaded or saved is not written again, and an empty one is not
    // written when nothing was loaded (the keyring is not even asked). Fails
    // with the reason, keeping the password that was stored.
    Result<void> save(const QString& password);

    // The file of the fallback.
    QString filePath() const;
    // The name of the keyring entry (its service is "tessel").
    QString keyringKey() const;

private:
    bool keyringAnswers();
    Result<void> saveToFile(const QString& password);
    Result<void> removeFile();

    QString folder_;
    Keyring keyring_;
    std::optional<bool> keyringAnswers_;
    std::optional<QString> held_; // what the storage holds, as last loaded or saved
};

// settings.ini kept a plain-text [Proxy] Password before; it is read as the
// password and moved into the store on the next save.
// The password: the plain-text value when settings.ini still holds one, else
// the store's when the proxy is on; a start without proxy leaves the keyring
// alone (a locked one would ask to be opened) and gives an empty password.
Result<QString> loadProxyPassword(const IniFile& settingsIni, ProxyPasswordStore& store, bool proxyEnabled);
// Stores the password and then removes the plain-text copy from settings.ini
// (the caller saves the file). When the store fails, settings.ini keeps what
// it had and the failure is returned.
Result<void> saveProxyPassword(IniFile& settingsIni, ProxyPasswordStore& store, const QString& password);

} // namespace tessel

#pragma once

#include "ui/dialogs/settings/settings_page.h"

#include <QUrl>
#include <chrono>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tessel {

class HttpClient;
class MessageService;
class ProxyPasswordStore;
struct Settings;

// The document the proxy test fetches; a server of the program answers it with
// a text that begins with ServerInfoMarker.
inline const QString ServerInfoAddress = QStringLiteral("http://tessel-gw.github.io/server/info.txt");
inline constexpr QByteArrayView ServerInfoMarker = ".tesl!";

inline const QString ProxyNotEnabledText = QStringLiteral(
    "You currently have not selected the option to use a proxy.\r\nDo you want to activate it?");
inline const QString ProxyTestSucceededText = QStringLiteral("Connection test successful.");
inline const QString ProxyTestUnexpectedText = QStringLiteral("Received unexpected data!");

// Page "Connection": the proxy of every network connection, and a test of the
// proxy as the fields stand. The password comes from its store (the keyring
// or a private file) the first time the page is shown, and the page says
// where it is kept.
class ConnectionPage : public SettingsPage {
    Q_OBJECT

public:
    ConnectionPage(MessageService& messages, ProxyPasswordStore* passwordStore, QWidget* parent = nullptr);
    ~ConnectionPage() override;

    void load(const Engines& engines) override;
    void save(Engines& engines) override;

    // What the test fetches and how long it may take in all.
    void setTestAddress(const QUrl& address) { testAddress_ = address; }
    void setTestTimeLimit(std::chrono::milliseconds limit) { testTimeLimit_ = limit; }

    // Starts the test: the request runs while the dialog goes on; its result is
    // shown in a message box. Nothing is applied.
    void testProxy();
    bool isTesting() const { return testClient_ != nullptr; }

    QLineEdit* server() const { return server_; }
    QSpinBox* port() const { return port_; }
    QLineEdit* username() const { return username_; }
    QLineEdit* password() const { return password_; }
    QComboBox* type() const { return type_; }
    QCheckBox* useProxy() const { return useProxy_; }
    QCheckBox* authenticate() const { return authenticate_; }
    QPushButton* testButton() const { return testButton_; }
    QLabel* passwordStorage() const { return passwordStorage_; }

Q_SIGNALS:
    // The test's message was shown.
    void testFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveInto(Settings& settings) const;
    void loadStoredPassword();

    MessageService& messages_;
    QLineEdit* server_;
    QSpinBox* port_;
    QLineEdit* username_;
    QLineEdit* password_;
    QComboBox* type_;
    QCheckBox* useProxy_;
    QCheckBox* authenticate_;
    QPushButton* testButton_;
    QLabel* testState_;
    QLabel* passwordStorage_;
    ProxyPasswordStore* passwordStore_;
    bool storedPasswordAsked_ = false;
    QUrl testAddress_{ServerInfoAddress};
    std::chrono::milliseconds testTimeLimit_{std::chrono::seconds(15)};
    HttpClient* testClient_ = nullptr;
};

} // namespace tessel

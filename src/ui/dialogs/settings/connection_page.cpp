/*
 * Builds the Connection settings page: fields for the proxy's address, port, credentials and type,
 * two check boxes, and a test button. load() fills the fields from engines.settings and saveInto()
 * writes them back. The test runs saveInto() into a fresh Settings, so it tries what is typed
 * without applying it. The stored password is read once, on the first show. Only one test runs at
 * a time: testClient_ is set while a request is pending and cleared in its callback.
 */
#include "ui/dialogs/settings/connection_page.h"

#include "engine/engines.h"
#include "net/http_client.h"
#include "platform/message_service.h"
#include "settings/proxy_password_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The parent owns the returned edit.
QLineEdit* lineEdit(const QString& accessibleName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(accessibleName);
    return edit;
}

} // namespace

ConnectionPage::ConnectionPage(MessageService& messages, ProxyPasswordStore* passwordStore, QWidget* parent)
    : SettingsPage(parent), messages_(messages), passwordStore_(passwordStore) {
    setAccessibleName(QStringLiteral("Connection"));
    auto* group = new QGroupBox(QStringLiteral("Proxy"), this);
    server_ = lineEdit(QStringLiteral("Proxy IP"), group);
    // The field only ever holds a port from 1 to 65535.
    port_ = new QSpinBox(group);
    port_->setRange(1, 65535);
    port_->setAccessibleName(QStringLiteral("Proxy port"));
    username_ = lineEdit(QStringLiteral("Proxy username"), group);
    password_ = lineEdit(QStringLiteral("Proxy password"), group);
    password_->setEchoMode(QLineEdit::Password);
    passwordStorage_ = new QLabel(group);
    passwordStorage_->setAccessibleName(QStringLiteral("Where the proxy password is kept"));
    passwordStorage_->setWordWrap(true);
    type_ = new QComboBox(group);
    type_->setAccessibleName(QStringLiteral("Proxy type"));
    // In the order of ProxyType.
    type_->addItems({QStringLiteral("HTTP"), QStringLiteral("HTTP (tunnel every connection)"),
                     QStringLiteral("SOCKS 4"), QStringLiteral("SOCKS 4a"), QStringLiteral("SOCKS 5")});
    useProxy_ = new QCheckBox(QStringLiteral("Use proxy"), group);
    useProxy_->setAccessibleName(useProxy_->text());
    authenticate_ = new QCheckBox(QStringLiteral("Authenticate"), group);
    authenticate_->setAccessibleName(authenticate_->text());
    testButton_ = new QPushButton(QStringLiteral("Test proxy settings"), group);
    testButton_->setAccessibleName(testButton_->text());
    testState_ = new QLabel(group);
    testState_->setAccessibleName(QStringLiteral("Proxy test state"));

    auto* address = new QHBoxLayout;
    address->addWidget(server_, 1);
    address->addWidget(port_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Proxy IP and port:"), address);
    form->addRow(QStringLiteral("Proxy username:"), username_);
    form->addRow(QStringLiteral("Proxy password:"), password_);
    form->addRow(QString(), passwordStorage_);
    form->addRow(QStringLiteral("Proxy type:"), type_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(useProxy_);
    boxes->addWidget(authenticate_);
    boxes->addStretch();
    auto* test = new QHBoxLayout;
    test->addWidget(testButton_);
    test->addWidget(testState_, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(boxes);
    groupLayout->addLayout(test);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    // textChanged, valueChanged, currentIndexChanged and toggled also fire when load() sets the
    // fields, not only when the user types.
    for (QLineEdit* edit : {server_, username_, password_})
        connect(edit, &QLineEdit::textChanged, this, &SettingsPage::changed);
    connect(port_, &QSpinBox::valueChanged, this, &SettingsPage::changed);
    connect(type_, &QComboBox::currentIndexChanged, this, &SettingsPage::changed);
    for (QCheckBox* box : {useProxy_, authenticate_})
        connect(box, &QCheckBox::toggled, this, &SettingsPage::changed);
    connect(testButton_, &QPushButton::clicked, this, &ConnectionPage::testProxy);
}

ConnectionPage::~ConnectionPage() = default;

void ConnectionPage::load(const Engines& engines) {
    const Settings& settings = engines.settings;
    server_->setText(settings.server);
    // setValue clamps into 1..65535, so a stored port of 0 shows as 1 and is saved back as 1.
    port_->setValue(settings.port);
    username_->setText(settings.username);
    password_->setText(settings.password);
    type_->setCurrentIndex(static_cast<int>(settings.type));
    useProxy_->setChecked(settings.enabled);
    authenticate_->setChecked(settings.basicAuth);
}

void ConnectionPage::showEvent(QShowEvent* event) {
    SettingsPage::showEvent(event);
    // The base's show handling runs first. After the first show, loadStoredPassword returns at
    // once.
    loadStoredPassword();
}

void ConnectionPage::loadStoredPassword() {
    // Asked once, when the page is first seen: a locked keyring may want to be
    // opened, which a start without proxy never asks for.
    if (storedPasswordAsked_ || !passwordStore_)
        return;
    storedPasswordAsked_ = true;
    // A password already in the field, for example one set by load(), wins; the store is read only
    // when the field is empty.
    if (password_->text().isEmpty()) {
        const Result<QString> stored = passwordStore_->load();
        if (!stored) {
            // The failure reason shows under the field. storedPasswordAsked_ is already set, so
            // the store is not tried again on later shows.
            passwordStorage_->setText(stored.error());
            return;
        }
        // Blocks textChanged so that filling the field from the store does not mark the page
        // changed.
        const QSignalBlocker blocker(password_);
        password_->setText(*stored);
    }
    // Also reached when the field already held a password, so the storage line is shown in that
    // case too.
    passwordStorage_->setText(
        QStringLiteral("The password is %1.").arg(passwordStorageText(passwordStore_->storage())));
}

void ConnectionPage::save(Engines& engines) {
    saveInto(engines.settings);
}

void ConnectionPage::saveInto(Settings& settings) const {
    settings.server = server_->text();
    settings.port = port_->value();
    settings.username = username_->text();
    settings.password = password_->text();
    // The clamp keeps the cast within the five ProxyType values. currentIndex() is -1 with no
    // selection, which becomes 0 (HTTP).
    settings.type = static_cast<ProxyType>(std::clamp(type_->currentIndex(), 0, 4));
    settings.enabled = useProxy_->isChecked();
    settings.basicAuth = authenticate_->isChecked();
}

void ConnectionPage::testProxy() {
    // A click while a request is still pending does nothing; the button is also disabled for that
    // time.
    if (testClient_)
        return;
    // If the user answers No, the test still runs with the proxy switched off.
    if (!useProxy_->isChecked() && messages_.showMessageBox(ProxyNotEnabledText, productDisplayName(),
                                                            MessageButtons::YesNo) == MessageResult::Yes)
        useProxy_->setChecked(true);

    // The fields as they stand, not the applied settings.
    Settings settings;
    saveInto(settings);
    testClient_ = new HttpClient(this);
    testClient_->applyProxySettings(settings);
    // One limit covers both connecting and the whole request: 15 seconds unless setTestTimeLimit
    // changed it.
    HttpLimits limits;
    limits.connectTimeout = testTimeLimit_;
    limits.totalTimeout = testTimeLimit_;
    testClient_->setLimits(limits);
    testButton_->setEnabled(false);
    testState_->setText(QStringLiteral("Testing..."));
    testClient_->get(testAddress_, [this](const HttpResponse& response) {
        QString text;
        // A failed request shows its error text. Otherwise the test counts as successful only when
        // the body starts with ServerInfoMarker.
        if (!response.ok())
            text = response.error;
        else if (response.body.startsWith(ServerInfoMarker))
            text = ProxyTestSucceededText;
        else
            text = ProxyTestUnexpectedText;
        // The client is delivering this result: it goes once it is done.
        testClient_->deleteLater();
        // Cleared before the message box, so isTesting() is already false and the button enabled
        // while the result is shown.
        testClient_ = nullptr;
        testButton_->setEnabled(true);
        testState_->clear();
        messages_.showMessageBox(text, productDisplayName(), MessageButtons::Ok);
        Q_EMIT testFinished();
    });
}

} // namespace tessel

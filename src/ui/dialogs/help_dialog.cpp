/*
 * Builds a four-tab help window whose pages are HTML resources 1 to 4 of design.dll, shown as
 * read-only text. Link clicks are not followed inside the pages; each link is handed to
 * openWebAddress.
 */
#include "ui/dialogs/help_dialog.h"

#include "platform/data_libraries.h"
#include "ui/shell/web_address.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tessel {

HelpDialog::HelpDialog(const DataLibraries& libraries, int page, QWidget* parent)
    : QDialog(parent), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    const QString titles[] = {QStringLiteral("Browser"), QStringLiteral("Equipment Templates"),
                              QStringLiteral("Skill Templates"),
                              QStringLiteral("Team Builds && Online Planning")};
    // Tab i shows resource i + 1. A resource that cannot be read leaves a plain-text notice on its
    // tab instead of an empty page.
    for (int i = 0; i < 4; ++i) {
        auto* text = new QTextBrowser(pages_);
        text->setOpenExternalLinks(false);
        text->setOpenLinks(false);
        // Links of the help pages go to the web browser, web addresses only.
        connect(text, &QTextBrowser::anchorClicked, this,
                [](const QUrl& link) { openWebAddress(link.toString()); });
        const std::optional<QByteArray> html =
            libraries.resource(QStringLiteral("design.dll"), QStringLiteral("HTML"), i + 1);
        if (html)
            text->setHtml(QString::fromUtf8(*html));
        else
            text->setPlainText(QStringLiteral("This help page is missing from design.dll."));
        pages_->addTab(text, titles[i]);
    }
    // A page outside 0 to 3 opens the first tab.
    pages_->setCurrentIndex(page >= 0 && page < 4 ? page : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, so the dialog closes through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace tessel

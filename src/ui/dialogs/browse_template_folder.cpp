/*
 * Shows the system folder picker and returns the chosen folder with its path cleaned, or nothing
 * when the dialog is cancelled.
 */
#include "ui/dialogs/browse_template_folder.h"

#include <QDir>
#include <QFileDialog>

namespace tessel {

std::optional<QString> browseForTemplateFolder(QWidget* owner) {
    const QString folder = QFileDialog::getExistingDirectory(
        owner, QStringLiteral("Select your template directory:"), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(folder);
}

} // namespace tessel

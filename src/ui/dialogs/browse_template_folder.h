#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tessel {

// Lets the user pick the game's Templates folder with the desktop's folder
// dialog. The chosen folder without a trailing slash, or nothing when cancelled.
std::optional<QString> browseForTemplateFolder(QWidget* owner);

} // namespace tessel

#pragma once

#include <QString>

namespace tessel {

// The product's own pages on the web: release news, the forum, the support board.
inline const QString NewsAddress = QStringLiteral("https://github.com/tessel-gw/tessel/releases");
inline const QString SupportForumAddress = QStringLiteral("https://github.com/tessel-gw/tessel/discussions");
inline const QString SupportBoardAddress = QStringLiteral("https://github.com/tessel-gw/tessel/issues");

} // namespace tessel

/*
 * Maps a document kind to its window caption and to the number of its tab picture.
 */
#include "ui/shell/document_kind.h"

namespace tessel {

QString documentCaption(DocumentKind kind, const QString& name) {
    switch (kind) {
    case DocumentKind::Browser:
        // An empty name gives plain "Browser".
        return name.isEmpty() ? QStringLiteral("Browser") : QStringLiteral("Browser: %1").arg(name);
    case DocumentKind::Equipment:
        return QStringLiteral("Equipment Template: %1").arg(name);
    case DocumentKind::Skill:
        return QStringLiteral("Skill Template: %1").arg(name);
    case DocumentKind::Team:
        return QStringLiteral("Team Build: %1").arg(name);
    }
    // Reached only for a number outside the four kinds; only the name is returned then.
    return name;
}

int tabPictureId(DocumentKind kind) {
    // Browser (0) gives 801 and Team (3) gives 804.
    return 801 + static_cast<int>(kind);
}

} // namespace tessel

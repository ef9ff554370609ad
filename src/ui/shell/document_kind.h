#pragma once

#include <QString>
#include <cstdint>

namespace tessel {

// What a tab holds. The numbers are the tab images' order and stay fixed: the
// action states, the tab images and the close rules read them.
enum class DocumentKind : std::uint8_t {
    Browser = 0,   // the template browser: exactly one, the first tab, never closed
    Equipment = 1, // equipment template editor
    Skill = 2,     // skill template editor
    Team = 3,      // team build editor
};

// "Equipment Template: %s" and its siblings; the browser's caption is its own.
QString documentCaption(DocumentKind kind, const QString& name);

// The design library's picture of a tab of that kind (PNG 801 to 804).
int tabPictureId(DocumentKind kind);

} // namespace tessel

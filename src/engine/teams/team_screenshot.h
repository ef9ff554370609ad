#pragma once

#include "engine/teams/team.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace tessel {

class AttributeTable;
class DataLibraries;
struct ItemDatabase;
class SkillEngine;

// What a team screenshot is drawn from.
struct TeamScreenshotSources {
    const SkillEngine& skills;
    const DataLibraries& libraries;
    const ItemDatabase& items; // profession names for the attribute ribbons
    const AttributeTable& attributes;
};

struct TeamScreenshotOptions {
    bool dark = false;          // the dark design (settings: DarkScreenshotDesign)
    bool largerText = false;    // text 11 pixels high instead of 10 (settings: FixFontSize)
    bool showAttributes = true; // the rows' attribute ribbons, as the team window shows them
};

// The colours of a design.
struct TeamScreenshotColors {
    QColor background;
    QColor name;
    QColor assignee;
    QColor credit;
    QColor logo;
};
TeamScreenshotColors teamScreenshotColors(bool dark);

// The picture's layout: one row of 72 pixels a character, then a footer. The
// rectangles are those of the first row; row k lies 72 × k pixels lower.
namespace TeamScreenshot {
inline constexpr int Width = 616;
inline constexpr int RowHeight = 72;
inline constexpr int FooterHeight = 12;
inline constexpr int SkillLeft = 90;
inline constexpr int SkillStep = 66;
inline constexpr int SkillSize = 64;
inline constexpr int RibbonRight = SkillLeft + 7 * SkillStep + SkillSize; // the bar's right end
inline constexpr int LogoPicture = 1339;                                  // design library
inline constexpr int FooterPicture = 601; // design library: the team file picture
inline const QRect NameBox{QPoint(0, 5), QPoint(81, 17)};
inline const QRect AssigneeBox{QPoint(0, 46), QPoint(81, 58)};
inline const QRect PrimaryBox{0, 16, 32, 32};
inline const QRect SecondaryBox{32, 16, 32, 32};
inline const QRect DescriptionBox{66, 16, 16, 16};
inline const QRect EquipmentBox{66, 32, 16, 16};

constexpr int heightFor(int count) {
    return RowHeight * count + FooterHeight;
}
inline QRect skillBox(int position) { // position 0 to 7
    return {SkillLeft + SkillStep * position, 0, SkillSize, SkillSize};
}
// The footer's pieces in a picture of the given height.
inline QRect footerPictureBox(int height) {
    return {0, height - 16, 16, 16};
}
inline QRect logoBox(int height) {
    return {QPoint(Width - 110, height - 15), QPoint(Width - 3, height - 3)};
}
inline QRect creditBox(int height) {
    return {QPoint(18, height - 15), QPoint(Width - 113, height - 1)};
}
} // namespace TeamScreenshot

// The credit line at the bottom of every screenshot.
QString teamScreenshotCredit();

// The team as a picture to post: 616 × (72 × count + 12) pixels, no
// transparency. Each row has the character's name (bold) and assignee, its
// professions, a description and an equipment mark, its eight skills (elite
// ones in a gold frame) and, with showAttributes, the attribute ribbon over
// the bottom of the skills; the footer has the credit line, the team file
// picture and the program's logo in the design's colour. A team count outside
// 1 to 12 is taken as the nearest of them.
QImage renderTeamScreenshot(const TeamScreenshotSources& sources, const Team& team,
                            const TeamScreenshotOptions& options);

// The file types a screenshot is saved as. A .dib file is a Windows bitmap.
enum class PictureFileType { Png, Jpeg, Bmp, Dib };

// The picture in the file type: PNG at zlib level 7, JPEG at the
// encoder's usual quality, BMP and DIB as a plain bitmap. Nothing when the
// encoder fails.
std::optional<QByteArray> encodePicture(const QImage& picture, PictureFileType type);

} // namespace tessel

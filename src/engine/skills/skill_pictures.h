#pragma once

#include "settings/settings_colors.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace tessel {

class DataLibraries;
class SkillTable;
class SkillEngine;

// The design library's 16 × 16 markers of a skill's figures (costs and
// times), shared by the skill lists and the skill popup.
namespace SkillFigurePicture {
inline constexpr int Sacrifice = 411;
inline constexpr int Upkeep = 412;
inline constexpr int Adrenaline = 413;
inline constexpr int Energy = 414;
inline constexpr int Activation = 415;
inline constexpr int Recharge = 416;
inline constexpr int ExtraCost = 417;
} // namespace SkillFigurePicture

// The id that stands for the sample picture of the display settings.
inline constexpr int PreviewSkillId = -1;
inline constexpr int SkillPictureSize = 64;

// The data library that holds a skill's picture: a skill of a profession that
// is not PvE-only is filed by its campaign, every other skill (and an unknown id)
// in the rest library.
QString skillIconLibrary(const SkillTable& skills, int id);

// How elite skills and skill types are marked on a picture.
struct SkillPictureStyle {
    bool eliteStyle = false; // true: a simple border; false: the elite frame picture
    BgrColor simpleColor = 0x0000C0FF;
    bool drawOverlays = true;
};

// The 64 × 64 picture of a skill with the engine's display settings.
QImage skillPicture(const SkillEngine& engine, const DataLibraries& libraries, int id);
// The same with the given display settings (the settings dialog's preview).
QImage skillPicturePreview(const SkillEngine& engine, const DataLibraries& libraries, int id,
                           const SkillPictureStyle& style);
// Draws a skill's picture into a rectangle.
void drawSkillPicture(const SkillEngine& engine, const DataLibraries& libraries, int id, QPainter& painter,
                      const QRect& target);

} // namespace tessel

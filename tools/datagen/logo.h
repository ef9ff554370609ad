#pragma once

#include <QImage>

namespace tessel::datagen {

// The program's logo for the footer of team screenshots, design.dll 1339:
// 108 x 13, "TESSEL" and a raised "2" in black on a transparent background.
// The program recolours it, so only its transparency matters.
inline constexpr int LogoId = 1339;
QImage drawLogo();

} // namespace tessel::datagen

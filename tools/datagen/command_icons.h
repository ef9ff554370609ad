#pragma once

#include <QImage>
#include <vector>

namespace tessel::datagen {

// The icons of the main window's commands: 16 x 16 pictures of design.dll,
// numbered from 701 on (the numbers the user-interface text table names).
const std::vector<int>& commandIconIds();
// An empty picture for a number that is not a command icon.
QImage drawCommandIcon(int id);

// A dye colour as a drop (tags 2 blue to 9 gray), at any size.
constexpr int FirstDyeTag = 2;
constexpr int LastDyeTag = 9;
QImage drawDyePicture(int tag, int size);

} // namespace tessel::datagen

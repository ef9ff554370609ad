#pragma once

#include <QImage>
#include <vector>

namespace tessel::datagen {

// The pictures of the main window's image lists, in design.dll:
//
//   100 + n, 300 + n   profession images, 16 x 16 and 32 x 32: n = 0 no
//                      profession, 1 to 10 the professions, 11 a file that holds
//                      no valid template
//   601 to 603,        the kinds of team files (.tesl, .gtb, .myt), 16 x 16 and
//   611 to 613         32 x 32; they follow the profession images in the lists
//   400 to 417         skill list markers, 16 x 16: 400 + n the small profession
//                      image of n (0 to 10), then sacrifice, upkeep, adrenaline,
//                      energy, activation, recharge and overcast
//   801 to 805         tab images, 16 x 16: browser, equipment template, skill
//                      template, team build, channel
const std::vector<int>& windowImageIds();
// An empty 16 x 16 picture for a number that is none of them.
QImage drawWindowImage(int id);

} // namespace tessel::datagen

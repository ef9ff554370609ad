#pragma once

#include "platform/result.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

namespace tessel {

class DataLibraries;

// Picture operations that many windows share: icons from the data libraries,
// faded pictures, smooth resizing and the drag cursor of a skill icon.

// The "PNG" resource with that id from a data library ("design.dll"), or nothing
// when the library is not loaded, lacks the resource or holds no valid PNG.
std::optional<QImage> loadPictureResource(const DataLibraries& libraries, const QString& library, int id);
// The same for the "JPG" resources of the skill picture libraries.
std::optional<QImage> loadJpegResource(const DataLibraries& libraries, const QString& library, int id);

// Multiply every pixel's opacity by 0.4 (fadeAlpha) or 0.1 (fadeAlphaDeep),
// rounded to the nearest integer with halves to even. Pictures without an alpha
// channel and palette pictures are left unchanged.
void fadeAlpha(QImage& picture);
void fadeAlphaDeep(QImage& picture);

// Replaces the picture by a bilinear scaled copy of the new size, in the same
// format. Only 8-bit RGB and RGBA pictures are accepted; for any other format, a
// null picture or a size below 1 the picture is left unchanged and the
// failure says why.
Result<void> resizePicture(QImage& picture, int width, int height);
inline constexpr char16_t ResizeFormatError[] = u"Only COLOR_RGBALPHA and COLOR_RGB formats are supported";

// The picture of the cursor shown while a skill is dragged: 32 x 32, the 24 x 24
// icon at (6,8), a black arrow with a white outline at the top left, transparent
// elsewhere. The arrow's tip (0,0) is the hot spot.
struct DragCursorPicture {
    QImage image;
    QPoint hotSpot;
};
// Nothing when the icon is a null picture.
std::optional<DragCursorPicture> makeDragCursor(const QImage& icon24);

} // namespace tessel

/*
 * Loads pictures from data-library resources, fades their opacity, resizes them bilinearly and
 * draws the drag cursor of a skill icon; no state is shared between calls. Both loaders go through
 * loadResourcePicture, which fetches the resource bytes with DataLibraries::resource and decodes
 * them with QImage. Fading and resizing work in a 32-bit ARGB or RGB copy so that channels can be
 * read and written per pixel, then convert back to the picture's own format, so callers keep the
 * format they passed in.
 */
#include "engine/base/picture_helpers.h"

#include "platform/data_libraries.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

// Nothing is returned both when the library has no such resource and when its bytes do not decode;
// the format string is passed to loadFromData as the expected image format.
std::optional<QImage> loadResourcePicture(const DataLibraries& libraries, const QString& library,
                                          const QString& type, int id, const char* format) {
    const std::optional<QByteArray> bytes = libraries.resource(library, type, id);
    if (!bytes)
        return std::nullopt;
    QImage picture;
    if (!picture.loadFromData(*bytes, format))
        return std::nullopt;
    return picture;
}

// These formats store palette indices, not per-pixel colours, so their opacity cannot be scaled
// pixel by pixel.
bool isPalette(QImage::Format format) {
    return format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
           format == QImage::Format_MonoLSB;
}

// value * numerator / 10, rounded to the nearest integer with halves to even.
// Done in integers so that the halves are exact.
int scaleTenths(int value, int numerator) {
    // Channel values are 0 to 255 and numerators small, so the product stays non-negative and the
    // remainder is 0 to 9. Example: 35 with numerator 1 gives 35, quotient 3, remainder 5, odd
    // quotient, so 4; 25 gives 2 remainder 5, even, so it stays 2.
    const int scaled = value * numerator;
    int quotient = scaled / 10;
    const int remainder = scaled % 10;
    if (remainder > 5 || (remainder == 5 && quotient % 2 == 1))
        ++quotient;
    return quotient;
}

void scaleOpacity(QImage& picture, int numerator) {
    if (picture.isNull() || isPalette(picture.format()) || !picture.hasAlphaChannel())
        return;
    const QImage::Format original = picture.format();
    // Format_ARGB32 is not premultiplied, so the alpha can be scaled without touching the colour
    // channels. A picture already in that format is moved, not copied, and is reassigned at the
    // end.
    QImage work = original == QImage::Format_ARGB32 ? std::move(picture)
                                                    : picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < work.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), scaleTenths(qAlpha(p), numerator));
        }
    }
    // Other formats, premultiplied ones among them, are converted back to what the caller had.
    picture = original == QImage::Format_ARGB32 ? std::move(work) : work.convertToFormat(original);
}

enum class ColourType { Unsupported, Rgb, Rgba };

// Any format not listed here (palette, grayscale, 16-bit and the like) is refused by
// resizePicture.
ColourType colourTypeOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return ColourType::Rgb;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return ColourType::Rgba;
    default:
        return ColourType::Unsupported;
    }
}

// The four bilinear weights sum to 1, so the blend stays within 0 to 255; the clamp only absorbs
// floating-point drift.
int roundChannel(double value) {
    // The default floating-point rounding mode rounds halves to even.
    return std::clamp(static_cast<int>(std::nearbyint(value)), 0, 255);
}

} // namespace

std::optional<QImage> loadPictureResource(const DataLibraries& libraries, const QString& library, int id) {
    return loadResourcePicture(libraries, library, QStringLiteral("PNG"), id, "PNG");
}

std::optional<QImage> loadJpegResource(const DataLibraries& libraries, const QString& library, int id) {
    return loadResourcePicture(libraries, library, QStringLiteral("JPG"), id, "JPG");
}

void fadeAlpha(QImage& picture) {
    scaleOpacity(picture, 4);
}

void fadeAlphaDeep(QImage& picture) {
    scaleOpacity(picture, 1);
}

Result<void> resizePicture(QImage& picture, int width, int height) {
    const ColourType type = colourTypeOf(picture.format());
    // The null check comes before the size check, so a null picture always reports the format
    // message.
    if (picture.isNull() || type == ColourType::Unsupported)
        return Failure(QString::fromUtf16(ResizeFormatError));
    if (width < 1 || height < 1)
        return Failure(
            QStringLiteral("A picture must be at least 1 x 1 pixels, not %1 x %2").arg(width).arg(height));

    // Rgb pictures are blended in RGB32 and get alpha 255 below; Rgba ones keep their own alpha
    // channel.
    const QImage::Format workFormat = type == ColourType::Rgba ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage source = picture.convertToFormat(workFormat);
    QImage target(width, height, workFormat);

    const int oldWidth = source.width();
    const int oldHeight = source.height();
    // Target pixel x samples the source at x / sx with sx = new width / (old width - 1),
    // so the first target pixel is the first source pixel. A picture one pixel wide
    // (or high) has nothing to blend along that axis: every target pixel samples
    // source position 0 there.
    const double sx = oldWidth > 1 ? double(width) / double(oldWidth - 1) : 0.0;
    // Example: 3 source pixels wide and 4 target pixels give sx = 2, so target x = 0 to 3 samples
    // u = 0, 0.5, 1 and 1.5; x = 3 blends source pixels 1 and 2 half and half.
    const double sy = oldHeight > 1 ? double(height) / double(oldHeight - 1) : 0.0;

    for (int y = 0; y < height; ++y) {
        const double v = sy > 0.0 ? y / sy : 0.0;
        // The std::min clamps keep j and j1 on the last source row, so row1 never reads past the
        // picture.
        const int j = std::min(static_cast<int>(v), oldHeight - 1);
        const int j1 = std::min(j + 1, oldHeight - 1);
        // When sy is 0, fv is 0 and only row0 carries weight.
        const double fv = v - j;
        const auto* row0 = reinterpret_cast<const QRgb*>(source.constScanLine(j));
        const auto* row1 = reinterpret_cast<const QRgb*>(source.constScanLine(j1));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = sx > 0.0 ? x / sx : 0.0;
            const int i = std::min(static_cast<int>(u), oldWidth - 1);
            const int i1 = std::min(i + 1, oldWidth - 1);
            const double fu = u - i;
            const double w00 = (1 - fu) * (1 - fv);
            const double w10 = fu * (1 - fv);
            const double w01 = (1 - fu) * fv;
            const double w11 = fu * fv;
            const QRgb p00 = row0[i], p10 = row0[i1], p01 = row1[i], p11 = row1[i1];
            const auto blend = [&](int (*channel)(QRgb)) {
                return roundChannel(channel(p00) * w00 + channel(p10) * w10 + channel(p01) * w01 +
                                    channel(p11) * w11);
            };
            const int alpha = type == ColourType::Rgba ? blend(qAlpha) : 255;
            out[x] = qRgba(blend(qRed), blend(qGreen), blend(qBlue), alpha);
        }
    }
    // picture still has its original format here, since it is only replaced on this line.
    picture =
        target.format() == picture.format() ? std::move(target) : target.convertToFormat(picture.format());
    return {};
}

std::optional<DragCursorPicture> makeDragCursor(const QImage& icon24) {
    if (icon24.isNull())
        return std::nullopt;
    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    QPainter painter(&cursor);
    // The target rectangle scales an icon of any other size to 24 x 24.
    painter.drawImage(QRect(6, 8, 24, 24), icon24);
    // An arrow at the top left, black with a white outline so that it shows on
    // dark icons as well as on light ones. Drawn without smoothing: a cursor
    // wants crisp edges.
    static const QPoint arrow[] = {{0, 0},   {0, 16}, {4, 12}, {8, 20}, {9, 20},
                                   {10, 19}, {7, 12}, {7, 11}, {11, 11}};
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, int(std::size(arrow)));
    // Ending the painter finishes drawing before the image is copied into the result.
    painter.end();
    return DragCursorPicture{cursor, QPoint(0, 0)};
}

} // namespace tessel

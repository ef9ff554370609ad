/*
 * Tests the picture helpers. resizePicture resizes in place with bilinear blending, keeping the
 * format and the top-left pixel. It refuses other formats, a null picture and sizes of zero or
 * below, and a refused picture stays as it was. fadeAlpha and fadeAlphaDeep scale alpha with
 * halves rounded to even, and leave palette and opaque pictures untouched. makeDragCursor puts the
 * icon on a transparent 32×32 picture and draws an arrow over it; pattern and row build inputs
 * whose pixels can be told apart.
 */
#include "engine/base/picture_helpers.h"
#include "test_support.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// A picture whose every pixel differs from its neighbours.
QImage pattern(int width, int height, QImage::Format format) {
    // Drawn in ARGB32 and converted at the end, so every format starts from the same pixels as far
    // as it can hold them. qRgba keeps only the low byte of each channel, so values such as 40 * 7
    // + 7 wrap instead of saturating.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgba(40 * x + 7, 30 * y + 11, (x * 13 + y * 17) % 256, 255 - 20 * x - 10 * y));
    return picture.convertToFormat(format);
}

// One pixel high, pixel x taking pixels[x]. It is not premultiplied, so each colour channel is
// stored as given whatever the alpha.
QImage row(const std::vector<QRgb>& pixels) {
    QImage picture(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, pixels[x]);
    return picture;
}

} // namespace

TEST(ResizePicture, KeepsTheTopLeftPixelAndTheFormat) {
    struct Case {
        QImage::Format format;
        int width, height;
    };
    // The formats take in one without alpha, a 24-bit one, byte-ordered RGBA and a premultiplied
    // one. The target sizes grow, shrink below the source and change the aspect ratio.
    for (const Case& c :
         {Case{QImage::Format_ARGB32, 64, 64}, Case{QImage::Format_ARGB32, 5, 9},
          Case{QImage::Format_RGB32, 3, 3}, Case{QImage::Format_RGB888, 7, 2},
          Case{QImage::Format_RGBA8888, 4, 4}, Case{QImage::Format_ARGB32_Premultiplied, 6, 5}}) {
        for (const QSize size : {QSize(24, 24), QSize(2, 2), QSize(100, 13)}) {
            QImage picture = pattern(c.width, c.height, c.format);
            const QRgb topLeft = picture.pixel(0, 0);
            QString error;
            ASSERT_TRUE(
                (error = test::failureOf(resizePicture(picture, size.width(), size.height()))).isEmpty())
                << error.toStdString();
            EXPECT_EQ(picture.size(), size);
            EXPECT_EQ(picture.format(), c.format);
            // Target pixel 0,0 samples source position 0,0 exactly, so it is a copy with no
            // blending, in every format and at every size.
            EXPECT_EQ(picture.pixel(0, 0), topLeft) << "format " << c.format << " to " << size.width();
        }
    }
}

TEST(ResizePicture, BlendsNeighboursBilinearly) {
    // Two columns stretched to five: sx = 5 / (2 - 1), so target column x samples
    // source position x / 5 between the two.
    QImage picture = row({qRgba(0, 0, 0, 255), qRgba(200, 100, 50, 55)});
    // The source is one pixel high, so two target rows are asked for to see that the row is
    // repeated, not blended.
    ASSERT_TRUE(resizePicture(picture, 5, 2));
    // Traced for x = 1 at position 0.2: red 200 × 0.2 = 40, green 20, blue 10, alpha 255 + 0.2 ×
    // (55 − 255) = 215. Each column adds 40, 20 and 10 and takes 40 from alpha. The last column
    // samples 0.8, so the right pixel is never reached unmixed.
    const std::vector<QRgb> expected = {qRgba(0, 0, 0, 255), qRgba(40, 20, 10, 215), qRgba(80, 40, 20, 175),
                                        qRgba(120, 60, 30, 135), qRgba(160, 80, 40, 95)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.pixel(x, y), expected[x]) << x << "," << y;
}

TEST(ResizePicture, OnePixelWideOrHighPicturesAreStretched) {
    // One pixel has no neighbour to blend with along that axis.
    QImage dot = row({qRgba(10, 20, 30, 40)});
    ASSERT_TRUE(resizePicture(dot, 6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(dot.pixel(x, y), qRgba(10, 20, 30, 40));

    // One pixel wide, so every target column in a row is that row's only source pixel; row 0
    // therefore equals the top pixel across the width.
    QImage column = pattern(1, 3, QImage::Format_RGB32);
    const QRgb top = column.pixel(0, 0);
    ASSERT_TRUE(resizePicture(column, 5, 6));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(column.pixel(x, 0), top);

    // Shrinking to a single pixel is accepted; only the size is checked.
    QImage shrunk = pattern(9, 9, QImage::Format_ARGB32);
    ASSERT_TRUE(resizePicture(shrunk, 1, 1));
    EXPECT_EQ(shrunk.size(), QSize(1, 1));
}

TEST(ResizePicture, RejectsOtherFormatsAndSizes) {
    // Grayscale, palette, mono, 16-bit and 64-bit formats all fail with the same message, however
    // the pixels look.
    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_Indexed8, QImage::Format_Mono,
          QImage::Format_RGB16, QImage::Format_RGBA64}) {
        QImage picture = pattern(4, 4, format);
        const QImage before = picture;
        QString error;
        EXPECT_FALSE((error = test::failureOf(resizePicture(picture, 8, 8))).isEmpty()) << format;
        EXPECT_EQ(error, u"Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
        // A refused picture keeps its pixels and format; the check compares the whole image.
        EXPECT_EQ(picture, before);
    }

    QImage null;
    EXPECT_FALSE(resizePicture(null, 8, 8));
    // A zero or negative width or height is refused, and the picture keeps its 4×4 size.
    for (const QSize size : {QSize(0, 5), QSize(5, 0), QSize(-1, -1)}) {
        QImage picture = pattern(4, 4, QImage::Format_ARGB32);
        QString error;
        EXPECT_FALSE(
            (error = test::failureOf(resizePicture(picture, size.width(), size.height()))).isEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(picture.size(), QSize(4, 4));
    }
}

TEST(FadeAlpha, ScalesOpacityRoundingHalvesToEven) {
    const std::vector<int> alphas = {0, 3, 4, 5, 15, 25, 35, 128, 255};
    // 0.4: 1.2, 1.6, 2, 6, 10, 14, 51.2, 102. 0.1: the halves 0.5, 1.5, 2.5, 3.5
    // and 25.5 go to the even neighbour.
    const std::vector<int> faded = {0, 1, 2, 2, 6, 10, 14, 51, 102};
    // The deeper fade uses 0.1: for example 128 gives 12.8, rounded to 13, and 255 gives 25.5,
    // which goes to 26.
    const std::vector<int> deep = {0, 0, 0, 0, 2, 2, 4, 13, 26};
    std::vector<QRgb> pixels;
    for (int alpha : alphas)
        pixels.push_back(qRgba(200, 100, 50, alpha));

    QImage picture = row(pixels);
    fadeAlpha(picture);
    QImage deeper = row(pixels);
    fadeAlphaDeep(deeper);
    for (size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_EQ(qAlpha(picture.pixel(int(i), 0)), faded[i]) << alphas[i];
        EXPECT_EQ(qAlpha(deeper.pixel(int(i), 0)), deep[i]) << alphas[i];
        // Only alpha changes: the colour bits stay 200, 100, 50 (0xc8, 0x64, 0x32) even where
        // alpha falls to 0.
        EXPECT_EQ(picture.pixel(int(i), 0) & 0xffffff, 0xc86432u) << "colour kept";
    }
}

TEST(FadeAlpha, LeavesPalettePicturesAndOpaqueFormatsAlone) {
    // Every pixel uses colour 1, which is half transparent, so a fade would have to alter the
    // colour table; both the table and the format must stay as they were.
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128)});
    palette.fill(1);
    QImage opaque = pattern(4, 4, QImage::Format_RGB32);
    for (QImage* picture : {&palette, &opaque}) {
        const QImage before = *picture;
        fadeAlpha(*picture);
        fadeAlphaDeep(*picture);
        EXPECT_EQ(picture->format(), before.format());
        EXPECT_EQ(*picture, before);
        EXPECT_EQ(picture->colorTable(), before.colorTable());
    }

    // A premultiplied picture is faded too, to 255 × 0.4 = 102, the same as ARGB32, and it stays
    // premultiplied.
    QImage premultiplied =
        row({qRgba(200, 100, 50, 255)}).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    fadeAlpha(premultiplied);
    EXPECT_EQ(premultiplied.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(premultiplied.pixel(0, 0)), 102);
}

TEST(MakeDragCursor, IconWithArrowOnATransparentPicture) {
    // Every icon pixel is told apart by its colour.
    QImage icon(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            icon.setPixel(x, y, qRgb(100 + x, 100 + y, 7));

    const std::optional<DragCursorPicture> cursor = makeDragCursor(icon);
    ASSERT_TRUE(cursor);
    // The hot spot is at the arrow's tip in the corner.
    EXPECT_EQ(cursor->hotSpot, QPoint(0, 0));
    const QImage& image = cursor->image;
    ASSERT_EQ(image.size(), QSize(32, 32));

    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    // Transparent probes lie outside both the icon and the arrow. The arrow's outline is white and
    // its inside black, drawn over the icon where they overlap.
    const Probe probes[] = {
        {31, 0, qRgba(0, 0, 0, 0), "right of the arrow, above the icon"},
        {0, 31, qRgba(0, 0, 0, 0), "below the arrow, left of the icon"},
        {5, 30, qRgba(0, 0, 0, 0), "just left of the icon"},
        {20, 20, qRgb(114, 112, 7), "icon pixel (14,12)"},
        {29, 31, qRgb(123, 123, 7), "icon pixel (23,23)"},
        {6, 25, qRgb(100, 117, 7), "icon pixel (0,17)"},
        {0, 0, qRgb(255, 255, 255), "the arrow's tip, outlined"},
        {11, 11, qRgb(255, 255, 255), "the arrow's right corner, outlined"},
        {2, 8, qRgb(0, 0, 0), "inside the arrow"},
        {6, 10, qRgb(0, 0, 0), "inside the arrow, over the icon"},
        {7, 16, qRgb(0, 0, 0), "inside the arrow's stem, over the icon"},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(image.pixel(probe.x, probe.y), probe.colour)
            << probe.what << " at " << probe.x << "," << probe.y << ": " << std::hex
            << image.pixel(probe.x, probe.y);

    // A null icon yields no cursor.
    EXPECT_FALSE(makeDragCursor(QImage()));
}

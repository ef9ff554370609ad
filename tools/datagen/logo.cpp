#include "logo.h"

#include "letters.h"

#include <QPainter>

namespace tessel::datagen {

QImage drawLogo() {
    QImage image(108, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    // The word fills the height less a pixel above and below; the raised 2
    // follows it at half size.
    const StrokeText word = layOutLetters(QStringLiteral("TESSEL"), 3.2);
    const StrokeText two = layOutLetters(QStringLiteral("2"), 0);
    const double scale = 1.0;
    const double twoScale = 0.55;
    const double total = word.width * scale + 2.5 + two.width * twoScale;
    const double left = 107.0 - total; // at the right, where the footer puts it
    p.save();
    p.translate(left, 1.5);
    p.scale(scale, scale);
    p.drawPath(word.path);
    p.restore();
    p.save();
    p.translate(left + word.width * scale + 2.5, 1.0);
    p.scale(twoScale, twoScale);
    QPen small = pen;
    small.setWidthF(1.5);
    p.setPen(small);
    p.drawPath(two.path);
    p.restore();
    return image;
}

} // namespace tessel::datagen

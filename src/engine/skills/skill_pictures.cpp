/*
 * Renders a skill's square picture from library images. It takes the skill's icon, with fallbacks
 * down to a drawn placeholder, and scales it to SkillPictureSize. It then optionally adds an elite
 * border or frame, and an overlay picture chosen by the skill or its type. skillIconLibrary picks
 * the image library from the skill's record. skillPicturePreview draws with an explicit style, and
 * skillPicture and drawSkillPicture draw with the engine's current display settings. The preview
 * skill id gets fixed design-library pictures and always counts as elite.
 */
#include "engine/skills/skill_pictures.h"

#include "engine/base/picture_helpers.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <QPainter>
#include <QPainterPath>

namespace tessel {

namespace {

const QString DesignLibrary = QStringLiteral("design.dll");
const QString RestLibrary = QStringLiteral("img9r.dll");
constexpr int PreviewPicture = 878;
constexpr int EliteFramePicture = 43;
constexpr int PreviewOverlay = 24;
// The colour of a button face, under the elite frame picture.
const QColor ButtonFace(240, 240, 240);

// A picture for a skill no library has: a plain grey square with a question
// mark, drawn from lines so that it needs no fonts (the command-line tool has none).
QImage drawnPlaceholder() {
    // Premultiplied ARGB, the same format basePicture converts the library pictures to.
    QImage image(SkillPictureSize, SkillPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 200), 2));
    painter.drawRect(1, 1, SkillPictureSize - 3, SkillPictureSize - 3);
    QPainterPath mark;
    mark.arcMoveTo(QRectF(20, 12, 24, 22), 160);
    mark.arcTo(QRectF(20, 12, 24, 22), 160, -250);
    mark.lineTo(32, 40);
    painter.setPen(QPen(QColor(220, 220, 220), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
    painter.setBrush(QColor(220, 220, 220));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(32, 50), 3.5, 3.5);
    return image;
}

QImage basePicture(const SkillEngine& engine, const DataLibraries& libraries, int id) {
    // Fallback chain: the skill's own picture, then picture 0 of the rest library, then the drawn
    // placeholder.
    std::optional<QImage> picture =
        id == PreviewSkillId ? loadJpegResource(libraries, DesignLibrary, PreviewPicture)
                             : loadJpegResource(libraries, skillIconLibrary(engine.skills(), id), id);
    if (!picture)
        picture = loadJpegResource(libraries, RestLibrary, 0);
    QImage image = picture ? *picture : drawnPlaceholder();
    // Any other size is stretched to the square without keeping its aspect ratio.
    if (image.size() != QSize(SkillPictureSize, SkillPictureSize))
        image =
            image.scaled(SkillPictureSize, SkillPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int overlayPicture(const SkillEngine& engine, int id) {
    if (id == PreviewSkillId)
        return PreviewOverlay;
    // A per-skill overlay takes precedence over the overlay of the skill's type. A negative result
    // means no entry, and an unknown id gets -1.
    const int bySkill = engine.skillOverlayMap().pictureFor(id);
    if (bySkill >= 0)
        return bySkill;
    const SkillRecord* skill = engine.skills().find(id);
    return skill ? engine.typeOverlayMap().pictureFor(skill->skillType) : -1;
}

} // namespace

QString skillIconLibrary(const SkillTable& skills, int id) {
    static const QString CampaignLibraries[] = {
        QStringLiteral("img9c.dll"), QStringLiteral("img9p.dll"), QStringLiteral("img9f.dll"),
        QStringLiteral("img9n.dll"), QStringLiteral("img9e.dll"),
    };
    const SkillRecord* skill = skills.find(id);
    // Unknown skills, PvE-only skills, skills of no profession and skills whose campaign lies
    // outside First..Last use the rest library. All others are indexed into the campaign library
    // table by their campaign id.
    if (!skill || skill->pveOnly || skill->profession == Profession::None ||
        skill->campaign < Campaign::First || skill->campaign > Campaign::Last)
        return RestLibrary;
    return CampaignLibraries[skill->campaign];
}

QImage skillPicturePreview(const SkillEngine& engine, const DataLibraries& libraries, int id,
                           const SkillPictureStyle& style) {
    QImage image = basePicture(engine, libraries, id);
    const SkillRecord* skill = engine.skills().find(id);
    const bool elite = id == PreviewSkillId || (skill && skill->elite);

    QPainter painter(&image);
    // Antialiasing is off, so the elite border's edges fall on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (elite) {
        // In elite style the border takes the configured colour, or the fallback orange when
        // colorToQColor gives nothing. Otherwise a button-face border sits under the elite frame
        // picture.
        const QColor border =
            style.eliteStyle ? colorToQColor(style.simpleColor).value_or(QColor(255, 192, 0)) : ButtonFace;
        painter.setPen(QPen(border, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(2, 2, 60, 60));
        if (!style.eliteStyle) {
            if (const auto frame = loadPictureResource(libraries, DesignLibrary, EliteFramePicture))
                painter.drawImage(QRect(0, 0, SkillPictureSize, SkillPictureSize), *frame);
        }
    }
    if (style.drawOverlays) {
        const int overlay = overlayPicture(engine, id);
        if (overlay >= 0) {
            if (const auto picture = loadPictureResource(libraries, DesignLibrary, overlay)) {
                // Overlays sit in the top-right corner. On elite pictures they move inward, so
                // they sit inside the border or the frame.
                const QPoint corner = !elite             ? QPoint(40, 0)
                                      : style.eliteStyle ? QPoint(36, 4)
                                                         : QPoint(35, 5);
                painter.drawImage(QRect(corner, QSize(24, 24)), *picture);
            }
        }
    }
    return image;
}

QImage skillPicture(const SkillEngine& engine, const DataLibraries& libraries, int id) {
    // The settings are read on each call, so a changed style shows on the next draw without any
    // cache.
    const Settings& settings = engine.displaySettings();
    return skillPicturePreview(
        engine, libraries, id,
        SkillPictureStyle{settings.eliteStyle, settings.simpleColor, settings.drawOverlays});
}

void drawSkillPicture(const SkillEngine& engine, const DataLibraries& libraries, int id, QPainter& painter,
                      const QRect& target) {
    // The picture is stretched to fill the target rectangle.
    painter.drawImage(target, skillPicture(engine, libraries, id));
}

} // namespace tessel

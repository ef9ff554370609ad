/*
 * Draws a team as one opaque picture and turns finished pictures into file bytes.
 * renderTeamScreenshot sizes the image from the clamped character count, fills it with the
 * design's background, then has one Renderer draw every row from the top and the footer last. The
 * Renderer holds the fonts, the colours and two picture caches for that one render, and keeps
 * references to the caller's sources and options, so it must not outlive them. encodePicture does
 * not depend on the drawing and only encodes an image as PNG, JPEG or bitmap.
 */
#include "engine/teams/team_screenshot.h"

#include "engine/base/picture_helpers.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_pictures.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_edit_rules.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tessel {

namespace {

using namespace TeamScreenshot;

const QString DesignLibrary = QStringLiteral("design.dll");
constexpr int LargeProfessionPictures = 300;
// A profession number above this, or below 0, is drawn with the picture of profession 0.
constexpr int LastProfession = 10;

// The ribbon: a low strip with the attributes and, at its right end, a higher
// tab with the points, both over the bottom of the skills.
constexpr int RibbonLowTop = 50;
// Offsets are from the row's top: the tab covers y 42 to 63 and the strip y 50 to 63, so the tab
// rises 8 pixels above the strip.
constexpr int RibbonHighTop = 42;
constexpr int RibbonBottom = 64; // exclusive
constexpr int RibbonTextBottom = 63;
constexpr int RibbonPadding = 4;
// Alpha 190 of 255 darkens the skill pictures under the ribbon while leaving them visible.
const QColor RibbonShade(0, 0, 0, 190);
const QColor RibbonText(255, 255, 255);
const QColor RibbonOverBudget(255, 80, 0);
// The elite frame of the skill pictures.
constexpr BgrColor EliteGold = 0x0000C0FF; // red 255, green 192, blue 0

// Only the pixel size (10, or 11 with largerText) and the weight differ between the two fonts the
// Renderer makes from this.
QFont textFont(const TeamScreenshotOptions& options, bool bold) {
    QFont font;
    font.setPixelSize(options.largerText ? 11 : 10);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A page, with lines when the character has a description.
void drawDescriptionMark(QPainter& p, const QRect& box, bool filled, const QColor& ink) {
    // The coordinates are in the 16 × 16 box; the half-pixel offsets put each 1-pixel line on
    // pixel centres, so with antialiasing it covers one pixel row or column instead of blurring
    // over two.
    p.save();
    p.translate(box.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    QColor line = ink;
    if (!filled)
        line.setAlpha(90);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    // The four lines sit at y 4.5, 7.1, 9.7 and 12.3, inside the page outline, which runs from 1.5
    // to 14.5.
    if (filled)
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(5.5, 4.5 + 2.6 * row), QPointF(10.5, 4.5 + 2.6 * row));
    p.restore();
}

// A shield with one dot per present equipment or weapon set.
void drawEquipmentMark(QPainter& p, const QRect& box, int sets, const QColor& ink) {
    p.save();
    p.translate(box.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    // The outline runs from the top point to the right shoulder, curves down to the tip at (8,
    // 14.8) and back up to the left shoulder, mirrored about x = 8.
    shield.moveTo(8, 1.5);
    shield.lineTo(14, 3.5);
    shield.cubicTo(14, 9.5, 11.5, 12.8, 8, 14.8);
    shield.cubicTo(4.5, 12.8, 2, 9.5, 2, 3.5);
    shield.closeSubpath();
    QColor line = ink;
    if (sets == 0)
        line.setAlpha(90);
    p.setPen(QPen(line, 1));
    p.setBrush(sets > 0 ? QColor(176, 141, 60) : QColor(Qt::transparent));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // With at most four sets the dots fall at x 5, 7, 9 and 11, all inside the shield.
    for (int set = 0; set < sets; ++set)
        p.drawEllipse(QPointF(5 + 2 * set, 6.5), 0.9, 0.9);
    p.restore();
}

// The picture with every pixel in the colour, its transparency kept.
QImage recoloured(const QImage& picture, const QColor& colour) {
    // SourceIn keeps the picture's alpha and replaces its colour, so an opaque fill gives a
    // silhouette in that colour; the premultiplied format is the one QPainter draws into fastest.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    return image;
}

class Renderer {
public:
    // normalMetrics_ is built from normal_, which works because normal_ is declared before it;
    // reordering the members would measure with a font not yet built.
    Renderer(const TeamScreenshotSources& sources, const TeamScreenshotOptions& options)
        : sources_(sources), options_(options), colours_(teamScreenshotColors(options.dark)),
          normal_(textFont(options, false)), bold_(textFont(options, true)), normalMetrics_(normal_) {
        const Settings& display = sources.skills.displaySettings();
        style_ = SkillPictureStyle{true, EliteGold, display.drawOverlays};
    }

    void drawRow(QPainter& p, const Team& team, int index) {
        // Row k starts k × 72 pixels down, so index 2 draws from y 144, and every box from the
        // header is shifted by that amount.
        const int top = RowHeight * index;
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(index)];
        const SkillTemplate& bar = character.skillTemplate;

        p.setFont(bold_);
        p.setPen(colours_.name);
        drawClipped(p, NameBox.translated(0, top), characterName(character));
        p.setFont(normal_);
        p.setPen(colours_.assignee);
        drawClipped(p, AssigneeBox.translated(0, top), characterAssignee(character));

        // Both profession pictures come from the per-render cache, so a team of one profession
        // loads its picture only once.
        p.drawImage(PrimaryBox.translated(0, top), professionPicture(bar.primary));
        p.drawImage(SecondaryBox.translated(0, top), professionPicture(bar.secondary));
        drawDescriptionMark(p, DescriptionBox.translated(0, top), !characterDescription(character).isEmpty(),
                            colours_.assignee);
        // Each flag counts one, giving 0 to 4 dots on the shield.
        const int sets = int(character.hasEquipment) + int(character.hasWeaponSet2) +
                         int(character.hasWeaponSet3) + int(character.hasWeaponSet4);
        drawEquipmentMark(p, EquipmentBox.translated(0, top), sets, colours_.assignee);

        for (int position = 0; position < SkillTemplate::SlotCount; ++position)
            p.drawImage(skillBox(position).translated(0, top),
                        skillPicture(bar.skills[static_cast<std::size_t>(position)]));

        // The ribbon is drawn after the skills because it lies over their bottom edge.
        if (options_.showAttributes)
            drawRibbon(p, team, index, top);
    }

    void drawFooter(QPainter& p, int height) {
        // The credit is always 11 pixels high, whether or not largerText is set.
        QFont credit = bold_;
        credit.setPixelSize(11);
        p.setFont(credit);
        p.setPen(colours_.credit);
        const QRect creditBox = TeamScreenshot::creditBox(height);
        p.drawText(
            creditBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetrics(credit).elidedText(teamScreenshotCredit(), Qt::ElideRight, creditBox.width()));
        // A picture that cannot be loaded is skipped, leaving its space blank; footer pictures are
        // loaded at every render and not cached.
        if (const auto picture = loadPictureResource(sources_.libraries, DesignLibrary, FooterPicture))
            p.drawImage(footerPictureBox(height), *picture);
        if (const auto logo = loadPictureResource(sources_.libraries, DesignLibrary, LogoPicture)) {
            const QImage shaded = recoloured(*logo, colours_.logo);
            const QRect box = logoBox(height);
            // Scaled down to the box when larger, never up; at the box's right.
            const QSize size = shaded.size().boundedTo(box.size());
            // A 120 × 20 logo in the 108 × 13 box becomes 78 × 13 and starts at x 536; a 50 × 10
            // logo keeps its size.
            const QSize fitted = shaded.size().scaled(size, Qt::KeepAspectRatio);
            p.drawImage(QRect(QPoint(box.right() + 1 - fitted.width(), box.top()), fitted), shaded);
        }
    }

    const TeamScreenshotColors& colours() const { return colours_; }

private:
    // The clip keeps a long name or assignee inside its box instead of running over the pictures
    // beside it.
    static void drawClipped(QPainter& p, const QRect& box, const QString& text) {
        if (text.isEmpty())
            return;
        p.save();
        p.setClipRect(box);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.restore();
    }

    void drawRibbon(QPainter& p, const Team& team, int index, int top) {
        // A character with no attribute entries gets no ribbon at all, not even the points tab.
        const AttributeRibbon ribbon = attributeRibbon(sources_.items, sources_.attributes, team, index);
        if (ribbon.entries.isEmpty())
            return;
        const QString points = QStringLiteral("[%1/200]").arg(ribbon.points);
        // The points tab is sized first: if "[150/200]" measures 40 pixels, the tab is 48 wide and
        // starts at x 568, since RibbonRight is 616.
        const int highWidth = normalMetrics_.horizontalAdvance(points) + 2 * RibbonPadding;
        const int barWidth = RibbonRight - SkillLeft;
        // The entries get what remains of the 526-pixel bar after the tab and their own padding,
        // 470 pixels in that example, and are cut with an ellipsis beyond it.
        const int room = barWidth - highWidth - 2 * RibbonPadding;
        const QString entries =
            normalMetrics_.elidedText(ribbon.entries.join(QStringLiteral(", ")), Qt::ElideRight, room);
        const int lowWidth = normalMetrics_.horizontalAdvance(entries) + 2 * RibbonPadding;
        // The strip ends one pixel left of the tab, so the two shaded rectangles touch without
        // overlapping.
        const QRect high(QPoint(RibbonRight - highWidth, top + RibbonHighTop),
                         QPoint(RibbonRight - 1, top + RibbonBottom - 1));
        const QRect low(QPoint(high.left() - lowWidth, top + RibbonLowTop),
                        QPoint(high.left() - 1, top + RibbonBottom - 1));
        p.fillRect(low, RibbonShade);
        p.fillRect(high, RibbonShade);
        p.setFont(normal_);
        // Over budget turns both the entries and the points orange.
        p.setPen(ribbon.overBudget ? RibbonOverBudget : RibbonText);
        // Both texts end at the same line, one pixel above the ribbon's bottom.
        const int textTop = top + RibbonTextBottom - normalMetrics_.height();
        p.drawText(QRect(low.left() + RibbonPadding, textTop, lowWidth, normalMetrics_.height()),
                   Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, entries);
        p.drawText(QRect(high.left() + RibbonPadding, textTop, highWidth, normalMetrics_.height()),
                   Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, points);
    }

    const QImage& professionPicture(int profession) {
        // A profession number outside 0 to 10 is drawn as profession 0.
        if (profession < 0 || profession > LastProfession)
            profession = 0;
        // A failed load is cached as a null image, so a missing picture is not retried for every
        // row; the returned reference stays valid only until the next insert into the same hash.
        auto found = professions_.find(profession);
        if (found == professions_.end())
            found = professions_.insert(profession, loadPictureResource(sources_.libraries, DesignLibrary,
                                                                        LargeProfessionPictures + profession)
                                                        .value_or(QImage()));
        return *found;
    }

    const QImage& skillPicture(int id) {
        // Pictures are cached by skill id, with the same reference rule as the profession cache.
        auto found = skills_.find(id);
        if (found == skills_.end())
            found = skills_.insert(id, skillPicturePreview(sources_.skills, sources_.libraries, id, style_));
        return *found;
    }

    const TeamScreenshotSources& sources_;
    const TeamScreenshotOptions& options_;
    TeamScreenshotColors colours_;
    QFont normal_;
    QFont bold_;
    QFontMetrics normalMetrics_;
    SkillPictureStyle style_;
    QHash<int, QImage> professions_;
    QHash<int, QImage> skills_;
};

} // namespace

TeamScreenshotColors teamScreenshotColors(bool dark) {
    // The colours are, in order, background, name, assignee, credit and logo.
    if (dark)
        return {QColor(20, 23, 30), QColor(255, 144, 0), QColor(255, 255, 255), QColor(153, 204, 255),
                QColor(68, 68, 68)};
    return {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 0), QColor(64, 64, 64), QColor(64, 64, 64)};
}

QString teamScreenshotCredit() {
    return QStringLiteral("Created with tessel\u00b2, free at github.com/tessel-gw/tessel");
}

QImage renderTeamScreenshot(const TeamScreenshotSources& sources, const Team& team,
                            const TeamScreenshotOptions& options) {
    // A count of 0 still draws one row (84 pixels high); 12 characters give 876 pixels.
    const int count = std::clamp(team.count, 1, Team::MaxCharacters);
    const int height = heightFor(count);
    QImage image(Width, height, QImage::Format_RGB32);
    Renderer renderer(sources, options);
    // The RGB32 image has no alpha, so the fill gives every pixel the background before anything
    // is drawn.
    image.fill(renderer.colours().background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int index = 0; index < count; ++index)
        renderer.drawRow(painter, team, index);
    // The footer comes last because its 16-pixel team file picture starts 4 pixels above the
    // footer strip, over the bottom of the last row.
    renderer.drawFooter(painter, height);
    return image;
}

std::optional<QByteArray> encodePicture(const QImage& picture, PictureFileType type) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Dib is written with the same bitmap writer as Bmp.
    QImageWriter writer(&buffer, type == PictureFileType::Png    ? QByteArrayLiteral("png")
                                 : type == PictureFileType::Jpeg ? QByteArrayLiteral("jpg")
                                                                 : QByteArrayLiteral("bmp"));
    if (type == PictureFileType::Png) {
        // The PNG writer takes the zlib level from the quality, (100 - q) * 9 / 91:
        // 20 is level 7. Level 9 takes three to four times as long on a
        // twelve-character picture for a file less than 1 % smaller.
        writer.setQuality(20);
    }
    // JPEG and bitmaps have no transparency to lose; a screenshot has none anyway.
    const QImage opaque =
        type == PictureFileType::Png ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // On failure the partly written bytes are dropped and nothing is returned.
    if (!writer.write(opaque))
        return std::nullopt;
    return bytes;
}

} // namespace tessel

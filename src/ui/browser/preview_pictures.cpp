/*
 * Loads and caches the preview pictures. Each getter first looks in its own hash, and only on a
 * miss reads the picture from the data libraries, scales it and stores it. A missing picture is
 * stored too, as a null pixmap, so it is not looked for again until clear empties all three
 * hashes.
 */
#include "ui/browser/preview_pictures.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/skills/skill_pictures.h"
#include "engine/skills/skill_template.h"

namespace tessel {

namespace {

const QString DesignLibrary = QStringLiteral("design.dll");
const QString ItemLibrary = QStringLiteral("img3.dll");

// Resizes the picture with the bilinear resize the item pictures are drawn for;
// a format it does not take falls back to Qt's smooth scaling.
void resizeSmoothly(QImage& picture, int size) {
    if (!resizePicture(picture, size, size))
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QPixmap PreviewPictures::skill(int skillId, int size) {
    // Id and size share one key: skill 3 at 24 pixels is (3 << 16) | 24 = 196632, so the same
    // skill at another size is kept apart.
    const qint64 key = (qint64(skillId) << 16) | qint64(size & 0xFFFF);
    auto found = skills_.constFind(key);
    if (found != skills_.constEnd())
        return *found;
    QImage picture = skillPicture(engines_.skills, engines_.libraries, skillId);
    // The picture is scaled only when it was not loaded at the requested size already.
    if (picture.size() != QSize(size, size))
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPixmap pixmap = QPixmap::fromImage(picture);
    skills_.insert(key, pixmap);
    return pixmap;
}

QPixmap PreviewPictures::profession(int profession, bool large) {
    // A number outside the range returns null without touching the cache.
    if (profession < Profession::None || profession > Profession::Last)
        return {};
    return design((large ? LargeProfessionPictures : SmallProfessionPictures) + profession);
}

QPixmap PreviewPictures::design(int id) {
    auto found = designs_.constFind(id);
    if (found != designs_.constEnd())
        return *found;
    const std::optional<QImage> picture = loadPictureResource(engines_.libraries, DesignLibrary, id);
    const QPixmap pixmap = picture ? QPixmap::fromImage(*picture) : QPixmap();
    designs_.insert(id, pixmap);
    return pixmap;
}

QPixmap PreviewPictures::item(int itemId, bool small) {
    // Each item has two entries: item 5 is kept at key 10 as 32 × 32 and at key 11 as 16 × 16.
    const int key = itemId * 2 + (small ? 1 : 0);
    auto found = items_.constFind(key);
    if (found != items_.constEnd())
        return *found;
    std::optional<QImage> picture = loadPictureResource(engines_.libraries, ItemLibrary, itemId);
    QPixmap pixmap;
    if (picture) {
        // The picture is first brought to 32 × 32, and the small picture is made from that rather
        // than from the loaded size.
        resizeSmoothly(*picture, 32);
        if (small)
            resizeSmoothly(*picture, 16);
        pixmap = QPixmap::fromImage(*picture);
    }
    items_.insert(key, pixmap);
    return pixmap;
}

QString professionsText(const ItemDatabase& items, const SkillTemplate& skillTemplate) {
    const auto name = [&](int profession) {
        const ProfessionRecord* record = items.professions.find(profession);
        return record ? record->name : QString();
    };
    QString text = name(skillTemplate.primary);
    // A secondary outside First to Last adds no slash, so the primary stands alone; a profession
    // without a record is named by an empty text.
    if (skillTemplate.secondary >= Profession::First && skillTemplate.secondary <= Profession::Last)
        text += u'/' + name(skillTemplate.secondary);
    return text;
}

void PreviewPictures::clear() {
    skills_.clear();
    designs_.clear();
    items_.clear();
}

} // namespace tessel

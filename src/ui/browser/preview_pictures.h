#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace tessel {

struct Engines;
struct ItemDatabase;
struct SkillTemplate;

// design.dll pictures of the professions: 0 no profession, 1 to 10 the professions.
inline constexpr int SmallProfessionPictures = 100; // 16 × 16
inline constexpr int LargeProfessionPictures = 300; // 32 × 32

// The pictures the browser's previews draw, each made once and kept, so that
// showing the next file in the list only looks them up. What a picture lacks
// in the data libraries is a null pixmap.
class PreviewPictures {
public:
    explicit PreviewPictures(const Engines& engines) : engines_(engines) {}

    // A skill's picture with the display settings, scaled smoothly to size × size.
    QPixmap skill(int skillId, int size);
    // The small or large picture of profession 0 to 10; null for another number.
    QPixmap profession(int profession, bool large);
    // A "PNG" picture of design.dll by id, as it is.
    QPixmap design(int id);
    // An item's picture from the item image library at 32 × 32, or halved
    // once more to 16 × 16.
    QPixmap item(int itemId, bool small);

    // Forgets every picture, as after a change of the display settings.
    void clear();

private:
    const Engines& engines_;
    QHash<qint64, QPixmap> skills_;
    QHash<int, QPixmap> designs_;
    QHash<int, QPixmap> items_;
};

// "Monk/Elementalist", or "Monk" without a secondary profession: the
// professions as the skill and team previews name them.
QString professionsText(const ItemDatabase& items, const SkillTemplate& skillTemplate);

} // namespace tessel

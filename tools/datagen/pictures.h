#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace tessel::datagen {

// Every picture is drawn from its inputs alone: the same facts give the same
// pixels on every machine (no fonts, no clock, no randomness).

// The colour of a profession (the game's profession ids 1 to 10); grey for no
// profession and any other id.
QColor professionColour(int profession);

// What a skill picture shows.
struct SkillLook {
    QString name;       // gives the initials
    int profession = 0; // background colour
    int attribute = -1; // emblem; the skill type's emblem when the attribute has none
    int type = 0;
    bool elite = false; // gold border
};

// 64 x 64, opaque.
QImage drawSkillPicture(const SkillLook& look);
// The picture of a skill that has none of its own: 64 x 64, opaque.
QImage drawFallbackPicture();
// The sample skill of the settings preview: 64 x 64, opaque.
QImage drawPreviewPicture();

// The elite frame laid over a whole 64 x 64 skill picture: transparent inside.
QImage drawEliteFrame();
// The overlay badges by picture id, 24 x 24 on a transparent background.
const std::vector<int>& overlayIds();
QImage drawOverlay(int id);
// The icon shown where a picture is missing: 16 x 16.
QImage drawPlaceholderIcon();

// The menu icon of a skill database, 16 x 16: a flag for its language ("de",
// "en", "en2" before the first "_" of the name) with a green dot for PvE or a
// red mark for PvP (a name holding "pvp").
QImage drawDatabaseIcon(const QString& databaseName);
// The icons of the wiki commands, 16 x 16.
QImage drawWikiShowIcon();
QImage drawWikiEditIcon();

} // namespace tessel::datagen

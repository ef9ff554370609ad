#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessel::datagen {

// What the pictures need to know of a skill: one line of a skill database.
struct SkillFacts {
    int id = 0;
    QString name;
    int campaign = 0;
    int attribute = -1;
    int type = 0;
    int profession = 0;
    bool elite = false;
    bool pveOnly = false;
};

// Reads a skill database (Windows-1252 text, one skill a line, each column
// followed by ";"). Lines that cannot be read (too few columns, an id that is
// no number or lies outside 0 to 4096) are skipped and described in warnings; a
// later line with the same id replaces an earlier one. The result is sorted by id.
std::vector<SkillFacts> readSkillList(const QByteArray& bytes, QStringList* warnings);

// The data library that holds a skill's picture ("img9c" ... "img9r"): a skill
// of a profession that is not PvE-only is kept with its campaign's pictures,
// every other skill with the rest.
QString skillPictureLibrary(const SkillFacts& skill);

} // namespace tessel::datagen

#pragma once

#include "platform/result.h"

// The TESL code: the program's own text form of a team build. It starts with
// "tesl" and four digits, carries every character as eight length-prefixed
// fields of template alphabet characters between ">" and "<", and is written
// in lines of 80 characters so that it survives forums and mail.

#include "engine/teams/team.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tessel {

class MessageService;
class SkillTable;

// What the writer puts before the first ">" (the reader accepts any text there).
inline const QString TeslHeader =
    QStringLiteral("tesl0000?download tessel\u00B2 - the team build planner for Guild Wars>");
inline constexpr int TeslLineLength = 80;

// The longest field a one-character length prefix can announce, and the
// longest name and description field (two length characters).
inline constexpr int TeslMaxShortField = 63;
inline constexpr int TeslMaxTextField = 64 * 64 - 1; // 4,095

inline const QString TeslErrorCaption = QStringLiteral("TESL error");
inline const QString TeslSkillTooLongText = QStringLiteral("Skill code too long!");
inline const QString TeslEquipmentTooLongText = QStringLiteral("Equipment code too long!");
inline const QString TeslWeaponSet2TooLongText = QStringLiteral("Weapon Set 2 code too long!");
inline const QString TeslWeaponSet3TooLongText = QStringLiteral("Weapon Set 3 code too long!");
inline const QString TeslWeaponSet4TooLongText = QStringLiteral("Weapon Set 4 code too long!");
inline const QString TeslAssignmentTooLongText = QStringLiteral("Assignment too long!");
inline const QString TeslDescriptionTooLongText = QStringLiteral("Description too long!");

// Reads a TESL code into the team. The text must begin with "tesl" and four
// characters that read as a decimal number other than −1, and hold a ">"; the
// payload is what lies between the first ">" and the next "<", of which only
// template alphabet characters count (line breaks, blanks and quote marks do no
// harm). Up to 12 characters are read; each starts from a fresh TeamCharacter, so
// nothing of the team held before survives. Fails, with the team unchanged and
// the reason, for a wrong header, a missing ">" or "<", an empty payload,
// a code that ends inside a character or goes on after the twelfth, or a skill
// code that does not decode ("Character 3: ..." and the reason). An empty skill
// field leaves a fresh template; an equipment field of one character or more
// marks its template present even when the code does not decode.
Result<void> decodeTeslCode(QStringView text, const SkillTable& skills, Team& team);

// Writes characters 1 to Count (at most 12) as a TESL code in lines of 80
// characters ("<" ends the last line). Skill and equipment codes are written
// with the old header when oldFormat is set. A field that its length prefix
// cannot announce (64 characters or more; 4,096 or more for the name and
// description) is reported through the message service with the caption "TESL
// error", and nothing is written: the result is then empty.
std::optional<QStringList> encodeTeslCode(const Team& team, MessageService& messages, bool oldFormat = false);

} // namespace tessel

#pragma once

#include <QString>

// What "Paste as new" makes of the text on the clipboard.

namespace tessel {

class SkillTable;

// The caller's message for PastedTextKind::Unsupported.
inline const QString UnsupportedClipboardText = QStringLiteral("Clipboard contains unsupported data!");

enum class PastedTextKind {
    Ignore,        // too short to be anything
    Link,          // a tesl:// link: code holds it
    TeslCode,      // a team's TESL code: code holds the whole text, to be read with decodeTeslCode
    SkillCode,     // a skill template code, with the name of its chat link (or none)
    EquipmentCode, // an equipment template code, with the name of its chat link (or none)
    Unsupported,   // none of these
};

struct PastedText {
    PastedTextKind kind = PastedTextKind::Ignore;
    QString name;
    QString code;
};

// Reads the text, with the white space and line breaks around it dropped:
// a text that begins with "tesl://" is a link; "tesl" and four characters that
// read as a number of zero or more begin a TESL code. Any other text of four
// characters or more is a code, alone or in the game's chat form
// "[name;code]" (split at the first ";"). A chat code whose name is a tesl://
// link is that link; otherwise the code is tried as a skill template code, then
// as an equipment template code. Shorter texts are ignored.
PastedText classifyPastedText(const QString& clipboardText, const SkillTable& skills);

// The game's chat form of a code, "[name;code]". The name loses every ";" and
// "]", which would end it early.
QString chatCode(const QString& name, const QString& code);

} // namespace tessel

/*
 * Sorts clipboard text for pasting. Links and TESL codes are known by their prefix. Any other text
 * is taken out of its chat form, then tried as a skill code and then as an equipment code.
 * chatCode builds that chat form.
 */
#include "engine/browse/pasted_text.h"

#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"

#include <algorithm>

namespace tessel {

namespace {

// Characters 5 to 8 of a TESL code's header: an optional sign and decimal
// digits that read as zero or more ("-0" is zero).
bool teslHeaderNumber(QStringView digits) {
    // "0012" and "-000" pass, while "-001", "+" and "12ab" fail.
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isZero = [](QChar c) { return c == u'0'; };
    return !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), isDigit) &&
           (!negative || std::all_of(digits.cbegin(), digits.cend(), isZero));
}

} // namespace

PastedText classifyPastedText(const QString& clipboardText, const SkillTable& skills) {
    const QString text = clipboardText.trimmed();
    if (text.startsWith(u"tesl://"))
        return {PastedTextKind::Link, QString(), text};
    if (text.startsWith(u"tesl") && teslHeaderNumber(QStringView(text).mid(4, 4)))
        return {PastedTextKind::TeslCode, QString(), text};
    // Three characters or fewer give the default PastedText, whose kind is Ignore.
    if (text.size() <= 3)
        return {};

    QString name;
    QString code = text;
    // For "[Build;OAKj]" the semicolon is at 6, so name is mid(1, 5) = "Build" and code is mid(7,
    // 12 - 6 - 2) = "OAKj". Bracketed text without a ";" stays whole as the code.
    if (text.startsWith(u'[') && text.endsWith(u']')) {
        const qsizetype semicolon = text.indexOf(u';');
        if (semicolon > 0) {
            name = text.mid(1, semicolon - 1);
            code = text.mid(semicolon + 1, text.size() - semicolon - 2);
        }
    }
    if (name.startsWith(u"tesl://"))
        return {PastedTextKind::Link, QString(), name};
    SkillTemplate skillTemplate;
    if (decodeSkillTemplate(code, skills, skillTemplate))
        return {PastedTextKind::SkillCode, name, code};
    EquipmentTemplate equipment;
    if (decodeEquipTemplate(code, equipment))
        return {PastedTextKind::EquipmentCode, name, code};
    return {PastedTextKind::Unsupported, name, code};
}

QString chatCode(const QString& name, const QString& code) {
    QString cleaned = name;
    cleaned.remove(u';').remove(u']');
    return u'[' + cleaned + u';' + code + u']';
}

} // namespace tessel

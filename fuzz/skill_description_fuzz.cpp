// A skill description from a database: the value ranges at several ranks, the
// weapon spell duration, the creature line and the rich text. Whatever the
// text, each ends, and:
// - every range whose numbers can be read (a digit on both sides of "..", at
//   most 18 digits a side) is replaced;
// - in a text without markers of its own, every marker that rendering puts in
//   is closed, each marked list holds one whole number per rank, the text
//   before the first list and after the last is the original's, and the plain
//   text is the marked one without its markers;
// - the weapon spell duration goes in before its first number, or the text
//   stays as it was when it has none.
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_engine.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype MaxValueDigits = 18;

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype digitsBefore(const QString& text, qsizetype end) {
    qsizetype n = 0;
    while (end - n > 0 && isDigit(text[end - n - 1]))
        ++n;
    return n;
}

qsizetype digitsFrom(const QString& text, qsizetype start) {
    qsizetype n = 0;
    while (start + n < text.size() && isDigit(text[start + n]))
        ++n;
    return n;
}

bool hasReadableRange(const QString& text) {
    for (qsizetype i = text.indexOf(QLatin1String("..")); i >= 0;
         i = text.indexOf(QLatin1String(".."), i + 1)) {
        const qsizetype lo = digitsBefore(text, i);
        const qsizetype hi = digitsFrom(text, i + 2);
        if (lo >= 1 && hi >= 1 && lo <= MaxValueDigits && hi <= MaxValueDigits)
            return true;
    }
    return false;
}

bool isWholeNumber(QStringView value) {
    if (value.startsWith(u'-'))
        value = value.mid(1);
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// The marked lists of a text that had no markers before rendering.
void checkMarkedLists(const QString& text, const QString& marked, std::size_t rankCount) {
    const QString open(tessel::VariableOpen);
    const QString close(tessel::VariableClose);
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = marked.indexOf(open, pos);
        if (start < 0)
            break;
        if (pos == 0)
            check(text.startsWith(QStringView(marked).left(start)));
        const qsizetype valuesStart = start + open.size();
        const qsizetype end = marked.indexOf(close, valuesStart);
        check(end >= 0);
        const QStringView values = QStringView(marked).mid(valuesStart, end - valuesStart);
        check(!values.contains(open));
        const auto pieces = values.split(tessel::ValueSeparator);
        check(static_cast<std::size_t>(pieces.size()) == rankCount);
        for (const QStringView piece : pieces)
            check(isWholeNumber(piece));
        pos = end + close.size();
    }
    check(text.endsWith(QStringView(marked).mid(pos)));

    QString unmarked = marked;
    unmarked.remove(open).remove(close);
    check(tessel::skillDescriptionPlain(marked) == unmarked);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf(u'|');
    const QString rankText = split < 0 ? QStringLiteral("0..12..15") : input.left(split);
    const QString text = split < 0 ? input : input.mid(split + 1);
    const bool hasMarkers = text.contains(tessel::VariableOpen) || text.contains(tessel::VariableClose);

    static const tessel::SkillEngine engine;
    for (const int attribute : {0, -4, -9, -1}) {
        const QString marked = tessel::renderSkillDescription(text, rankText, attribute, engine);
        const std::size_t rankCount = tessel::parseRankText(rankText, attribute).size();
        if (rankCount == 0) {
            check(marked == QLatin1String("Error"));
            continue;
        }
        check(!hasReadableRange(marked));
        if (!hasMarkers)
            checkMarkedLists(text, marked, rankCount);
        const QString html = tessel::skillDescriptionHtml(marked, true, true, 0x7000);
        check(hasMarkers || !html.contains(tessel::VariableOpen));
    }

    const QString lengthened = tessel::lengthenWeaponSpellDuration(text, 12);
    qsizetype firstDigit = 0;
    while (firstDigit < text.size() && !isDigit(text[firstDigit]))
        ++firstDigit;
    if (firstDigit == text.size()) {
        check(lengthened == text);
    } else {
        check(lengthened.startsWith(QStringView(text).left(firstDigit)));
        check(lengthened.contains(QLatin1String("(without SP: ")));
    }

    static const tessel::SkillDescriptionLists lists = [] {
        tessel::SkillDescriptionLists made;
        made.creatureFragments = {QStringLiteral("level"), QStringLiteral("Create a")};
        return made;
    }();
    for (const int creatureClass : {4, 5})
        (void)tessel::creatureLine(text, creatureClass, 10, 1, lists);
    return 0;
}

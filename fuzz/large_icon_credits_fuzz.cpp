// The credits table of the large skill pictures: whatever it holds, the credits
// found for a name are single-line texts without a separator.
#include "engine/skills/large_icon_credits.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

bool plain(const QString& text) {
    return !text.contains(u';') && !text.contains(u'\n') && !text.contains(u'\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray table(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The name to look for is the table's second line up to its first separator.
    const QList<QByteArray> lines = table.split('\n');
    const QString name = lines.size() > 1 ? QString::fromLatin1(lines[1].split(';').front()) : QString();
    for (const QString& wanted : {name, QStringLiteral("Fireball")}) {
        const tessel::LargeIconCredits credits = tessel::findLargeIconCredits(table, wanted);
        if (!plain(credits.source) || !plain(credits.info))
            std::abort();
    }
    return 0;
}

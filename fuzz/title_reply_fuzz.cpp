// A character database's answer to a title query: refused with its one message,
// or nine numbers with every rank within its track's range.
#include "net/title_import.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::Result<tessel::ImportedTitles> titles = tessel::parseTitleReply(body);
    if (!titles) {
        if (titles.error() != tessel::InvalidTitleDataText)
            std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < titles->ranks.size(); ++i) {
        if (titles->ranks[i] < 0 || titles->ranks[i] > tessel::titleTracks()[i].maxRank)
            std::abort();
    }
    for (const QChar c : titles->characterId) {
        if (!c.isDigit())
            std::abort();
    }
    if (titles->characterId.isEmpty())
        std::abort();
    return 0;
}

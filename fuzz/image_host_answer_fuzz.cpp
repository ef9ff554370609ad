// The answer of an image host to an upload: whatever bytes come back, a link
// that is shown or opened is a well-formed http or https address, and the
// uploaded file's name never carries a line break or a quote.
#include "net/image_upload.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const tessel::ImageUploadLinks& links :
         {tessel::parseOwnHostAnswer(bytes), tessel::parsePublicHostAnswer(bytes)}) {
        for (const QString& link : {links.direct, links.description})
            if (!link.isEmpty() && !tessel::isSafeWebLink(link))
                std::abort();
    }
    const QString name = tessel::uploadFileName(QString::fromUtf8(bytes), tessel::ImageFormat::Png);
    for (const QChar c : name)
        if (c == u'"' || c == u'\r' || c == u'\n' || c == u'\\' || c.category() == QChar::Other_Control)
            std::abort();
    return 0;
}

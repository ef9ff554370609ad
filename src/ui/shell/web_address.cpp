#include "ui/shell/web_address.h"

#include <QDesktopServices>

namespace tessel {

QUrl webAddress(const QString& text) {
    // Tolerant parsing encodes blanks, quotes and non-ASCII letters instead of
    // refusing them; what results must still be a plain web address.
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    return QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
}

bool openWebAddress(const QString& text) {
    const QUrl url = webAddress(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace tessel

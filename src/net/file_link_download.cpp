/*
 * Turns a file link address into an http URL and fetches it, either blocking or through
 * HttpClient. The body is stored in a fresh DownloadedFile named after the URL's last path
 * segment. Both download paths end in storeResponse, so a failed response and a failed write reach
 * the caller the same way.
 */
#include "net/file_link_download.h"

#include "engine/base/file_helpers.h"
#include "net/http_transfer.h"
#include "platform/atomic_file.h"

#include <QFile>

namespace tessel {

namespace {

// Well below the 255 bytes most file systems allow for a name.
constexpr qsizetype MaxNameBytes = 200;
// A longer ending is no file type worth keeping.
constexpr qsizetype MaxSuffixLength = 16;

QString shortened(const QString& name) {
    if (name.toUtf8().size() <= MaxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 skips a leading dot, so ".profile" keeps no suffix; an ending over 16 characters
    // counts as none and is cut with the base.
    const QString suffix = dot > 0 && name.size() - dot <= MaxSuffixLength ? name.mid(dot) : QString();
    QString base = name.left(name.size() - suffix.size());
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > MaxNameBytes) {
        base.chop(1);
        // After the cut removes a low surrogate, its high half goes too, so a character outside
        // the Basic Multilingual Plane is never left split.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + suffix;
}

// Guards create: a name with a slash, or a dot-only name, would not name a file directly inside
// the private folder.
bool isSingleName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
}

QString invalidAddressMessage(const QString& address) {
    return QStringLiteral("\u201c%1\u201d is not a valid download address.").arg(address);
}

FileLinkResult storeResponse(const QUrl& url, const HttpResponse& response) {
    if (!response.ok())
        return Failure(response.error);
    return DownloadedFile::create(fileLinkFileName(url), response.body);
}

} // namespace

Result<std::unique_ptr<DownloadedFile>> DownloadedFile::create(const QString& fileName,
                                                               const QByteArray& bytes) {
    if (!isSingleName(fileName))
        return Failure(QStringLiteral("\u201c%1\u201d is not a file name.").arg(fileName));
    std::unique_ptr<DownloadedFile> file(new DownloadedFile);
    if (!file->folder_.isValid())
        return Failure(
            QStringLiteral("The temporary folder could not be created: %1").arg(file->folder_.errorString()));
    // The folder is created owner-only already; say so explicitly all the same.
    QFile::setPermissions(file->folder_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    file->path_ = file->folder_.filePath(fileName);

    // On failure the returned error drops the half-built object, and the folder goes with it.
    if (Result<void> written = writeFileAtomically(file->path_, bytes, AtomicWriteOptions::ownerOnly());
        !written)
        return Failure(written.error());
    return file;
}

QUrl fileLinkUrl(const QString& address) {
    const QUrl url(QStringLiteral("http://") + address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

QString fileLinkFileName(const QUrl& url) {
    const QString path = url.path(QUrl::FullyEncoded);
    // Splitting before decoding keeps an encoded "%2F" inside the segment instead of splitting
    // there; a path ending in "/" gives an empty segment and so "download".
    const QString segment = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(u'/') + 1).toUtf8());
    if (segment.isEmpty() || segment == u"." || segment == u"..")
        return QStringLiteral("download");
    return shortened(safeFileName(segment));
}

FileLinkResult downloadFileLink(const QString& address, const ProxyConfig& proxy, const HttpLimits& limits) {
    const QUrl url = fileLinkUrl(address);
    if (!url.isValid())
        return Failure(invalidAddressMessage(address));
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    return storeResponse(url, performHttpRequest(request, proxy));
}

HttpClient::RequestId startFileLinkDownload(HttpClient& client, const QString& address,
                                            std::function<void(FileLinkResult)> done) {
    const QUrl url = fileLinkUrl(address);
    if (!url.isValid()) {
        // Reported like any other failure: later, on the client's thread.
        QMetaObject::invokeMethod(
            &client, [done = std::move(done), address] { done(Failure(invalidAddressMessage(address))); },
            Qt::QueuedConnection);
        // 0 is never a real id, since the client's ids start at 1.
        return 0;
    }
    return client.get(url, [url, done = std::move(done)](const HttpResponse& response) {
        done(storeResponse(url, response));
    });
}

} // namespace tessel

#pragma once

#include "net/http_client.h"
#include "net/http_request.h"
#include "net/proxy_settings.h"
#include "platform/result.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

namespace tessel {

// A downloaded file alone in a private temporary folder (owner-only access). The
// folder and the file are deleted when the object goes.
class DownloadedFile {
public:
    // Writes the bytes as fileName (one safe name, see fileLinkFileName) into a
    // new private folder under the system's temporary folder, owner-only.
    static Result<std::unique_ptr<DownloadedFile>> create(const QString& fileName, const QByteArray& bytes);

    DownloadedFile(const DownloadedFile&) = delete;
    DownloadedFile& operator=(const DownloadedFile&) = delete;

    const QString& path() const { return path_; }
    QString folder() const { return folder_.path(); }

private:
    DownloadedFile() = default;

    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/tessel-download-XXXXXX")};
    QString path_;
};

// The downloaded file (never null), or why there is none.
using FileLinkResult = Result<std::unique_ptr<DownloadedFile>>;

// The address a file link fetches: "http://" followed by the link's address
// ("host/folder/name.tesl"). Invalid when that is no usable http address.
QUrl fileLinkUrl(const QString& address);

// The name the download is stored under: the last segment of the address's path,
// percent-decoded and made safe with safeFileName, so it always names a file
// inside the download's folder. An empty, "." or ".." segment gives "download"; a
// name too long for the file system is shortened, keeping its extension.
QString fileLinkFileName(const QUrl& url);

// Downloads the file link's address with a plain GET and stores the body under
// fileLinkFileName. Blocks the calling thread: for workers, tests and the
// command-line tool.
FileLinkResult downloadFileLink(const QString& address, const ProxyConfig& proxy,
                                const HttpLimits& limits = {});

// The same through the client (its proxy and limits), without blocking; done runs
// on the client's thread, unless the client is destroyed first.
HttpClient::RequestId startFileLinkDownload(HttpClient& client, const QString& address,
                                            std::function<void(FileLinkResult)> done);

} // namespace tessel

#pragma once

#include "net/http_client.h"
#include "net/http_request.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tessel {

// Where a picture goes: the program's own image host (the answer is the
// direct link as plain text) or a public image host (an XML answer with a
// direct link and a description page, and a developer key in the request).
enum class ImageHost { Own, Public };
enum class ImageFormat { Png, Jpeg };

// The picture and where it goes.
struct ImageUploadJob {
    ImageHost host = ImageHost::Own;
    ImageFormat format = ImageFormat::Png;
    QUrl address; // the upload script
    QString key;  // the public host's developer key
    QByteArray data;
    QString fileName; // as the user named it; made safe for the request
};

// The links an answer gave. A link that is not a well-formed http or https
// address is left empty.
struct ImageUploadLinks {
    QString direct;
    QString description;

    bool operator==(const ImageUploadLinks&) const = default;
};

struct ImageUploadResult {
    QString error; // empty on success
    ImageUploadLinks links;

    bool ok() const { return error.isEmpty(); }
};

// The limits of an upload: the picture goes up in full, but its answer is a
// line of text or a small XML document.
HttpLimits imageUploadLimits();

// "image/png" or "image/jpeg"; "png" or "jpg".
QByteArray imageContentType(ImageFormat format);
QString imageExtension(ImageFormat format);

// The file name of the upload's file part: the name with its extension. Control
// characters (line breaks among them) are dropped and quotes, backslashes and
// slashes become "_", so the name can neither end the part's header line nor
// its quoted value (RFC 7578); blanks and other characters stay. At most 100
// characters before the extension; "Team Build" when nothing is left.
QString uploadFileName(const QString& name, ImageFormat format);

// Whether a link from an answer may be shown and opened: an absolute http or
// https address with a host, no blanks or control characters, at most 2,048
// characters.
bool isSafeWebLink(const QString& text);

// The multipart request of the job.
HttpRequest imageUploadRequest(const ImageUploadJob& job);

// The own host's answer: the whole body is the direct link (blanks around it
// ignored). The public host's answer: the texts of the elements image_link and
// ad_link of its XML document. Links that are not safe stay empty.
ImageUploadLinks parseOwnHostAnswer(const QByteArray& body);
ImageUploadLinks parsePublicHostAnswer(const QByteArray& body);

// One upload at a time through the client's proxy, without blocking the
// caller's thread. Destroying it (or cancel) stops the transfer, and then
// finished is not emitted.
class ImageUploader : public QObject {
    Q_OBJECT

public:
    explicit ImageUploader(QObject* parent = nullptr);
    ~ImageUploader() override;

    HttpClient& client() { return client_; }
    // Replaces the limits of uploads started from now on (tests).
    void setLimits(const HttpLimits& limits) { limits_ = limits; }

    // False when an upload is already running or the job's address is not an
    // http or https address (nothing is sent then).
    bool start(const ImageUploadJob& job);
    void cancel();
    bool running() const { return request_ != 0; }

Q_SIGNALS:
    // Bytes of the request body sent so far and in all.
    void progress(qint64 sent, qint64 total);
    // The answer's links, or why the upload failed. A failure that gave no
    // links at all counts as failed too: an answer without a safe direct link
    // is "The image host's answer holds no link to the picture.".
    void finished(const tessel::ImageUploadResult& result);

private:
    HttpClient client_;
    HttpLimits limits_;
    HttpClient::RequestId request_ = 0;
    quint64 generation_ = 0; // counts the uploads started
    ImageHost host_ = ImageHost::Own;
};

inline const QString NoLinkInAnswerText =
    QStringLiteral("The image host's answer holds no link to the picture.");

} // namespace tessel

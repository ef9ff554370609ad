/*
 * Builds the multipart request that sends a picture to an image host, reads the host's answer and
 * runs one upload at a time through an HttpClient. imageUploadRequest combines uploadFileName,
 * imageContentType and imageUploadLimits. ImageUploader::start sends the request and stores the
 * host in host_, because the completion callback reads it to pick the answer's parser. request_ is
 * zero while idle, and generation_ counts the uploads started, so a callback that belongs to a
 * cancelled upload does nothing. Every link taken from an answer goes through isSafeWebLink, and
 * an empty direct link turns into NoLinkInAnswerText.
 */
#include "net/image_upload.h"

#include <QXmlStreamReader>
#include <chrono>

namespace tessel {

namespace {

// Counted in UTF-16 units, like every QString size here.
constexpr qsizetype MaxNameLength = 100;
constexpr qsizetype MaxLinkLength = 2048;
// An answer is a link or a small XML document; anything much larger is no answer.
constexpr qint64 MaxAnswerSize = 64 * 1024;

// An empty result means "no link": start turns an empty direct link into a failed upload.
QString safeLink(const QString& text) {
    const QString link = text.trimmed();
    return isSafeWebLink(link) ? link : QString();
}

} // namespace

// These values hold only for requests that do not go through start, which replaces them with
// limits_ (the same values unless setLimits changed them).
HttpLimits imageUploadLimits() {
    HttpLimits limits;
    limits.maxBodySize = MaxAnswerSize;
    limits.connectTimeout = std::chrono::seconds(20);
    limits.totalTimeout = std::chrono::minutes(3);
    limits.stallTimeout = std::chrono::seconds(30);
    return limits;
}

QByteArray imageContentType(ImageFormat format) {
    return format == ImageFormat::Png ? QByteArrayLiteral("image/png") : QByteArrayLiteral("image/jpeg");
}

QString imageExtension(ImageFormat format) {
    return format == ImageFormat::Png ? QStringLiteral("png") : QStringLiteral("jpg");
}

// Example: " a/b\"c\n" with Png drops the line feed, maps "/" and the quote to "_", trims the
// blank and gives "a_b_c.png".
QString uploadFileName(const QString& name, ImageFormat format) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        if (c == u'"' || c == u'\\' || c == u'/')
            safe += u'_';
        else
            safe += c;
    }
    safe = safe.trimmed();
    // The cut can leave blanks at the end, so the name is trimmed again after it.
    if (safe.size() > MaxNameLength) {
        safe.truncate(MaxNameLength);
        // Never end on half of a character outside the basic plane.
        if (safe.back().isHighSurrogate())
            safe.chop(1);
        safe = safe.trimmed();
    }
    // A name made only of blanks or control characters ends up here.
    if (safe.isEmpty())
        safe = QStringLiteral("Team Build");
    return safe + u'.' + imageExtension(format);
}

bool isSafeWebLink(const QString& text) {
    if (text.isEmpty() || text.size() > MaxLinkLength)
        return false;
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() && url.userInfo().isEmpty();
}

// The own host takes one file field, "data". The public host takes "fileupload" plus a plain "key"
// field that has no file name and no type.
HttpRequest imageUploadRequest(const ImageUploadJob& job) {
    HttpRequest request;
    request.method = HttpMethod::PostMultipart;
    request.url = job.address;
    request.limits = imageUploadLimits();
    const QString fileName = uploadFileName(job.fileName, job.format);
    const QByteArray type = imageContentType(job.format);
    if (job.host == ImageHost::Own) {
        request.fields = {{"data", job.data, fileName, type}};
    } else {
        request.fields = {{"fileupload", job.data, fileName, type}, {"key", job.key.toUtf8(), {}, {}}};
    }
    return request;
}

ImageUploadLinks parseOwnHostAnswer(const QByteArray& body) {
    return {safeLink(QString::fromUtf8(body)), QString()};
}

// Only the first image_link and the first ad_link count, at any depth. SkipChildElements keeps the
// text of the element and leaves out the text of nested elements.
ImageUploadLinks parsePublicHostAnswer(const QByteArray& body) {
    ImageUploadLinks links;
    QXmlStreamReader reader(body);
    QString direct;
    QString description;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == u"image_link" && direct.isEmpty())
            direct = reader.readElementText(QXmlStreamReader::SkipChildElements);
        else if (name == u"ad_link" && description.isEmpty())
            description = reader.readElementText(QXmlStreamReader::SkipChildElements);
    }
    // A document that breaks off or is no XML at all gives nothing: its links
    // might be cut short.
    if (reader.hasError())
        return links;
    links.direct = safeLink(direct);
    links.description = safeLink(description);
    return links;
}

// Progress of any request but the current one, such as a cancelled one, is dropped.
ImageUploader::ImageUploader(QObject* parent) : QObject(parent), limits_(imageUploadLimits()) {
    connect(&client_, &HttpClient::progress, this, [this](HttpClient::RequestId id, const HttpProgress& now) {
        if (id == request_)
            Q_EMIT progress(now.sent, now.sendTotal);
    });
}

// cancel clears request_ before the transfer stops, so finished is not emitted for this upload.
ImageUploader::~ImageUploader() {
    cancel();
}

// The address is checked here, so a refused job sends nothing and leaves request_ at zero.
bool ImageUploader::start(const ImageUploadJob& job) {
    if (running())
        return false;
    const QString scheme = job.address.scheme();
    if (!job.address.isValid() || (scheme != u"http" && scheme != u"https") || job.address.host().isEmpty())
        return false;
    HttpRequest request = imageUploadRequest(job);
    request.limits = limits_;
    host_ = job.host;
    // Example: upload 1 is cancelled and upload 2 starts, so generation_ is 2. When upload 1's
    // callback finally runs it holds 1 and returns. The request_ check covers a cancel that no new
    // start followed.
    const quint64 generation = ++generation_;
    request_ = client_.send(std::move(request), [this, generation](const HttpResponse& response) {
        // A cancelled upload still ends here, after a later one may have started.
        if (generation != generation_ || request_ == 0)
            return;
        request_ = 0;
        ImageUploadResult result;
        // A transfer failure passes the client's error text on unchanged.
        if (!response.ok()) {
            result.error = response.error;
        } else {
            result.links = host_ == ImageHost::Own ? parseOwnHostAnswer(response.body)
                                                   : parsePublicHostAnswer(response.body);
            // Without a direct link the description is dropped too, so a failed result never
            // carries links.
            if (result.links.direct.isEmpty()) {
                result.links = {};
                result.error = NoLinkInAnswerText;
            }
        }
        Q_EMIT finished(result);
    });
    return true;
}

// request_ is zeroed before the client is told, so the callback finds no request even if it runs
// at once.
void ImageUploader::cancel() {
    if (!running())
        return;
    const HttpClient::RequestId id = request_;
    request_ = 0;
    // The callback still runs when the transfer ends, but finds no request.
    client_.cancel(id);
}

} // namespace tessel

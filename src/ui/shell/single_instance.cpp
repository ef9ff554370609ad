/*
 * Lets a second start of the program hand its command line to the copy already running, and then
 * end. The instance_wire functions build and check the byte messages: a request of length-prefixed
 * UTF-8 arguments and a fixed eight-byte answer. SingleInstance derives one socket name and one
 * lock file from the user and the settings folder. The second start calls forwardToRunningCopy,
 * which blocks; the first calls listen and then answers each peer from the event loop. Received
 * lists reach instanceStarted through a queued call, and they wait in waiting_ until something
 * connects to that signal, when connectNotify replays them.
 */
#include "ui/shell/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tessel {

namespace instance_wire {

namespace {

constexpr char RequestMagic[4] = {'T', 'S', 'L', 'I'};
constexpr char AnswerMagic[4] = {'T', 'S', 'L', 'A'};

// The most significant byte goes first whatever the host's order, so 0x0102 is appended as the
// bytes 0x01, 0x02.
void appendUint16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToBigEndian(value, raw);
    bytes.append(raw, 2);
}

void appendUint32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToBigEndian(value, raw);
    bytes.append(raw, 4);
}

// Nothing is checked here: callers make sure at least 2 bytes (4 for readUint32) follow position
// at.
quint16 readUint16(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.data() + at);
}
quint32 readUint32(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.data() + at);
}

bool startsWithMagic(QByteArrayView bytes, const char (&magic)[4]) {
    return bytes.size() >= 4 && QByteArrayView(bytes.data(), 4) == QByteArrayView(magic, 4);
}

// The argument, or nothing when the bytes are not UTF-8 or hold a NUL (no
// command-line argument can).
std::optional<QString> decodeArgument(QByteArrayView bytes) {
    // Stateless means each call decodes on its own. ConvertInitialBom keeps a leading byte-order
    // mark as a character of the argument instead of dropping it.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QByteArray encodeArguments(const QStringList& arguments) {
    // Arguments beyond the limit are dropped without notice; for 12 arguments the count sent is 10
    // and only the first ten follow.
    const qsizetype count = std::min<qsizetype>(arguments.size(), MaxArguments);
    QByteArray bytes(RequestMagic, 4);
    appendUint16(bytes, Version);
    appendUint16(bytes, static_cast<quint16>(count));
    for (qsizetype k = 0; k < count; ++k) {
        QByteArray argument = arguments[k].toUtf8();
        if (argument.size() > MaxArgumentBytes) {
            // A UTF-8 continuation byte has the form 10xxxxxx. Stepping back over such bytes puts
            // the cut at the start of a character, and that character goes whole. Example: if byte
            // 65536 continues a two-byte character, cut becomes 65535 and 65535 bytes are kept.
            qsizetype cut = MaxArgumentBytes;
            while (cut > 0 && (static_cast<uchar>(argument[cut]) & 0xC0) == 0x80)
                --cut;
            argument.truncate(cut);
        }
        // The length counts the bytes after any cut, so it never exceeds MaxArgumentBytes.
        appendUint32(bytes, static_cast<quint32>(argument.size()));
        bytes.append(argument);
    }
    return bytes;
}

DecodeStatus decodeArguments(QByteArrayView bytes, QStringList* arguments) {
    // Checked before anything else, so an oversized stream is refused rather than answered
    // NeedMore forever. readRequest peeks one byte past MaxMessageBytes so that this case can
    // show.
    if (bytes.size() > MaxMessageBytes)
        return DecodeStatus::Refused;
    // Refuse a wrong start as soon as it shows, not only once 8 bytes are there.
    if (QByteArrayView(RequestMagic, 4).first(std::min<qsizetype>(4, bytes.size())) !=
        bytes.first(std::min<qsizetype>(4, bytes.size())))
        return DecodeStatus::Refused;
    // A correct start shorter than the header just waits for more bytes.
    if (bytes.size() < HeaderBytes)
        return DecodeStatus::NeedMore;
    if (readUint16(bytes, 4) != Version)
        return DecodeStatus::Refused;
    const quint16 count = readUint16(bytes, 6);
    // The count is limited before any argument is read, so a valid request never exceeds
    // MaxMessageBytes.
    if (count > MaxArguments)
        return DecodeStatus::Refused;

    QStringList read;
    qsizetype at = HeaderBytes;
    for (quint16 k = 0; k < count; ++k) {
        // Each NeedMore return leaves *arguments untouched; the whole buffer is decoded again from
        // the start once more bytes arrive.
        if (bytes.size() - at < 4)
            return DecodeStatus::NeedMore;
        const quint32 length = readUint32(bytes, at);
        // The length is checked against the limit before the bytes are awaited, so a huge length
        // is refused at once instead of being waited for.
        if (length > static_cast<quint32>(MaxArgumentBytes))
            return DecodeStatus::Refused;
        at += 4;
        if (bytes.size() - at < static_cast<qsizetype>(length))
            return DecodeStatus::NeedMore;
        const std::optional<QString> argument = decodeArgument(bytes.sliced(at, length));
        if (!argument)
            return DecodeStatus::Refused;
        read.append(*argument);
        at += length;
    }
    // A request must end exactly after its last argument, so a second request sent on the same
    // connection is refused as well.
    if (at != bytes.size())
        return DecodeStatus::Refused;
    // arguments may be null, for a caller that only wants the status.
    if (arguments)
        *arguments = std::move(read);
    return DecodeStatus::Complete;
}

QByteArray encodeAnswer(int argumentCount) {
    QByteArray bytes(AnswerMagic, 4);
    appendUint16(bytes, Version);
    // Clamping keeps the count within uint16 and within what isAnswer accepts; a negative count is
    // sent as 0.
    appendUint16(bytes, static_cast<quint16>(std::clamp(argumentCount, 0, MaxArguments)));
    return bytes;
}

// The size must be exact, so an answer with extra bytes after it is rejected.
bool isAnswer(QByteArrayView bytes) {
    return bytes.size() == AnswerBytes && startsWithMagic(bytes, AnswerMagic) &&
           readUint16(bytes, 4) == Version && readUint16(bytes, 6) <= MaxArguments;
}

} // namespace instance_wire

namespace {

// More peers than this at once are turned away; a second start needs one.
constexpr int MaxOpenConnections = 8;
// Argument lists kept while nothing is connected to instanceStarted.
constexpr qsizetype MaxWaitingLists = 10;

// On Unix this is the numeric user id; elsewhere it is the USERNAME environment variable, which
// may be empty.
QString userIdentity() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// The same user and the same folder give the same key. canonicalFilePath resolves links but is
// empty for a folder that does not exist, hence the cleaned absolute path as fallback. The key is
// "tessel-" plus the first 16 hex digits of SHA-1 over the user, a newline and the path; the
// newline keeps the user and the path apart.
QString instanceKey(const QString& settingsFolder) {
    const QFileInfo folder(settingsFolder);
    QString path = folder.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(folder.absoluteFilePath());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(userIdentity().toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(path.toUtf8());
    return QStringLiteral("tessel-") + QString::fromLatin1(hash.result().toHex().left(16));
}

// The user's own runtime folder (mode 0700) keeps other users from putting a
// socket of their own in our place.
QString instanceFolder() {
#ifdef Q_OS_UNIX
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
#endif
    // Outside Unix, and on Unix when no runtime folder is known, the system's temporary folder is
    // used.
    return QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent) : QObject(parent) {
    const QString key = instanceKey(settingsFolder);
    const QString folder = instanceFolder();
#ifdef Q_OS_UNIX
    // On Unix the server name is a full path, so the socket lands in the chosen folder; elsewhere
    // the key alone names the pipe.
    serverName_ = folder + u'/' + key;
#else
    serverName_ = key;
#endif
    lockFile_ = folder + u'/' + key + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forwardToRunningCopy(const QStringList& arguments, int timeoutMs) {
    // One deadline spans connecting, writing and reading. A negative timeoutMs gives a deadline
    // that never expires, and remainingTime then returns -1, which the wait calls take as no
    // limit. Once the deadline has passed, remainingTime returns 0 and each wait fails at once.
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return static_cast<int>(deadline.remainingTime()); };

    QLocalSocket socket;
    socket.connectToServer(serverName_);
    // No server accepts, either because no copy runs or because only a stale socket is left, so
    // the caller goes on to become the running copy.
    if (!socket.waitForConnected(remaining()))
        return false;
    socket.write(instance_wire::encodeArguments(arguments));
    // One waitForBytesWritten may send only part of a large request, hence the loop.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining()))
            return false;
    }
    QByteArray answer;
    // The answer may arrive in pieces; each read asks only for the bytes still missing.
    while (answer.size() < instance_wire::AnswerBytes) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining()))
            return false;
        answer += socket.read(instance_wire::AnswerBytes - answer.size());
    }
    socket.disconnectFromServer();
    // False as well when the running copy refused the request: it closes without answering, so the
    // read wait above fails.
    return instance_wire::isAnswer(answer);
}

bool SingleInstance::listen() {
    if (isListening())
        return true;

    // Two copies starting together take turns here, so neither removes the
    // socket the other has just made.
    QLockFile lock(lockFile_);
    // Waits up to five seconds for a copy starting at the same moment; the lock is released when
    // lock goes out of scope at any return.
    if (!lock.tryLock(5000))
        return false;

    // A socket that takes a connection belongs to a live copy.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName_);
        // The live copy sees this probe as a peer that sends nothing; abort closes it at once.
        // Returning false sends the caller back to forwarding.
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    // Reached only when nothing accepted the probe: it removes a socket left by a crashed copy so
    // that listen can bind the name.
    QLocalServer::removeServer(serverName_);

    // The unique_ptr deletes the server if listen fails; on success the server stays with this
    // object as its parent.
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName_))
        return false;
    server_ = server.release();
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

void SingleInstance::acceptConnections() {
    // One newConnection signal may stand for several peers, so every pending connection is taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (openConnections_ >= MaxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openConnections_;
        // One byte more than the largest valid request lets decodeArguments see an oversized one
        // and refuse it.
        socket->setReadBufferSize(instance_wire::MaxMessageBytes + 1);
        // Every path below ends in deleteLater (disconnect, timeout, refusal), so the count always
        // falls again.
        connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

        // A peer that connects and then says nothing is not waited for.
        auto* timeout = new QTimer(socket);
        // The timer is a child of the socket and dies with it. It is started once and never
        // restarted by incoming data, so it limits the time for the whole request.
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timeout->start(peerTimeoutMs_);

        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Bytes may already be buffered before readyRead was connected, so they are read once
        // here.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

// Runs on every readyRead and parses the whole buffer each time; the read buffer size limits how
// much that can be.
void SingleInstance::readRequest(QLocalSocket* socket) {
    // Everything received so far stays in the socket until the request is whole.
    const QByteArray received = socket->peek(instance_wire::MaxMessageBytes + 1);
    QStringList arguments;
    switch (instance_wire::decodeArguments(received, &arguments)) {
    case instance_wire::DecodeStatus::NeedMore:
        return;
    case instance_wire::DecodeStatus::Refused:
        // readyRead is cut off first so that no further parse runs on a socket already on its way
        // to deletion.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        socket->abort();
        socket->deleteLater();
        return;
    case instance_wire::DecodeStatus::Complete:
        break;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // Drops the request bytes now that they have been decoded.
    socket->readAll();
    // The answer leaves now, before a handler can keep the event loop busy.
    socket->write(instance_wire::encodeAnswer(static_cast<int>(arguments.size())));
    socket->flush();
    // A socket still holding unwritten data closes only after that data is written, so the answer
    // still goes out.
    socket->disconnectFromServer();
    // The handler may show modal windows; by then this connection is done with.
    QMetaObject::invokeMethod(
        this, [this, arguments] { deliver(arguments); }, Qt::QueuedConnection);
}

void SingleInstance::deliver(const QStringList& arguments) {
    // Emitted at once when anything listens; otherwise the list is kept for connectNotify.
    if (isSignalConnected(QMetaMethod::fromSignal(&SingleInstance::instanceStarted))) {
        Q_EMIT instanceStarted(arguments);
        return;
    }
    // Only the newest few wait; a second start needs nothing more than its answer.
    if (waiting_.size() >= MaxWaitingLists)
        waiting_.removeFirst();
    waiting_.append(arguments);
}

void SingleInstance::connectNotify(const QMetaMethod& signal) {
    // Called for connections to any signal of this object; only instanceStarted with lists waiting
    // needs work.
    if (signal != QMetaMethod::fromSignal(&SingleInstance::instanceStarted) || waiting_.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // waiting_ is emptied before delivery, so lists that deliver keeps again (when nothing
            // is connected any more) are not part of this loop.
            const QList<QStringList> waiting = std::exchange(waiting_, {});
            for (const QStringList& arguments : waiting)
                deliver(arguments);
        },
        Qt::QueuedConnection);
}

void raiseWindow(QWidget* window) {
    if (!window)
        return;
    // Clearing the minimized flag restores the window, and adding WindowActive asks for it to
    // become active.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tessel

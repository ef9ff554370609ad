#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace tessel {

// The message a second start sends to the running copy, and its answer.
//
// Request, all numbers big-endian:
//   "TSLI", version (uint16, 1), argument count (uint16, at most MaxArguments),
//   then per argument its length in bytes (uint32, at most MaxArgumentBytes)
//   and its UTF-8 bytes.
// Answer: "TSLA", version (uint16), the number of arguments taken (uint16).
// Anything else (another version, too many or too long arguments, bytes that
// are not UTF-8, bytes after the last argument) is refused: the running copy
// closes the connection without answering.
namespace instance_wire {

inline constexpr quint16 Version = 1;
inline constexpr int MaxArguments = 10;
inline constexpr qsizetype MaxArgumentBytes = 64 * 1024;
inline constexpr qsizetype HeaderBytes = 8;
inline constexpr qsizetype AnswerBytes = 8;
inline constexpr qsizetype MaxMessageBytes = HeaderBytes + MaxArguments * (4 + MaxArgumentBytes);

// The first MaxArguments arguments; one longer than MaxArgumentBytes in UTF-8
// is cut there at a character boundary (no path or link comes near that).
QByteArray encodeArguments(const QStringList& arguments);

enum class DecodeStatus { NeedMore, Complete, Refused };
// Reads one request from the bytes received so far.
DecodeStatus decodeArguments(QByteArrayView bytes, QStringList* arguments);

QByteArray encodeAnswer(int argumentCount);
// True when the bytes are a complete answer of this version.
bool isAnswer(QByteArrayView bytes);

} // namespace instance_wire

// Keeps one running copy of the program per user and settings folder (so a
// portable copy and an installed one run side by side). A second start hands
// its arguments to the running copy and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // settingsFolder: the writable settings folder of this copy.
    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The local socket the running copy listens on: a path in the user's private
    // runtime folder (a pipe name on Windows).
    const QString& serverName() const { return serverName_; }

    // Blocking; needs no event loop. True when a running copy confirmed that it
    // took the arguments: this process should then end without any window.
    bool forwardToRunningCopy(const QStringList& arguments, int timeoutMs);

    // Becomes the running copy. A socket left behind by a copy that crashed is
    // removed; a live one is never taken over: then this returns false (the
    // other copy started at the same moment; forwarding to it works now).
    bool listen();
    bool isListening() const;

    // How long a connected peer may take to send its whole request.
    void setPeerTimeout(int milliseconds) { peerTimeoutMs_ = milliseconds; }

Q_SIGNALS:
    // A second start's arguments, delivered from the event loop after the
    // connection is finished with (a handler may open modal windows). Lists
    // that arrive before anything is connected (while start-up still runs) are
    // kept and delivered once something connects.
    void instanceStarted(const QStringList& arguments);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void deliver(const QStringList& arguments);
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString serverName_;
    QString lockFile_;
    QLocalServer* server_ = nullptr;
    int peerTimeoutMs_ = 5000;
    int openConnections_ = 0;
    QList<QStringList> waiting_;
};

// Restores the window when it is minimized and brings it to the front.
void raiseWindow(QWidget* window);

} // namespace tessel

/*
 * Tests the single-instance mechanism at two levels: the wire format's encode and decode functions
 * are called directly, and whole processes are run through the probe program with QProcess. Probe
 * owns a server-mode probe, waits for its "listening" line and reads back the JSON lines it
 * prints. runClient runs one client-mode probe and returns its exit code. header and argument
 * build request bytes by hand, so that malformed or lying requests can be sent. Each process test
 * uses a fresh QTemporaryDir as its settings folder, so the server name differs from test to test.
 */
#include "ui/shell/single_instance.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace tessel;
namespace wire = tessel::instance_wire;

// Needed so that QTest::addColumn and QFETCH can store the decode status enum in data rows.
Q_DECLARE_METATYPE(tessel::instance_wire::DecodeStatus)

namespace {

// When the probe cannot be started, startServer returns false and runClient returns -1, so every
// process test fails rather than hangs.
const QString ProbeProgram = QStringLiteral(TESSEL_BIN_DIR "/single_instance_probe");

// A probe process that is killed when the test leaves early.
class Probe {
public:
    // Not copyable: each Probe owns one process and the duty to clean up after it.
    Probe() = default;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    // Acts only on a probe that is still running. A probe that crashed or was killed and already
    // waited for is left alone, and so is its socket; takesOverTheSocketOfACrashedCopy relies on
    // that.
    ~Probe() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            // Waiting first means the socket is removed only after the process holding it is gone.
            process.waitForFinished(5000);
            // A killed copy leaves its socket behind.
            if (!folder_.isEmpty())
                QLocalServer::removeServer(SingleInstance(folder_).serverName());
        }
    }

    // Starts a running copy for the settings folder; true once it listens.
    bool startServer(const QString& folder, int count, int peerTimeoutMs = 5000) {
        // Stored before the start, so the destructor can clean up even when startup fails halfway.
        folder_ = folder;
        process.start(ProbeProgram, {QStringLiteral("server"), folder, QString::number(count),
                                     QString::number(peerTimeoutMs)});
        // The output may arrive in pieces, so reading loops until a whole line is there, allowing
        // up to 10 seconds per read.
        if (!process.waitForStarted(10000))
            return false;
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return false;
        }
        // Any other first line, or a server that exits with 4 before printing, makes this false.
        return process.readLine() == "listening\n";
    }

    // Waits for the end; the argument lists it received, in order.
    QList<QStringList> received() {
        // The server exits only after receiving count lists. A timeout gives an empty list, so the
        // comparison fails instead of hanging.
        if (!process.waitForFinished(15000))
            return {};
        QList<QStringList> lists;
        // The "listening" line was already consumed by startServer, so only JSON lines remain. The
        // split leaves an empty piece after the final newline, which is skipped below.
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            QStringList list;
            // A line that is not a JSON array becomes an empty list here rather than being
            // dropped.
            for (const QJsonValue& value : QJsonDocument::fromJson(line).array())
                list.append(value.toString());
            lists.append(list);
        }
        return lists;
    }

    // Public so that tests can kill the process or read its state and exit code directly.
    QProcess process;

private:
    QString folder_;
};

// The exit code of a second start with these arguments.
int runClient(const QString& folder, const QStringList& arguments) {
    // -1 for a timeout or a crash, kept apart from the probe's own codes 0, 2 and 3.
    QProcess client;
    client.start(ProbeProgram, QStringList{QStringLiteral("client"), folder} + arguments);
    if (!client.waitForFinished(15000) || client.exitStatus() != QProcess::NormalExit)
        return -1;
    return client.exitCode();
}

// Four marker bytes, then the version and the count as big-endian 16-bit values. For example,
// header(1, 11) is 8 bytes declaring eleven arguments.
QByteArray header(quint16 version, quint16 count) {
    QByteArray bytes("TSLI");
    char raw[2];
    qToBigEndian(version, raw);
    bytes.append(raw, 2);
    qToBigEndian(count, raw);
    bytes.append(raw, 2);
    return bytes;
}

// The length is passed separately so the declared length can disagree with the bytes that follow,
// e.g. 0xFFFFFFFF with no bytes at all.
QByteArray argument(const QByteArray& utf8, quint32 length) {
    char raw[4];
    qToBigEndian(length, raw);
    return QByteArray(raw, 4) + utf8;
}

QByteArray argument(const QByteArray& utf8) {
    return argument(utf8, static_cast<quint32>(utf8.size()));
}

// numberedTexts(3) gives "argument 1", "argument 2", "argument 3"; a list of 12 is compared with
// the first 10.
QStringList numberedTexts(int count) {
    QStringList list;
    for (int k = 1; k <= count; ++k)
        list.append(QStringLiteral("argument %1").arg(k));
    return list;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesRequests_data();
    void decodesRequests();
    void waitsForTheWholeRequest();
    void sendsAtMostTenArgumentsCutOnlyAtTheBound();

    void forwardsToTheRunningCopy_data();
    void forwardsToTheRunningCopy();
    void reportsWhenNoCopyRuns();
    void neverTakesOverALiveCopy();
    void takesOverTheSocketOfACrashedCopy();
    void survivesBadPeers_data();
    void survivesBadPeers();
    void keepsArgumentsUntilAHandlerIsConnected();
};

// The three Complete rows must round-trip exactly. Every Refused row must also leave the output
// list empty.
void SingleInstanceTest::decodesRequests_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<wire::DecodeStatus>("status");
    QTest::addColumn<QStringList>("arguments");

    const auto Complete = wire::DecodeStatus::Complete;
    const auto Refused = wire::DecodeStatus::Refused;
    // Includes an empty argument, to check that a zero length round-trips, and a character outside
    // the BMP, which takes four UTF-8 bytes.
    const QStringList mixed = {QStringLiteral("/home/me/Bär €.tesl"), QString(), QStringLiteral("😀")};
    QStringList largest;
    // 'x' is one UTF-8 byte, so every argument sits exactly at the byte bound, and the count is
    // exactly at MaxArguments.
    for (int k = 0; k < wire::MaxArguments; ++k)
        largest.append(QString(wire::MaxArgumentBytes, u'x'));

    QTest::newRow("arguments") << wire::encodeArguments(mixed) << Complete << mixed;
    QTest::newRow("no arguments") << wire::encodeArguments({}) << Complete << QStringList();
    QTest::newRow("largest request") << wire::encodeArguments(largest) << Complete << largest;

    // A single wrong byte is refused at once, not answered with NeedMore, although the request is
    // far from complete.
    QTest::newRow("wrong first byte") << QByteArray("X") << Refused << QStringList();
    QTest::newRow("http request") << QByteArray("GET / HTTP/1.1\r\n\r\n") << Refused << QStringList();
    // Only the header is present, yet the version alone is enough to refuse it.
    QTest::newRow("other version") << header(2, 0) << Refused << QStringList();
    QTest::newRow("eleven arguments") << header(1, 11) << Refused << QStringList();
    // No argument bytes follow, so refusing here shows the length field is checked before the
    // decoder waits for the content.
    QTest::newRow("argument over the bound, before its bytes")
        << header(1, 1) + argument({}, wire::MaxArgumentBytes + 1) << Refused << QStringList();
    QTest::newRow("huge length") << header(1, 1) + argument({}, 0xFFFFFFFFu) << Refused << QStringList();
    QTest::newRow("not utf-8") << header(1, 1) + argument("\xC3\x28") << Refused << QStringList();
    QTest::newRow("overlong utf-8") << header(1, 1) + argument("\xC0\xAF") << Refused << QStringList();
    QTest::newRow("nul") << header(1, 1) + argument(QByteArray("a\0b", 3)) << Refused << QStringList();
    // A complete request followed by one extra byte is refused, so a request must be exactly its
    // encoded size.
    QTest::newRow("bytes after the request")
        << header(1, 1) + argument("a") + "z" << Refused << QStringList();
    QTest::newRow("more than the largest request")
        << wire::encodeArguments(largest) + QByteArray(1, 'z') << Refused << QStringList();
}

void SingleInstanceTest::decodesRequests() {
    QFETCH(QByteArray, bytes);
    QFETCH(wire::DecodeStatus, status);
    QFETCH(QStringList, arguments);

    QStringList decoded;
    // decoded starts empty and must stay empty for every Refused row.
    QCOMPARE(wire::decodeArguments(bytes, &decoded), status);
    QCOMPARE(decoded, arguments);
}

// Every proper prefix, including the empty one, must give NeedMore. A null output pointer is
// accepted when only the status is wanted.
void SingleInstanceTest::waitsForTheWholeRequest() {
    const QByteArray request =
        wire::encodeArguments({QStringLiteral("tesl://code/ABC"), QStringLiteral("ä")});
    for (qsizetype size = 0; size < request.size(); ++size)
        QCOMPARE(wire::decodeArguments(request.first(size), nullptr), wire::DecodeStatus::NeedMore);
}

// encodeArguments keeps the first ten arguments and cuts long ones at the byte bound, never inside
// a UTF-8 sequence.
void SingleInstanceTest::sendsAtMostTenArgumentsCutOnlyAtTheBound() {
    QStringList decoded;
    QCOMPARE(wire::decodeArguments(wire::encodeArguments(numberedTexts(12)), &decoded),
             wire::DecodeStatus::Complete);
    QCOMPARE(decoded, numberedTexts(10));

    // A "€" (three bytes) across the bound is left out whole.
    const QString across = QString(wire::MaxArgumentBytes - 1, u'a') + QStringLiteral("€b");
    // MaxArgumentBytes - 1 bytes of 'a' leave one byte free, which is too little for the
    // three-byte "€". So the "€" and the "b" after it are both dropped.
    QCOMPARE(wire::decodeArguments(wire::encodeArguments({across}), &decoded), wire::DecodeStatus::Complete);
    QCOMPARE(decoded, QStringList{QString(wire::MaxArgumentBytes - 1, u'a')});

    // MaxArgumentBytes - 3 + 3 bytes is exactly the bound, so the argument is kept whole.
    const QString longest = QString(wire::MaxArgumentBytes - 3, u'a') + QStringLiteral("€");
    QCOMPARE(wire::decodeArguments(wire::encodeArguments({longest}), &decoded), wire::DecodeStatus::Complete);
    QCOMPARE(decoded, QStringList{longest});
}

void SingleInstanceTest::forwardsToTheRunningCopy_data() {
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("received");

    const QString path = QStringLiteral("/home/me/Guild Wars/Templates/Skills/Bär € 😀.txt");
    // The prefix is 17 characters, so 17 + 983 'x' make 1000.
    const QString long1000 = QStringLiteral("tesl://code2/ABC-") + QString(1000 - 17, u'x');
    QTest::newRow("a path") << QStringList{path} << QStringList{path};
    QTest::newRow("1000 characters arrive whole") << QStringList{long1000} << QStringList{long1000};
    QTest::newRow("twelve arguments arrive as ten") << numberedTexts(12) << numberedTexts(10);
    QTest::newRow("no arguments") << QStringList() << QStringList();
    QTest::newRow("a switch") << QStringList{QStringLiteral("-dev")} << QStringList{QStringLiteral("-dev")};
    // The cut shortens only the long argument; the argument after it still arrives.
    QTest::newRow("an argument beyond the bound is cut there")
        << QStringList{QString(70000, u'y'), QStringLiteral("next")}
        << QStringList{QString(wire::MaxArgumentBytes, u'y'), QStringLiteral("next")};
}

// Each row starts a server that ends after one list; a client exit of 0 must match a server exit
// of 0 and the expected list.
void SingleInstanceTest::forwardsToTheRunningCopy() {
    QFETCH(QStringList, sent);
    QFETCH(QStringList, received);

    QTemporaryDir settings;
    Probe server;
    QVERIFY(server.startServer(settings.path(), 1));
    QCOMPARE(runClient(settings.path(), sent), 0);
    QCOMPARE(server.received(), QList<QStringList>{received});
    QCOMPARE(server.process.exitCode(), 0);
}

// With no server at all, the client exits with 3.
void SingleInstanceTest::reportsWhenNoCopyRuns() {
    QTemporaryDir settings;
    QCOMPARE(runClient(settings.path(), {QStringLiteral("/a/team.tesl")}), 3);

    // A copy with other settings (a portable one beside an installed one) is
    // another program as far as forwarding goes.
    QTemporaryDir otherSettings;
    Probe other;
    QVERIFY(other.startServer(otherSettings.path(), 1));
    QCOMPARE(runClient(settings.path(), {QStringLiteral("/a/team.tesl")}), 3);
    // The other copy is still running because it never received the list it is waiting for.
    QCOMPARE(other.process.state(), QProcess::Running);
}

// The second server's listen is refused (exit 4) while the first keeps serving its folder.
void SingleInstanceTest::neverTakesOverALiveCopy() {
    QTemporaryDir settings;
    Probe first;
    QVERIFY(first.startServer(settings.path(), 1));

    Probe second;
    second.process.start(ProbeProgram, {QStringLiteral("server"), settings.path(), QStringLiteral("1")});
    QVERIFY(second.process.waitForFinished(15000));
    QCOMPARE(second.process.exitCode(), 4);

    QCOMPARE(runClient(settings.path(), {QStringLiteral("still here")}), 0);
    QCOMPARE(first.received(), QList<QStringList>{{QStringLiteral("still here")}});
}

void SingleInstanceTest::takesOverTheSocketOfACrashedCopy() {
    QTemporaryDir settings;
    // The server name is a file path here, so its leftover can be checked on disk.
    const QString socketFile = SingleInstance(settings.path()).serverName();
    {
        Probe crashed;
        QVERIFY(crashed.startServer(settings.path(), 1));
        // The killed probe is already waited for, so Probe's destructor does not remove its socket
        // when the block ends.
        crashed.process.kill();
        QVERIFY(crashed.process.waitForFinished(5000));
    }
    QVERIFY(QFileInfo::exists(socketFile));
    // The stale socket accepts no one, so the client reports that no copy runs.
    QCOMPARE(runClient(settings.path(), {QStringLiteral("lost")}), 3);

    Probe next;
    // A new server's listen succeeds over the stale socket file.
    QVERIFY(next.startServer(settings.path(), 1));
    QCOMPARE(runClient(settings.path(), {QStringLiteral("found")}), 0);
    QCOMPARE(next.received(), QList<QStringList>{{QStringLiteral("found")}});
}

void SingleInstanceTest::survivesBadPeers_data() {
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("says nothing") << QByteArray();
    QTest::newRow("stops inside the header") << QByteArray("TSL");
    QTest::newRow("stops inside an argument") << wire::encodeArguments({QStringLiteral("abc")}).chopped(1);
    QTest::newRow("http request") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    // Eleven declared arguments followed by 44 zero bytes, i.e. eleven four-byte zero lengths.
    QTest::newRow("eleven arguments") << header(1, 11) + QByteArray(44, '\0');
    QTest::newRow("huge length") << header(1, 1) + argument("abc", 0xFFFFFFFFu);
    // A complete one-argument request followed by MaxMessageBytes of extra bytes.
    QTest::newRow("flood") << header(1, 1) + argument(QByteArray(wire::MaxArgumentBytes, 'a')) +
                                  QByteArray(wire::MaxMessageBytes, 'z');
}

void SingleInstanceTest::survivesBadPeers() {
    QFETCH(QByteArray, bytes);

    QTemporaryDir settings;
    Probe server;
    // Count 2 is for the two good clients. The 500 ms peer timeout lets the server close a silent
    // or stalled peer quickly.
    QVERIFY(server.startServer(settings.path(), 2, 500));

    QLocalSocket peer;
    peer.connectToServer(SingleInstance(settings.path()).serverName());
    QVERIFY(peer.waitForConnected(5000));
    peer.write(bytes);
    peer.flush();

    // The running copy still serves a second start while the bad peer hangs on.
    QCOMPARE(runClient(settings.path(), {QStringLiteral("first")}), 0);
    // It closes the bad connection, refused or timed out, without an answer.
    // Its own time limit is half a second; the wait allows for a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 20000);
    // Nothing may be written back to a bad peer.
    QVERIFY(peer.readAll().isEmpty());
    QCOMPARE(server.process.state(), QProcess::Running);

    QCOMPARE(runClient(settings.path(), {QStringLiteral("second")}), 0);
    // Only the two good lists arrive; the bad peer contributes nothing.
    QCOMPARE(server.received(), (QList<QStringList>{{QStringLiteral("first")}, {QStringLiteral("second")}}));
    QCOMPARE(server.process.exitCode(), 0);
}

void SingleInstanceTest::keepsArgumentsUntilAHandlerIsConnected() {
    // The running copy listens before its windows exist; a second start in
    // that time must not be answered and then forgotten.
    QTemporaryDir settings;
    // Runs the server in this test process, with no handler connected yet.
    SingleInstance running(settings.path());
    QVERIFY(running.listen());

    QProcess client;
    client.start(ProbeProgram, {QStringLiteral("client"), settings.path(), QStringLiteral("/a/team.tesl")});
    // QTRY runs the event loop while it waits, which the in-process server needs in order to
    // accept and read the client. A blocking waitForFinished would not do that.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 10000);
    QCOMPARE(client.exitCode(), 0);
    QTest::qWait(50);

    // The spy connects only after the client has been answered. The one emission must therefore
    // come from a list kept until a receiver was connected.
    QSignalSpy started(&running, &SingleInstance::instanceStarted);
    QTRY_COMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toStringList(), QStringList{QStringLiteral("/a/team.tesl")});
}

// Supplies main() for this test class.
QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"

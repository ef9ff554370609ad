// tessel-channeld: the channel server of Tessel. A guild runs one so that its
// players share team builds, chat and see who is there.

#include "channel_server.h"
#include "distributed_channel_core.h"
#include "platform/atomic_file.h"
#include "redis_channel_store.h"
#include "server_info.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tessel::channeld;

namespace {

// Port used when --port is not given. Passing 0 instead lets the system pick, and listen prints
// the port actually chosen.
constexpr std::uint16_t DefaultPort = 7474;

// Ends the process at once through std::exit, so destructors of main's locals do not run. Code 2
// is the default for command-line mistakes; callers pass 1 for failures of TLS, Redis or
// listening.
[[noreturn]] void fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "tessel-channeld: %s\n", qPrintable(message));
    std::exit(code);
}

// Each line on standard error starts with the UTC time in ISO form, which keeps standard output
// for the single port line.
void logLine(const QString& line) {
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    std::fprintf(stderr, "%s %s\n", qPrintable(time), qPrintable(line));
}

// Many clients mean many sockets: take what the system allows.
void raiseFileLimit() {
    // Only the soft limit is raised, up to the hard limit. A failing getrlimit or setrlimit is
    // ignored, and the process keeps the limit it had.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Every problem exits with code 1 before any socket opens. The key file does not say its
// algorithm, so RSA, EC and DSA are tried in turn until one parses. With VerifyNone, connecting
// clients are not asked for a certificate.
QSslConfiguration loadTls(const QString& certificatePath, const QString& keyPath) {
    if (!QSslSocket::supportsSsl())
        fail(QStringLiteral("TLS is not available on this system"), 1);
    // fromPath reads every certificate in the file, so a whole chain can be given in one PEM file.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificatePath, QSsl::Pem);
    if (chain.isEmpty())
        fail(QStringLiteral("no PEM certificate in %1").arg(certificatePath), 1);
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(keyPath, keyFile.errorString()), 1);
    const QByteArray keyBytes = keyFile.readAll();
    QSslKey key;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(keyBytes, algorithm, QSsl::Pem);
        if (!key.isNull())
            break;
    }
    if (key.isNull())
        fail(QStringLiteral("no PEM private key (RSA, EC or DSA) in %1").arg(keyPath), 1);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

// SIGTERM and SIGINT reach the event loop through a socket pair, so that a
// process sharing channels can let its members go before it ends.
int signalSockets[2] = {-1, -1};

// Runs as a signal handler, so it only writes one byte with write, which may be called there. The
// event loop does the real work when it reads that byte.
void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

// If socketpair fails, no handler is installed and both signals keep their default action. The
// notifier belongs to context and goes with it. After the first signal it is disabled, so stop
// runs once, and a later SIGTERM or SIGINT only writes a byte nobody reads. SA_RESTART lets system
// calls interrupted by the signal resume.
void whenStopped(QObject* context, std::function<void()> stop) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0)
        return; // the default: the process ends at once
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, stop = std::move(stop)] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalSockets[1], &byte, 1);
        notifier->setEnabled(false);
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

// Parses the options, then either writes the server-info document and ends, or runs a
// ChannelServer with its own channels or with channels shared through Redis. Command-line mistakes
// end with code 2; failures at run time end with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-channeld"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The channel server of Tessel: team builds shared and edited by several players at once, with chat "
        "and a "
        "user list.\nPrints the port it listens on as one line on standard output; logs go to standard "
        "error, one "
        "line per event, never chat text or passwords.\nIt also answers HTTP GET on the same port with the "
        "server-info document the program reads to find it (paths /, /server-info, /.teslrcen, "
        "/.teslrcen2)."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Default-constructed only so that their values serve as fallbacks and appear in the help
    // text.
    const ServerSettings defaults;
    const CoreLimits limits;
    // Each option is registered with the parser as it is made, and is returned so that its value
    // can be read after process.
    const auto option = [&](const char* name, const QString& description, const QString& value,
                            const QString& fallback = {}) {
        QCommandLineOption o(QString::fromLatin1(name), description, value, fallback);
        parser.addOption(o);
        return o;
    };
    const auto listenOption =
        option("listen", QStringLiteral("Address to listen on (default: all)."), QStringLiteral("address"));
    const auto portOption =
        option("port", QStringLiteral("TCP port; 0 lets the system pick one (default: %1).").arg(DefaultPort),
               QStringLiteral("port"), QString::number(DefaultPort));
    const auto certOption =
        option("tls-cert", QStringLiteral("PEM certificate (chain): TLS on every connection."),
               QStringLiteral("file"));
    const auto keyOption =
        option("tls-key", QStringLiteral("PEM private key of the certificate."), QStringLiteral("file"));
    const auto hostOption = option(
        "public-host",
        QStringLiteral(
            "Host name clients connect to, as the server-info document names it (default: the host the "
            "document was asked for)."),
        QStringLiteral("host"));
    const auto publicPortOption = option(
        "public-port", QStringLiteral("Port the server-info document names (default: the listening port)."),
        QStringLiteral("port"));
    const auto announcementOption =
        option("announcement", QStringLiteral("Announcement the program shows on connecting."),
               QStringLiteral("text"));
    const auto updateOption =
        option("update-list", QStringLiteral("Location of the program's update list, without \"http://\"."),
               QStringLiteral("location"));
    const auto writeInfoOption = option(
        "write-server-info",
        QStringLiteral(
            "Write the server-info document to a file (for any web server) and end; needs --public-host."),
        QStringLiteral("file"));
    const auto outputOption =
        option("max-output-buffer",
               QStringLiteral("Bytes that may wait for a client; a slower reader is dropped (default: %1).")
                   .arg(defaults.maxOutputBytes),
               QStringLiteral("bytes"), QString::number(defaults.maxOutputBytes));
    const auto packetsOption =
        option("max-packets-per-second",
               QStringLiteral("Packets a second from one connection; a flood closes it (default: %1).")
                   .arg(limits.packetsPerSecond),
               QStringLiteral("n"), QString::number(limits.packetsPerSecond));
    const auto chatOption =
        option("max-chat-per-second",
               QStringLiteral("Chat lines a second from one connection; more are dropped (default: %1).")
                   .arg(limits.chatLinesPerSecond),
               QStringLiteral("n"), QString::number(limits.chatLinesPerSecond));
    const auto joinsOption =
        option("max-joins-per-second",
               QStringLiteral("Join requests a second from one connection; a flood closes it (default: %1).")
                   .arg(limits.joinsPerSecond),
               QStringLiteral("n"), QString::number(limits.joinsPerSecond));
    const auto channelsPerConnectionOption = option(
        "max-channels-per-connection",
        QStringLiteral("Channels one connection may be in (default: %1).").arg(limits.channelsPerConnection),
        QStringLiteral("n"), QString::number(limits.channelsPerConnection));
    const auto perAddressOption = option(
        "max-connections-per-address",
        QStringLiteral("Connections from one address (default: %1).").arg(defaults.connectionsPerAddress),
        QStringLiteral("n"), QString::number(defaults.connectionsPerAddress));
    const auto connectionsOption = option(
        "max-connections", QStringLiteral("Connections in all (default: %1).").arg(defaults.maxConnections),
        QStringLiteral("n"), QString::number(defaults.maxConnections));
    const auto channelsOption =
        option("max-channels", QStringLiteral("Channels in all (default: %1).").arg(limits.maxChannels),
               QStringLiteral("n"), QString::number(limits.maxChannels));
    const auto idleOption = option(
        "idle-timeout",
        QStringLiteral(
            "Seconds of silence after which a connection is closed (default: %1; clients send every 30).")
            .arg(limits.idleTimeoutMs / 1000),
        QStringLiteral("seconds"), QString::number(limits.idleTimeoutMs / 1000));
    const auto redisOption = option(
        "redis",
        QStringLiteral("Keep the channels in Redis, shared with every other tessel-channeld given the same "
                       "address, so that several processes (on one machine or many) serve them as one "
                       "service: redis://[:password@]host[:port][/database]."),
        QStringLiteral("url"));
    // process handles --help and --version and ends the program on an unknown option, so
    // afterwards only stray positional arguments are left to refuse.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument \"%1\"; see --help")
                 .arg(parser.positionalArguments().front()));

    // Every numeric option passes through here. A value that is not a whole number or lies outside
    // min..max ends the process with code 2, naming the option; for example, --port 70000 fails
    // since max is 65535.
    const auto number = [&](const QCommandLineOption& o, qint64 min, qint64 max) {
        bool ok = false;
        const qint64 value = parser.value(o).toLongLong(&ok);
        if (!ok || value < min || value > max)
            fail(QStringLiteral("--%1 must be a whole number from %2 to %3")
                     .arg(o.names().front())
                     .arg(min)
                     .arg(max));
        return value;
    };

    ServerSettings settings;
    // Without --listen the address keeps the default from ServerSettings.
    if (parser.isSet(listenOption) && !settings.address.setAddress(parser.value(listenOption)))
        fail(QStringLiteral("--listen: \"%1\" is no IP address").arg(parser.value(listenOption)));
    settings.port = static_cast<std::uint16_t>(number(portOption, 0, 65535));
    // From 4096 bytes up to 2^32, that is 4294967296 bytes.
    settings.maxOutputBytes = number(outputOption, 4096, qint64{1} << 32);
    settings.connectionsPerAddress = static_cast<int>(number(perAddressOption, 1, 1000000));
    settings.maxConnections = static_cast<int>(number(connectionsOption, 1, 1000000));
    settings.core.packetsPerSecond = static_cast<int>(number(packetsOption, 1, 1000000));
    settings.core.chatLinesPerSecond = static_cast<int>(number(chatOption, 1, 1000000));
    settings.core.joinsPerSecond = static_cast<int>(number(joinsOption, 1, 1000000));
    settings.core.channelsPerConnection = static_cast<int>(number(channelsPerConnectionOption, 1, 1000000));
    settings.core.maxChannels = static_cast<int>(number(channelsOption, 1, 100000000));
    // Seconds become milliseconds: a given 90 becomes 90000. The cap of 86400 seconds is one day.
    settings.core.idleTimeoutMs = number(idleOption, 1, 86400) * 1000;

    if (parser.isSet(hostOption)) {
        settings.info.host = parser.value(hostOption);
        if (!isAcceptableHost(settings.info.host))
            fail(QStringLiteral("--public-host: \"%1\" is no host name or address").arg(settings.info.host));
    }
    // Port 0 is refused here because 0 stands for "not set" in the write mode below.
    if (parser.isSet(publicPortOption))
        settings.info.port = static_cast<std::uint16_t>(number(publicPortOption, 1, 65535));
    settings.info.announcement = parser.value(announcementOption);
    settings.info.updateList = parser.value(updateOption);

    // No socket is opened in this mode: the document is written atomically and the process returns
    // 0. The document names the public port, or else the listening port, and fails when both are
    // 0. For example, --port 0 alone fails, while --port 8000 names 8000.
    if (parser.isSet(writeInfoOption)) {
        if (settings.info.host.isEmpty())
            fail(QStringLiteral("--write-server-info needs --public-host"));
        if (settings.info.port == 0)
            settings.info.port = settings.port;
        if (settings.info.port == 0)
            fail(QStringLiteral("--write-server-info needs --public-port or a --port other than 0"));
        const tessel::Result<void> written =
            tessel::writeFileAtomically(parser.value(writeInfoOption), serverInfoDocument(settings.info));
        if (!written)
            fail(written.error(), 1);
        return 0;
    }

    // Giving only one of the two is a mistake. Given both, a TLS failure ends the process with
    // code 1.
    if (parser.isSet(certOption) != parser.isSet(keyOption))
        fail(QStringLiteral("--tls-cert and --tls-key go together"));
    if (parser.isSet(certOption))
        settings.tls = loadTls(parser.value(certOption), parser.value(keyOption));

    // Raised before listening, so that every client socket counts against the higher limit.
    raiseFileLimit();
    // Shared by both modes. It prints only the port the server actually holds, which is the
    // system's pick when --port is 0, and flushes at once so a process reading the pipe sees it
    // without waiting on buffering.
    const auto listen = [&settings](ChannelServer& server) {
        if (!server.listen())
            fail(QStringLiteral("cannot listen on port %1: %2").arg(settings.port).arg(server.error()), 1);
        std::printf("%u\n", static_cast<unsigned>(server.port()));
        std::fflush(stdout);
        logLine(QStringLiteral("listening on port %1%2")
                    .arg(server.port())
                    .arg(settings.tls ? QStringLiteral(" (TLS)") : QString()));
    };
    // Without --redis, the channels live inside this process, and exec runs until the process is
    // stopped.
    if (!parser.isSet(redisOption)) {
        ChannelServer server(settings, logLine);
        listen(server);
        return QCoreApplication::exec();
    }

    QString error;
    // A bad address ends the process with code 2, carrying the parser's reason.
    const std::optional<RedisAddress> address = RedisAddress::parse(parser.value(redisOption), &error);
    if (!address)
        fail(QStringLiteral("--redis: ") + error);
    // The store outlives the server, whose service uses it.
    RedisChannelStore store(*address, settings.core.maxChannels, logLine);
    // The distributed core keeps a reference to store, which is declared first so it is destroyed
    // after the server.
    ChannelServer server(settings, std::make_unique<DistributedChannelCore>(settings.core, store, logLine),
                         logLine);
    // A Redis failure after start makes exec return 1, so the process ends with that code.
    store.setFailureHandler([](const QString& why) {
        // Members here can no longer be served in step with the others: the
        // clients see the connection end and connect again (to a process that works).
        logLine(why);
        QCoreApplication::exit(1);
    });
    // A stop signal first lets this process's members go through the store. depart calls quit when
    // done, or after its own time limit, and exec then returns 0.
    whenStopped(&store, [&store] {
        logLine(QStringLiteral("stopping: members leave their channels"));
        store.depart([] { QCoreApplication::quit(); });
    });
    // Listening starts once the store is ready, so no client is taken in before.
    store.start([&](const QString& why) {
        if (!why.isEmpty())
            fail(why, 1);
        listen(server);
    });
    return QCoreApplication::exec();
}

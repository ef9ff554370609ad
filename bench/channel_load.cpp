// Load on one tessel-channeld process over loopback: many channels full of
// members who send character changes, measured where the members receive them.
//
//   channel_load --server PATH [--channels 100] [--users 64] [--rate 1000]
//                [--seconds 10] [--idle 2000]
//                [--nodes N --redis URL] [--measure-pid PID]
//   channel_load --port P [--port P2 ...] [options]
//
// With --nodes N and --redis URL, N server processes share their channels
// through that Redis server, and the members of every channel are spread
// over them in turn (member i on process i mod N); several --port do the same
// with servers already running. --measure-pid adds the CPU time of another
// process (the Redis server) to the figures.
//
// 1. Memory: the server's resident size (VmRSS) before and after --idle
//    connections that connect and stay silent, per connection.
// 2. Members: --channels x --users connections, each joining its channel; the
//    resident size per member.
// 3. Load: --rate changes a second in all, spread over every member in turn,
//    for --seconds. Each change (assignee and text) carries the time it was sent
//    and the sender's sequence number in its text; every member receives every
//    change of its channel, so --rate x --users packets a second are due. The
//    figures: packets delivered a second, the delay from sending to delivery
//    (p50, p99, max), changes lost or out of order.
//
// The generator is one thread on epoll with the program's packet codec; it
// shares the machine with the server, so the figures are a floor.

#include "net/channel/channel_packets.h"
#include "net/channel/packet_framer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tessel::channel;
using Clock = std::chrono::steady_clock;

namespace {

// Each number keeps its default unless given; parseOptions bounds every number to a range and
// requires exactly one of --server or --port.
struct Options {
    std::string server;
    std::vector<int> ports; // already running servers (no memory figures then)
    int nodes = 1;
    std::string redis;
    pid_t measurePid = 0;
    int channels = 100;
    int users = 64;
    int rate = 1000;
    double seconds = 10;
    int idle = 2000;
};

// Every error ends the whole program with status 1, and std::exit runs the atexit handler from
// main, so any servers already started are stopped too.
[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "channel_load: %s\n", message.c_str());
    std::exit(1);
}

// Steady-clock microseconds: sender and receiver share this process, so the value written into a
// change can be subtracted from the time it is delivered.
std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// ---- The server process ------------------------------------------------------

std::vector<pid_t> serverPids;

// Forks one server on an ephemeral loopback port and returns the port it reports. The child's
// standard output is a pipe, and the parent reads its first line, which must parse as a positive
// number.
int startServer(const Options& options) {
    int out[2];
    if (pipe(out) != 0)
        die("pipe failed");
    const pid_t serverPid = fork();
    if (serverPid < 0)
        die("fork failed");
    if (serverPid == 0) {
        // The server goes with the load generator, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Only standard output goes to the pipe, and the port is taken from its first line.
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO); // one log line per join: not measured here
        close(out[0]);
        // Limits are sized from the options, e.g. 100 channels x 64 users + 2000 idle + 100 gives
        // 8500 connections, and 100 + 10 gives 110 channels.
        const std::string connections = std::to_string(options.channels * options.users + options.idle + 100);
        const std::string channels = std::to_string(options.channels + 10);
        std::vector<const char*> arguments{options.server.c_str(),
                                           "--listen",
                                           "127.0.0.1",
                                           "--port",
                                           "0",
                                           "--max-connections",
                                           connections.c_str(),
                                           "--max-connections-per-address",
                                           connections.c_str(),
                                           "--max-channels",
                                           channels.c_str()};
        if (!options.redis.empty()) {
            arguments.push_back("--redis");
            arguments.push_back(options.redis.c_str());
        }
        arguments.push_back(nullptr);
        execv(options.server.c_str(), const_cast<char* const*>(arguments.data()));
        // Reached only when execv fails; the pipe then closes with nothing written, so the parent
        // reads an empty line and dies for want of a port.
        _exit(127);
    }
    serverPids.push_back(serverPid);
    // Closing the parent's copy of the write end lets read see end-of-file when the child exits
    // without printing a line.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    const int port = std::atoi(line.c_str());
    if (port <= 0)
        die("the server printed no port");
    return port;
}

// Registered with atexit, so it runs after a normal return and after die alike; clearing the list
// makes a second call do nothing.
void stopServer() {
    for (const pid_t pid : serverPids) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    serverPids.clear();
}

// User and system CPU seconds a process has used so far.
double cpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return 0;
    // One byte is left free so the text can be terminated whatever fread returns.
    char text[1024] = {};
    const std::size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[got] = 0;
    // The fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the line.
    const char* rest = std::strrchr(text, ')');
    unsigned long user = 0;
    unsigned long system = 0;
    // Returns 0 when the file or its fields cannot be read. rest + 2 steps over the parenthesis
    // and the space; the format then skips state, five signed fields and five unsigned ones before
    // utime and stime.
    if (!rest ||
        std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    // The counts are in clock ticks, so dividing by ticks per second gives seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's VmRSS in kB, or -1 when the file cannot be opened or has no VmRSS line.
long residentKilobytes(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(file);
    return kb;
}

// Summed over every server process started.
long serversResidentKilobytes() {
    long total = 0;
    for (const pid_t pid : serverPids)
        total += residentKilobytes(pid);
    return total;
}
// The CPU counterpart of serversResidentKilobytes, over the same process list.
double serversCpuSeconds() {
    double total = 0;
    for (const pid_t pid : serverPids)
        total += cpuSeconds(pid);
    return total;
}

// ---- Connections -------------------------------------------------------------

int connectTo(int port) {
    // The connect is blocking, so any failure is found here and ends the program. Only afterwards
    // does the socket become non-blocking for the epoll loop, and TCP_NODELAY sends each small
    // change at once instead of holding it back.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        die(std::string("socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        die(std::string("connect: ") + std::strerror(errno));
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// One client connection. channel is the index used in the channel's name, while channelId is the
// server's id taken from JoinResult. out holds bytes the socket has not yet taken, and wantsWrite
// mirrors whether EPOLLOUT is registered for fd.
struct Member {
    int fd = -1;
    int channel = 0;
    std::int32_t channelId = 0;
    bool joined = false;
    ServerPacketFramer framer;
    QByteArray out;
    bool wantsWrite = false;
    std::uint32_t nextSequence = 0;
    std::map<int, std::uint32_t> lastSequence; // per sender: order check
};

// latencies gets one entry per measured delivery, in or out of the window, so its size equals
// deliveredTotal.
struct Figures {
    std::int64_t delivered = 0; // changes received within the window
    std::int64_t deliveredTotal = 0;
    std::int64_t sent = 0;
    std::int64_t outOfOrder = 0;
    std::int64_t refused = 0;
    std::vector<std::uint32_t> latencies; // microseconds
};

// Drives every member from one epoll set, whose registrations carry the member's index in
// data.u64, so each event maps straight back into members_. joinAll runs before run, which sends
// with the channel ids the joins stored, and closeAll comes last.
class Load {
public:
    Load(std::vector<int> ports, const Options& options) : ports_(std::move(ports)), options_(options) {
        epoll_ = epoll_create1(0);
        if (epoll_ < 0)
            die("epoll_create1 failed");
    }

    void joinAll() {
        // One hash, computed once, goes with every join.
        const QByteArray hash = QCryptographicHash::hash("", QCryptographicHash::Md5).toHex();
        members_.resize(static_cast<std::size_t>(options_.channels * options_.users));
        for (std::size_t i = 0; i < members_.size(); ++i) {
            Member& m = members_[i];
            // Members are laid out channel by channel: with 64 users, members 0 to 63 are in
            // channel 0 and 64 to 127 in channel 1. Ports are taken in turn by member index, so
            // with two servers consecutive members alternate between them.
            m.channel = static_cast<int>(i) / options_.users;
            m.fd = connectTo(ports_[i % ports_.size()]);
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            epoll_ctl(epoll_, EPOLL_CTL_ADD, m.fd, &event);
            JoinRequest join{QByteArray("load-") + QByteArray::number(m.channel),
                             QByteArray("u") + QByteArray::number(static_cast<int>(i) % options_.users),
                             hash};
            queue(i, encodePacket(ClientPacket(join)));
            // A zero-timeout pump after each connect handles whatever has already arrived, so
            // replies are read while connections are still being made.
            pump(0);
        }
        // Every join checks the channel password's slow hash on the server's one
        // thread: allow a tenth of a second each.
        const auto deadline =
            Clock::now() + std::chrono::seconds(60) + std::chrono::milliseconds(100) * members_.size();
        // Example: 6400 members allow 60 s + 640 s before the joins are given up.
        while (joined_ < members_.size() && Clock::now() < deadline)
            pump(10);
        if (joined_ < members_.size())
            die("only " + std::to_string(joined_) + " of " + std::to_string(members_.size()) +
                " members joined");
        // Let the user lists and team packets drain.
        const auto settle = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settle)
            pump(10);
    }

    // Keeps the average rate by catching up: the count due is elapsed seconds x rate, e.g. 2.5 s
    // at 1000/s means 2500 changes, and any shortfall is sent in one burst before a pump of at
    // most 1 ms. Senders rotate over all members, so each sends rate / members changes a second.
    Figures run() {
        const auto start = Clock::now();
        windowStart_ = start;
        windowEnd_ = start + std::chrono::microseconds(static_cast<std::int64_t>(options_.seconds * 1e6));
        std::size_t nextSender = 0;
        while (Clock::now() < windowEnd_) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const auto due = static_cast<std::int64_t>(elapsed * options_.rate);
            while (figures_.sent < due) {
                sendChange(nextSender);
                nextSender = (nextSender + 1) % members_.size();
            }
            pump(1);
        }
        // Deliveries of changes sent at the end of the window still count for
        // the delay, not for the rate.
        const auto drain = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < drain)
            pump(10);
        // figures_ is moved out, so what a second call would start from is a moved-from value.
        return std::move(figures_);
    }

    void closeAll() {
        for (Member& m : members_)
            close(m.fd);
    }

private:
    // The text is "sentMicros senderIndex sequence", which handle splits back into three parts.
    // The slot cycles over 1 to 8 with the sequence number, e.g. sequence 9 goes to slot 1 + 9 % 8
    // = 2.
    void sendChange(std::size_t index) {
        Member& m = members_[index];
        CharacterChange change;
        change.aspect = CharacterAspect::AssigneeAndText;
        change.channelId = m.channelId;
        change.slot = 1 + static_cast<int>(m.nextSequence % 8);
        change.fields.assignee = "load";
        change.fields.text = QByteArray::number(nowMicros()) + ' ' +
                             QByteArray::number(static_cast<qulonglong>(index)) + ' ' +
                             QByteArray::number(m.nextSequence++);
        queue(index, encodePacket(ClientPacket(change)));
        ++figures_.sent;
    }

    // Appends, then tries to send at once; whatever the socket does not take waits for EPOLLOUT.
    void queue(std::size_t index, const QByteArray& bytes) {
        Member& m = members_[index];
        m.out += bytes;
        flush(index);
    }

    // Sends until the buffer is empty or the socket would block; any other error ends the program.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal. The epoll
    // registration changes only when the need for EPOLLOUT changes, so a send does not cost an
    // epoll_ctl call each time.
    void flush(std::size_t index) {
        Member& m = members_[index];
        while (!m.out.isEmpty()) {
            const ssize_t n =
                ::send(m.fd, m.out.constData(), static_cast<std::size_t>(m.out.size()), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                die(std::string("send: ") + std::strerror(errno));
            }
            m.out.remove(0, n);
        }
        const bool wants = !m.out.isEmpty();
        if (wants != m.wantsWrite) {
            m.wantsWrite = wants;
            epoll_event event{};
            event.events = EPOLLIN | (wants ? EPOLLOUT : 0u);
            event.data.u64 = index;
            epoll_ctl(epoll_, EPOLL_CTL_MOD, m.fd, &event);
        }
    }

    // Waits up to timeoutMs and handles at most 256 ready connections per call. Pending writes are
    // flushed before reading, and a hang-up or error goes through read, where recv reports it and
    // the program dies.
    void pump(int timeoutMs) {
        epoll_event events[256];
        const int count = epoll_wait(epoll_, events, 256, timeoutMs);
        for (int e = 0; e < count; ++e) {
            const auto index = static_cast<std::size_t>(events[e].data.u64);
            if (events[e].events & EPOLLOUT)
                flush(index);
            if (events[e].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                read(index);
        }
    }

    // Reads until the socket would block, feeding each chunk to the member's framer and handling
    // every packet next() yields; a framing failure ends the program.
    void read(std::size_t index) {
        Member& m = members_[index];
        char buffer[65536];
        for (;;) {
            const ssize_t n = recv(m.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m.framer.feed(QByteArrayView(buffer, n));
                while (auto packet = m.framer.next())
                    handle(index, *packet);
                if (m.framer.failed())
                    die("unreadable packet from the server: " + m.framer.error().toStdString());
                continue;
            }
            // An orderly close by the server is fatal too: every member must stay connected for
            // the whole run.
            if (n == 0)
                die("the server closed member " + std::to_string(index) + "'s connection");
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            die(std::string("recv: ") + std::strerror(errno));
        }
    }

    // A join result stores the channel id and counts towards joined_, and any outcome but Joined
    // is fatal. A ping is answered with a keep-alive for the same channel. A character state is
    // measured, and every other packet is ignored.
    void handle(std::size_t index, const ServerPacket& packet) {
        Member& m = members_[index];
        if (const auto* result = std::get_if<JoinResult>(&packet)) {
            if (result->outcome != JoinOutcome::Joined)
                die("a join was refused (" + std::to_string(static_cast<int>(result->outcome)) + ")");
            m.channelId = result->channelId;
            m.joined = true;
            ++joined_;
        } else if (const auto* ping = std::get_if<Ping>(&packet)) {
            queue(index, encodePacket(ClientPacket(KeepAlive{ping->channelId})));
        } else if (const auto* state = std::get_if<CharacterState>(&packet)) {
            // Only states with a nonzero changerIndex and the assignee sendChange writes are
            // counted, and only when their text still splits into exactly three parts.
            if (state->changerIndex == 0 || state->fields.assignee != "load")
                return;
            const QList<QByteArray> parts = state->fields.text.split(' ');
            if (parts.size() != 3)
                return;
            const std::int64_t sentAt = parts[0].toLongLong();
            const int sender = parts[1].toInt();
            const auto sequence = parts[2].toUInt();
            // The window check uses a steady-clock time point, while the delay comes from a second
            // clock read compared with the microseconds sent in the text.
            const auto now = Clock::now();
            const std::int64_t delay = nowMicros() - sentAt;
            // A negative delay is stored as 0, since the latencies are unsigned.
            figures_.latencies.push_back(static_cast<std::uint32_t>(std::max<std::int64_t>(0, delay)));
            ++figures_.deliveredTotal;
            // Only deliveries inside the sending window count for the rate; those during the drain
            // count only towards the total and the delays.
            if (now >= windowStart_ && now < windowEnd_)
                ++figures_.delivered;
            // A sender's first change seen by this member is only recorded. A later one must carry
            // a higher sequence, e.g. 5 arriving after 7 counts as out of order and becomes the
            // last one seen.
            auto [last, fresh] = m.lastSequence.try_emplace(sender, sequence);
            if (!fresh) {
                if (sequence <= last->second)
                    ++figures_.outOfOrder;
                last->second = sequence;
            }
        }
    }

    std::vector<int> ports_;
    Options options_;
    int epoll_ = -1;
    std::vector<Member> members_;
    std::size_t joined_ = 0;
    Figures figures_;
    Clock::time_point windowStart_;
    Clock::time_point windowEnd_;
};

// Takes the value at index floor(p x (n - 1)) in the sorted list: with 1000 values, p 0.99 picks
// index 989 and p 1.0 the maximum. Values are microseconds, returned as milliseconds.
double percentile(const std::vector<std::uint32_t>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return static_cast<double>(sorted[index]) / 1000.0;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing i, so the loop does not see it again as an
        // option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                die(arg + " needs a value");
            return argv[++i];
        };
        auto number = [&](int low, int high) {
            const std::string text = value();
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            // The whole text must be a decimal number: "10s" is refused because end stops short of
            // the terminator.
            if (*end || n < low || n > high)
                die(arg + " takes a number from " + std::to_string(low) + " to " + std::to_string(high));
            return static_cast<int>(n);
        };
        if (arg == "--server")
            options.server = value();
        else if (arg == "--port")
            options.ports.push_back(number(1, 65535));
        else if (arg == "--nodes")
            options.nodes = number(1, 16);
        else if (arg == "--redis")
            options.redis = value();
        else if (arg == "--measure-pid")
            options.measurePid = number(1, 1 << 30);
        else if (arg == "--channels")
            options.channels = number(1, 1000);
        else if (arg == "--users")
            options.users = number(1, MaxUsers);
        else if (arg == "--rate")
            options.rate = number(1, 1000000);
        else if (arg == "--seconds")
            options.seconds = number(1, 3600);
        else if (arg == "--idle")
            options.idle = number(0, 20000);
        else if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: channel_load (--server PATH [--nodes N --redis URL] | --port P [--port P2 ...]) "
                "[--channels N] [--users N] [--rate CHANGES_PER_SECOND] [--seconds S] [--idle N] "
                "[--measure-pid PID]\n");
            std::exit(0);
        } else
            die("unknown option " + arg);
    }
    // True when both or neither are given, so exactly one way to reach servers is accepted.
    if (options.server.empty() == options.ports.empty())
        die("give --server PATH (the server is started and measured) or --port P (a running server)");
    if (options.nodes > 1 && options.redis.empty())
        die("--nodes needs --redis: separate processes share channels only through Redis");
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    // Line buffering makes each figure appear as soon as it is printed, even when output goes to a
    // file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A write to a closed connection then returns an error instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    // Raises the soft open-file limit to the hard one, then checks it against members + idle + 64,
    // e.g. 6400 + 2000 + 64 = 8464.
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    const auto needed = static_cast<rlim_t>(options.channels * options.users + options.idle + 64);
    if (files.rlim_cur < needed)
        die("the open-file limit (" + std::to_string(files.rlim_cur) + ") is below the " +
            std::to_string(needed) + " connections needed");

    std::vector<int> ports = options.ports;
    // Registered before any fork, so a die after a server has started still stops it.
    std::atexit(stopServer);
    if (!options.server.empty())
        for (int node = 0; node < options.nodes; ++node)
            ports.push_back(startServer(options));
    // Memory and CPU figures come only from servers this program started; with --port, measured is
    // false.
    const bool measured = !serverPids.empty();
    std::string portList;
    for (const int port : ports)
        portList += (portList.empty() ? "" : ", ") + std::to_string(port);
    std::printf("channel_load: %d channels x %d members, %d changes/s for %.0f s, server%s on port%s %s\n",
                options.channels, options.users, options.rate, options.seconds, ports.size() > 1 ? "s" : "",
                ports.size() > 1 ? "s" : "", portList.c_str());

    // Reads the servers' size 0.3 s after they start and again 1 s after the last idle connection,
    // e.g. 40000 kB more for 2000 connections gives 20 kB each.
    if (measured && options.idle > 0) {
        usleep(300000);
        const long before = serversResidentKilobytes();
        std::vector<int> idle;
        const auto connectStart = Clock::now();
        for (int i = 0; i < options.idle; ++i)
            idle.push_back(connectTo(ports[static_cast<std::size_t>(i) % ports.size()]));
        std::printf("idle connections made in %.1f s\n",
                    std::chrono::duration<double>(Clock::now() - connectStart).count());
        usleep(1000000);
        const long after = serversResidentKilobytes();
        std::printf("idle connections: %d, server RSS %ld kB -> %ld kB, %.2f kB per connection\n",
                    options.idle, before, after, static_cast<double>(after - before) / options.idle);
        for (int fd : idle)
            close(fd);
        // Waits half a second after closing the idle connections before the joins begin.
        usleep(500000);
    }

    Load load(ports, options);
    const long beforeJoin = measured ? serversResidentKilobytes() : 0;
    const auto joinStart = Clock::now();
    load.joinAll();
    const double joinSeconds = std::chrono::duration<double>(Clock::now() - joinStart).count();
    const int members = options.channels * options.users;
    std::printf("members joined: %d in %.1f s", members, joinSeconds);
    if (measured) {
        const long afterJoin = serversResidentKilobytes();
        std::printf(", server RSS %ld kB -> %ld kB, %.2f kB per member", beforeJoin, afterJoin,
                    static_cast<double>(afterJoin - beforeJoin) / members);
    }
    std::printf("\n");

    // CPU time is taken around run alone, so it covers the window and the 2 s drain but not the
    // joins.
    const double serverCpuBefore = measured ? serversCpuSeconds() : 0;
    const double ownCpuBefore = cpuSeconds(getpid());
    const double otherCpuBefore = options.measurePid ? cpuSeconds(options.measurePid) : 0;
    Figures figures = load.run();
    const double serverCpu = measured ? serversCpuSeconds() - serverCpuBefore : 0;
    const double ownCpu = cpuSeconds(getpid()) - ownCpuBefore;
    const double otherCpu = options.measurePid ? cpuSeconds(options.measurePid) - otherCpuBefore : 0;
    std::sort(figures.latencies.begin(), figures.latencies.end());
    // Every member of a channel, the sender included, receives each change, e.g. 10000 sent x 64
    // users gives 640000 due; lost is due minus what arrived at any time.
    const std::int64_t due = figures.sent * options.users;
    std::printf("changes sent: %lld, packets due: %lld, delivered: %lld (%lld lost), out of order: %lld\n",
                static_cast<long long>(figures.sent), static_cast<long long>(due),
                static_cast<long long>(figures.deliveredTotal),
                static_cast<long long>(due - figures.deliveredTotal),
                static_cast<long long>(figures.outOfOrder));
    // Only deliveries inside the window are divided by its length.
    std::printf("delivered packets/s: %.0f\n", static_cast<double>(figures.delivered) / options.seconds);
    std::printf("delay ms: p50 %.2f, p99 %.2f, max %.2f\n", percentile(figures.latencies, 0.5),
                percentile(figures.latencies, 0.99), percentile(figures.latencies, 1.0));
    // Both share the machine: a figure well below 1 per second of the run
    // means the other programs on it had the processors.
    std::printf("CPU seconds during the run (%.0f s + 2 s drain): server%s %.1f, load generator %.1f",
                options.seconds, serverPids.size() > 1 ? "s" : "", serverCpu, ownCpu);
    if (options.measurePid)
        std::printf(", process %d %.1f", static_cast<int>(options.measurePid), otherCpu);
    std::printf("\n");
    // The servers are stopped after return by the atexit handler.
    load.closeAll();
    return 0;
}

/*
 * Implements the channel subcommand, a scripted session with a channel server. Actions given on
 * the command line are parsed into ChannelActions up front by parseChannelAction and queued; with
 * --stdin, lines read from standard input join the same queue as they arrive. ChannelSession runs
 * the queue one action at a time over a ChannelClient inside its own event loop. It holds back
 * while an action is busy (join, wait, watch, sync), and it prints every received packet as a JSON
 * line on stdout and its messages on stderr. At the end the session waits for the server's
 * answers, leaves every channel and disconnects; its exit status is the command's.
 */
#include "app/cli/channel_command.h"

#include "app/cli/channel_json.h"
#include "app/cli/cli_options.h"
#include "app/cli/terminal_text.h"
#include "net/channel_client/channel_client.h"
#include "net/channel_client/server_info.h"
#include "net/http_transfer.h"
#include "net/proxy_settings.h"
#include "platform/ansi_text.h"
#include "settings/settings.h"
#include "settings/settings_files.h"

#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace tessel::cli {

using namespace channel;

const char ChannelUsage[] =
    "channel (--host H --port P | --server-info URL) [--join NAME --nick N [--password X | --password-hash "
    "H]]\n"
    "        [--stdin] [--no-proxy] [--keepalive SECONDS] [ACTION ...]\n"
    "                               a session with a channel server: each ACTION (one argument,\n"
    "                               then one line of stdin each with --stdin) in order, every packet\n"
    "                               received printed as a JSON line; actions: join NAME NICK [PASSWORD],\n"
    "                               chat TEXT, skill|equipment|key SLOT CODE, weapons SLOT S2 S3 S4,\n"
    "                               text SLOT ASSIGNEE NAME [DESCRIPTION], character SLOT FIELD=VALUE ...,\n"
    "                               add-slot [SLOT], remove-slot SLOT, swap|move A B, copy A B ...,\n"
    "                               users, team, stats, sync, wait SECONDS, watch [SECONDS], leave, quit";

namespace {

// ---- Parsing actions ---------------------------------------------------------

struct ParseError {
    // The readable reason. parseChannelAction returns it as the error alternative, and
    // channelCommand passes it to badInput.
    QString message;
};

// Accepts a slot number from FirstSlot to MaxSlots. Text that is not an integer, such as "3a" or
// "", fails with the same message as an out-of-range number.
int slotArgument(const QString& text) {
    bool ok = false;
    const int slot = text.toInt(&ok);
    if (!ok || slot < FirstSlot || slot > MaxSlots)
        throw ParseError{
            QStringLiteral("slot \u201c%1\u201d is not a number from 1 to 12").arg(quotedInput(text))};
    return slot;
}

// Text for a fixed field: Windows-1252 bytes, refused when longer than the
// field (the server would cut it, and the echo would then overwrite the text
// the user typed with a shorter one).
QByteArray textField(const QString& text, int size, const char* what) {
    // The size limit applies to the encoded bytes, not to the QString's length.
    const QByteArray bytes = textToAnsi(text);
    if (bytes.size() > size)
        throw ParseError{QStringLiteral("the %1 is %2 bytes long; it may have at most %3")
                             .arg(QLatin1StringView(what))
                             .arg(bytes.size())
                             .arg(size)};
    return bytes;
}

// Names and passwords must keep every character: a character the code page
// lacks would become "?" and so a different name or password.
QByteArray exactText(const QString& text, int size, const char* what) {
    const QByteArray bytes = textField(text, size, what);
    // The round trip decodes the bytes back and compares them with the input; any character that
    // did not survive encoding makes the two differ.
    if (ansiToText(bytes) != text)
        throw ParseError{QStringLiteral("the %1 has characters that Windows-1252 cannot hold")
                             .arg(QLatin1StringView(what))};
    return bytes;
}

// A code argument: "-" or "" for none.
QByteArray codeArgument(const QString& text) {
    // Only "-" needs mapping here, since "" already gives an empty array. Other text is taken as
    // Latin-1 bytes, and parseChannelAction later checks through packetFault whether it suits the
    // packet.
    if (text == u"-")
        return {};
    return text.toLatin1();
}

void needArguments(const QStringList& words, qsizetype low, qsizetype high, const char* usage) {
    // words[0] is the verb, so the argument count is one less than the word count: "swap 1 2"
    // gives 2.
    const qsizetype given = words.size() - 1;
    if (given < low || given > high)
        throw ParseError{QStringLiteral("usage: %1").arg(QLatin1StringView(usage))};
}

int secondsArgument(const QString& text) {
    bool ok = false;
    // Fractions are allowed; the result is in milliseconds, truncated. "1.5" gives 1500 and
    // "0.0004" gives 0. The upper limit is one day.
    const double seconds = text.toDouble(&ok);
    if (!ok || seconds < 0 || seconds > 24 * 3600)
        throw ParseError{QStringLiteral("\u201c%1\u201d is not a number of seconds").arg(quotedInput(text))};
    return static_cast<int>(seconds * 1000);
}

// Builds a CharacterChange for one aspect of one slot; the caller fills in the fields that aspect
// carries.
CharacterChange change(CharacterAspect aspect, int slot) {
    CharacterChange packet;
    packet.aspect = aspect;
    // sendAll replaces this channel id with the session's current channel (via setChannel) before
    // the packet is sent.
    packet.channelId = 1;
    packet.slot = slot;
    return packet;
}

// Builds an action whose only content is this one packet, sent by sendAll.
ChannelAction sendAction(const ClientPacket& packet) {
    ChannelAction action;
    action.packets << packet;
    return action;
}

// The action is chosen by the first space-separated word of the trimmed line. Every verb except
// chat gets its arguments from QProcess::splitCommand, so quotes group words, as in: text 3 -
// "Healer" "Keeps the team alive".
ChannelAction parse(const QString& line) {
    const QString trimmed = line.trimmed();
    const QString verb = trimmed.section(u' ', 0, 0);
    if (verb == u"chat") {
        // The rest of the line as it stands, quotes and all.
        const QString text = trimmed.mid(verb.size()).trimmed();
        if (text.isEmpty())
            throw ParseError{QStringLiteral("usage: chat TEXT")};
        return sendAction(ChatRequest{1, textField(text, ChatTextSize, "chat line")});
    }
    // This comes after the chat case so chat text is never split into words; an empty line fails
    // here with "no action".
    const QStringList words = QProcess::splitCommand(trimmed);
    if (words.isEmpty())
        throw ParseError{QStringLiteral("no action")};
    ChannelAction action;
    if (verb == u"join") {
        needArguments(words, 2, 3, "join NAME NICK [PASSWORD]");
        action.kind = ChannelAction::Kind::Join;
        action.channelName = exactText(words[1], ChannelNameSize, "channel name");
        action.nickname = exactText(words[2], NicknameSize, "nickname");
        // The password is hashed at parse time, so only the hash travels with the action; a
        // missing password hashes the empty text. The 1 << 20 limit only bounds the byte length.
        action.passwordHash =
            channelPasswordHash(words.size() > 3 ? exactText(words[3], 1 << 20, "password") : QByteArray());
        // exactText accepts empty text, so this is the check that rejects empty names.
        if (action.channelName.isEmpty() || action.nickname.isEmpty())
            throw ParseError{QStringLiteral("the channel name and the nickname must not be empty")};
        return action;
    }
    if (verb == u"skill" || verb == u"equipment" || verb == u"key") {
        needArguments(words, 2, 2, "skill|equipment|key SLOT CODE");
        const int slot = slotArgument(words[1]);
        if (verb == u"skill") {
            CharacterChange packet = change(CharacterAspect::SkillTemplate, slot);
            packet.fields.skillCode = codeArgument(words[2]);
            return sendAction(packet);
        }
        if (verb == u"equipment") {
            CharacterChange packet = change(CharacterAspect::Equipment, slot);
            packet.fields.equipmentCode = codeArgument(words[2]);
            return sendAction(packet);
        }
        CharacterChange packet = change(CharacterAspect::AssignmentKey, slot);
        packet.fields.assignmentKey = codeArgument(words[2]);
        return sendAction(packet);
    }
    if (verb == u"weapons") {
        needArguments(words, 4, 4, "weapons SLOT SET2 SET3 SET4");
        CharacterChange packet = change(CharacterAspect::WeaponSets, slotArgument(words[1]));
        // SET2 to SET4 go to weaponSetCodes[0] to [2]: "weapons 4 a - c" sets index 0 to "a",
        // index 1 to empty and index 2 to "c".
        for (int i = 0; i < 3; ++i)
            packet.fields.weaponSetCodes[static_cast<std::size_t>(i)] = codeArgument(words[2 + i]);
        return sendAction(packet);
    }
    if (verb == u"text") {
        needArguments(words, 3, 4, "text SLOT ASSIGNEE NAME [DESCRIPTION]");
        CharacterChange packet = change(CharacterAspect::AssigneeAndText, slotArgument(words[1]));
        // A lone "-" clears the assignee, just as it clears a code.
        packet.fields.assignee = textField(words[2] == u"-" ? QString() : words[2], AssigneeSize, "assignee");
        // Name and description travel as one text joined by a newline, so "text 2 - Healer" sends
        // "Healer\n"; the size limit applies to the joined bytes.
        packet.fields.text =
            textField(words[3] + u'\n' + words.value(4), CharacterTextSize, "name and description");
        return sendAction(packet);
    }
    if (verb == u"character") {
        needArguments(words, 1, 10,
                      "character SLOT [skill=CODE] [equipment=CODE] [set2=CODE] [set3=CODE] "
                      "[set4=CODE] [assignee=NAME] [name=TEXT] [description=TEXT] [key=KEY]");
        // With aspect All, every field is sent. Fields not named in the arguments keep the default
        // values of CharacterFields and go out with the rest.
        CharacterChange packet = change(CharacterAspect::All, slotArgument(words[1]));
        CharacterFields& f = packet.fields;
        QString name;
        QString description;
        for (const QString& word : words.mid(2)) {
            // section(u'=', 1) keeps everything after the first '=', so "name=a=b" gives the value
            // "a=b".
            const QString field = word.section(u'=', 0, 0);
            const QString value = word.section(u'=', 1);
            if (!word.contains(u'='))
                throw ParseError{QStringLiteral("\u201c%1\u201d is not FIELD=VALUE").arg(quotedInput(word))};
            if (field == u"skill")
                f.skillCode = codeArgument(value);
            else if (field == u"equipment")
                f.equipmentCode = codeArgument(value);
            else if (field == u"set2" || field == u"set3" || field == u"set4")
                f.weaponSetCodes[static_cast<std::size_t>(field.back().digitValue() - 2)] =
                    codeArgument(value);
            else if (field == u"assignee")
                f.assignee = textField(value, AssigneeSize, "assignee");
            else if (field == u"name")
                name = value;
            else if (field == u"description")
                description = value;
            else if (field == u"key")
                f.assignmentKey = codeArgument(value);
            else
                throw ParseError{QStringLiteral("no character field \u201c%1\u201d").arg(quotedInput(field))};
        }
        // Built after the loop so name and description may come in any order; with neither given,
        // the text is just "\n".
        f.text = textField(name + u'\n' + description, CharacterTextSize, "name and description");
        return sendAction(packet);
    }
    if (verb == u"add-slot") {
        needArguments(words, 0, 1, "add-slot [SLOT]");
        // Without a slot, the number is worked out at run time in execute, from the last known
        // slot count.
        if (words.size() == 1) {
            action.kind = ChannelAction::Kind::AddSlot;
            return action;
        }
        return sendAction(AddSlotRequest{1, slotArgument(words[1])});
    }
    if (verb == u"remove-slot") {
        needArguments(words, 1, 1, "remove-slot SLOT");
        return sendAction(RemoveSlotRequest{1, slotArgument(words[1])});
    }
    if (verb == u"swap" || verb == u"move") {
        needArguments(words, 2, 2, "swap|move FROM TO");
        return sendAction(SlotOperationRequest{verb == u"swap" ? SlotOperation::Swap : SlotOperation::Move, 1,
                                               slotArgument(words[1]), slotArgument(words[2])});
    }
    if (verb == u"copy") {
        // Accepts up to MaxSlots arguments: the source and at most MaxSlots - 1 targets.
        needArguments(words, 2, MaxSlots, "copy FROM TO [TO ...]");
        const int from = slotArgument(words[1]);
        // One packet for each target.
        for (const QString& to : words.mid(2))
            action.packets << SlotOperationRequest{SlotOperation::Copy, 1, from, slotArgument(to)};
        return action;
    }
    if (verb == u"users" || verb == u"team" || verb == u"stats") {
        needArguments(words, 0, 0, "users|team|stats");
        if (verb == u"users")
            return sendAction(UserListRequest{1});
        if (verb == u"team")
            return sendAction(TeamRequest{1});
        return sendAction(StatisticsRequest{1});
    }
    if (verb == u"leave" || verb == u"sync" || verb == u"quit") {
        needArguments(words, 0, 0, "leave|sync|quit");
        action.kind = verb == u"leave"  ? ChannelAction::Kind::Leave
                      : verb == u"sync" ? ChannelAction::Kind::Sync
                                        : ChannelAction::Kind::Quit;
        return action;
    }
    if (verb == u"wait") {
        needArguments(words, 1, 1, "wait SECONDS");
        action.kind = ChannelAction::Kind::Wait;
        action.milliseconds = secondsArgument(words[1]);
        return action;
    }
    if (verb == u"watch") {
        needArguments(words, 0, 1, "watch [SECONDS]");
        action.kind = ChannelAction::Kind::Watch;
        // -1 means no time limit; execute then starts no timer.
        action.milliseconds = words.size() > 1 ? secondsArgument(words[1]) : -1;
        return action;
    }
    throw ParseError{QStringLiteral("no action \u201c%1\u201d").arg(quotedInput(verb))};
}

// Sets channelId on whichever packet type the variant holds, if that type has such a member; the
// check happens at compile time, and types without the member are left unchanged.
void setChannel(ClientPacket& packet, std::int32_t channelId) {
    std::visit(
        [channelId](auto& p) {
            if constexpr (requires { p.channelId; })
                p.channelId = channelId;
        },
        packet);
}

// ---- The session ---------------------------------------------------------------

volatile std::sig_atomic_t interrupted = 0;
// Writing a volatile sig_atomic_t is async-signal-safe. The actual shutdown happens in the event
// loop, when signalTimer_ next polls the flag, within about 100 ms.
void onSignal(int) {
    interrupted = 1;
}

// Flushed at once so a reader on a pipe sees each JSON line or message as soon as it is written.
void writeOut(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Runs the queued actions in order. busy_ marks an action that is still waiting (for a join
// answer, a timer or a sync), and runNext only moves on once it is false. finishing_ stops new
// actions once the end has begun.
class ChannelSession : public QObject {
public:
    // A parsed action together with where it came from; line is the stdin line number used in
    // messages.
    struct Queued {
        ChannelAction action;
        bool fromInput = false; // a line of stdin: a failure is reported and the session goes on
        int line = 0;
    };

    // All signals are connected before run starts the connection, and the first action runs only
    // once the connection is up.
    ChannelSession(std::deque<Queued> actions, bool readInput)
        : queue_(std::move(actions)), stdinOpen_(readInput) {
        connect(&client_, &ChannelClient::connected, this, [this] {
            say(QStringLiteral("connected to %1:%2").arg(host_).arg(port_));
            runNext();
        });
        connect(&client_, &ChannelClient::disconnected, this, &ChannelSession::onDisconnected);
        connect(&client_, &ChannelClient::packetReceived, this, &ChannelSession::onPacket);
        connect(&client_, &ChannelClient::joinFinished, this, &ChannelSession::onJoinFinished);
        // The wait timer has two jobs: it ends a wait or watch, and it bounds a sync, where timing
        // out fails the action with status 1.
        connect(&waitTimer_, &QTimer::timeout, this, [this] {
            if (syncing_)
                return failAction(QStringLiteral("the server did not answer in time"), 1);
            busy_ = false;
            runNext();
        });
        waitTimer_.setSingleShot(true);
        // finish(0) sends an interrupt through the normal path of syncing, leaving and closing.
        connect(&signalTimer_, &QTimer::timeout, this, [this] {
            if (interrupted && !finishing_)
                finish(0);
        });
        signalTimer_.start(100);
    }

    ChannelClient& client() { return client_; }

    // Blocks in the session's event loop and returns the status passed to loop_.exit.
    int run(const QString& host, quint16 port) {
        host_ = host;
        port_ = port;
        if (stdinOpen_) {
            // The notifier exists only with --stdin; otherwise input_ stays null, which the Quit
            // case checks.
            input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(input_, &QSocketNotifier::activated, this, &ChannelSession::readInput);
        }
        client_.connectToServer(host, port);
        return loop_.exec();
    }

private:
    void say(const QString& message) { writeOut(stderr, terminalText(message + u'\n').toUtf8()); }

    // Reads what is available, queues each complete line and keeps the unfinished rest for the
    // next read. End of file, or a read error other than EINTR, closes input: a last unterminated
    // line is still queued, and runNext may then finish the session.
    void readInput() {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            inputBuffer_.append(buffer, got);
            qsizetype end;
            while ((end = inputBuffer_.indexOf('\n')) >= 0) {
                enqueueLine(QString::fromUtf8(inputBuffer_.left(end)));
                inputBuffer_.remove(0, end + 1);
            }
            // A pending text of more than 64 KiB with no newline is reported and discarded.
            if (inputBuffer_.size() > 64 * 1024) {
                say(QStringLiteral("tessel-cli: input line %1 is too long").arg(inputLine_ + 1));
                inputBuffer_.clear();
            }
        } else if (got == 0 || errno != EINTR) {
            if (!inputBuffer_.isEmpty())
                enqueueLine(QString::fromUtf8(inputBuffer_));
            inputBuffer_.clear();
            input_->setEnabled(false);
            stdinOpen_ = false;
        }
        // Called on every wake-up, so lines just queued run at once if nothing is busy.
        runNext();
    }

    // inputLine_ counts every line, blank and comment lines included, so the numbers in messages
    // match the input.
    void enqueueLine(QString line) {
        ++inputLine_;
        // Accepts CR LF input by dropping the CR.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            return;
        // A line that does not parse is reported and skipped; it never enters the queue, so it
        // cannot end the session.
        auto parsed = parseChannelAction(line);
        if (const QString* error = std::get_if<QString>(&parsed)) {
            say(QStringLiteral("tessel-cli: line %1: %2").arg(inputLine_).arg(*error));
            return;
        }
        queue_.push_back({std::get<ChannelAction>(std::move(parsed)), true, inputLine_});
    }

    // Runs actions until one leaves busy_ set, the session is finishing, the connection is down or
    // the queue is empty. When nothing is left and stdin is closed or was never read, the session
    // finishes with status 0.
    void runNext() {
        while (!busy_ && !finishing_ && client_.isConnected() && !queue_.empty()) {
            current_ = std::move(queue_.front());
            queue_.pop_front();
            execute(current_.action);
        }
        if (!busy_ && !finishing_ && client_.isConnected() && queue_.empty() && !stdinOpen_)
            finish(0);
    }

    // A failure of an action: a line of stdin is reported and the session goes
    // on; an action of the command line ends the session.
    void failAction(const QString& message, int status = 2) {
        busy_ = false;
        syncing_ = false;
        waitTimer_.stop();
        const QString where = current_.fromInput ? QStringLiteral("line %1: ").arg(current_.line) : QString();
        say(QStringLiteral("tessel-cli: %1%2").arg(where, message));
        // A failed stdin line lets the session continue with the next queued action.
        if (current_.fromInput)
            return runNext();
        finish(status);
    }

    // Packets go out in order. The first one that cannot go fails the action, and the rest are not
    // sent. A statistics request needs no channel, so stats works before any join.
    void sendAll(QList<ClientPacket> packets) {
        for (ClientPacket& packet : packets) {
            const bool statistics = std::holds_alternative<StatisticsRequest>(packet);
            if (channel_ == 0 && !statistics)
                return failAction(QStringLiteral("not in a channel: join one first"));
            setChannel(packet, channel_);
            QString why;
            if (!client_.send(packet, &why))
                return failAction(QStringLiteral("cannot send: %1").arg(why));
            // Counted so that a sync can tell which Statistics answer belongs to its own request.
            if (statistics)
                ++statisticsAsked_;
        }
    }

    void execute(const ChannelAction& action) {
        switch (action.kind) {
        case ChannelAction::Kind::Send:
            return sendAll(action.packets);
        case ChannelAction::Kind::AddSlot: {
            // The count comes from the last CharacterState seen for this channel in onPacket; a
            // known count of 5 sends AddSlotRequest for slot 6.
            const auto count = slotCounts_.find(channel_);
            if (channel_ == 0 || count == slotCounts_.end())
                return failAction(
                    QStringLiteral("the team's slot count is not known yet (ask with \u201cteam\u201d)"));
            if (count->second >= MaxSlots)
                return failAction(QStringLiteral("the team already has 12 characters"));
            return sendAll({AddSlotRequest{channel_, count->second + 1}});
        }
        case ChannelAction::Kind::Join: {
            QString why;
            if (!client_.join(action.channelName, action.nickname, action.passwordHash, &why))
                return failAction(QStringLiteral("cannot join: %1").arg(why));
            // Kept only for the message printed when the join succeeds; busy_ holds the queue
            // until onJoinFinished.
            joiningName_ = lowerCaseAnsi(action.channelName);
            joiningNick_ = action.nickname;
            busy_ = true;
            return;
        }
        case ChannelAction::Kind::Leave: {
            if (channel_ == 0)
                return failAction(QStringLiteral("not in a channel"));
            QString why;
            if (!client_.leave(channel_, &why))
                return failAction(QStringLiteral("cannot leave: %1").arg(why));
            say(QStringLiteral("left channel #%1").arg(channel_));
            // The next target is the last key in client_.channels(), or 0 when no channel is left.
            channel_ = client_.channels().empty() ? 0 : client_.channels().rbegin()->first;
            return;
        }
        case ChannelAction::Kind::Sync:
            return startSync();
        case ChannelAction::Kind::Wait:
        case ChannelAction::Kind::Watch:
            // busy_ holds the queue until the timer fires; with no timer (watch without seconds),
            // it stays set.
            busy_ = true;
            if (action.milliseconds >= 0)
                waitTimer_.start(action.milliseconds);
            return; // without end: until the connection ends or the user stops it
        case ChannelAction::Kind::Quit:
            // Pending actions and further input are dropped before the normal finish.
            queue_.clear();
            stdinOpen_ = false;
            if (input_)
                input_->setEnabled(false);
            return finish(0);
        }
    }

    // The server answers a connection's packets in order, so once the answer to
    // a statistics request sent now is in, so is everything sent before it.
    void startSync() {
        QString why;
        if (!client_.send(StatisticsRequest{0}, &why))
            return failAction(QStringLiteral("cannot send: %1").arg(why));
        // The request just sent is number syncTarget_; after two earlier stats, the sync waits for
        // the third Statistics packet.
        syncTarget_ = ++statisticsAsked_;
        syncing_ = true;
        busy_ = true;
        // The server has ten seconds to answer; after that the wait timer fails the sync.
        waitTimer_.start(10000);
    }

    void onPacket(const ServerPacket& packet) {
        // Every packet is printed first, whatever the session then does with it.
        writeOut(stdout, serverPacketJson(packet) + '\n');
        if (std::holds_alternative<Statistics>(packet)) {
            ++statisticsAnswered_;
            // Once the answer count reaches the target, every earlier request has been answered.
            if (syncing_ && statisticsAnswered_ >= syncTarget_) {
                syncing_ = false;
                busy_ = false;
                waitTimer_.stop();
                // During finish, the awaited answer triggers leaving and closing instead of the
                // next action.
                if (finishing_)
                    return leaveAndClose();
                runNext();
            }
        } else if (const auto* state = std::get_if<CharacterState>(&packet)) {
            // Remembers each channel's slot count for an add-slot without a slot number.
            slotCounts_[state->channelId] = state->slotCount;
        }
    }

    // A refused join ends the whole session. The three refusals the command tells apart get their
    // own exit statuses, and any other gets 1.
    void onJoinFinished(ChannelClient::JoinEnd end, std::int32_t channelId) {
        if (end == ChannelClient::JoinEnd::Joined) {
            channel_ = channelId;
            say(QStringLiteral("joined channel #%1 (%2) as %3")
                    .arg(channelId)
                    .arg(ansiToText(joiningName_), ansiToText(joiningNick_)));
            busy_ = false;
            return runNext();
        }
        say(QStringLiteral("tessel-cli: %1").arg(joinEndMessage(end)));
        const int status = end == ChannelClient::JoinEnd::NicknameInUse   ? ExitNicknameInUse
                           : end == ChannelClient::JoinEnd::WrongPassword ? ExitWrongPassword
                           : end == ChannelClient::JoinEnd::ChannelFull   ? ExitChannelFull
                                                                          : 1;
        busy_ = false;
        finish(status);
    }

    // The end of the session: wait for the answers to what was sent, leave
    // every channel and close the connection.
    void finish(int status) {
        if (finishing_)
            return;
        finishing_ = true;
        status_ = status;
        waitTimer_.stop();
        syncing_ = false;
        busy_ = false;
        if (!client_.isConnected())
            return loop_.exit(status_);
        // A last guard: the server gets a few seconds to answer, then we go.
        QTimer::singleShot(5000, this, [this] {
            say(QStringLiteral("tessel-cli: the server did not answer in time; closing"));
            // A guard timeout is a failure: it exits with status 1 if the session had otherwise
            // succeeded.
            loop_.exit(status_ == 0 ? 1 : status_);
        });
        if (status == 0) {
            QString why;
            if (client_.send(StatisticsRequest{0}, &why)) {
                syncTarget_ = ++statisticsAsked_;
                syncing_ = true;
                return;
            }
        }
        leaveAndClose();
    }

    // Leaves each channel in a copy of the client's channel list, then disconnects; the event loop
    // exits in onDisconnected.
    void leaveAndClose() {
        const auto channels = client_.channels();
        for (const auto& [id, name] : channels)
            client_.leave(id);
        client_.disconnectFromServer();
    }

    void onDisconnected(const QString& reason) {
        // An empty reason during finish is the expected close, so the session exits with status_.
        if (finishing_ && reason.isEmpty())
            return loop_.exit(status_);
        say(QStringLiteral("tessel-cli: %1").arg(reason.isEmpty() ? QStringLiteral("disconnected") : reason));
        // Any other disconnect is reported and counts as a failure: the exit status is status_ if
        // the finish already had a failing one, and 1 otherwise.
        loop_.exit(finishing_ && status_ != 0 ? status_ : 1);
    }

    ChannelClient client_;
    QEventLoop loop_;
    QTimer waitTimer_;
    QTimer signalTimer_;
    // Created in run with the session as its Qt parent.
    QSocketNotifier* input_ = nullptr;
    // Bytes read but not yet ended by a newline.
    QByteArray inputBuffer_;
    int inputLine_ = 0;
    std::deque<Queued> queue_;
    Queued current_;
    bool stdinOpen_ = false;
    bool busy_ = false;
    bool finishing_ = false;
    bool syncing_ = false;
    int status_ = 0;
    QString host_;
    quint16 port_ = 0;
    std::int32_t channel_ = 0; // the channel the actions go to: the last one joined
    QByteArray joiningName_;
    QByteArray joiningNick_;
    // Slot count for each channel id, taken from the last CharacterState.
    std::map<std::int32_t, int> slotCounts_;
    // statisticsAsked_ counts the Statistics requests sent and statisticsAnswered_ the Statistics
    // packets received; syncTarget_ is the request number a sync waits for.
    int statisticsAsked_ = 0;
    int statisticsAnswered_ = 0;
    int syncTarget_ = 0;
};

// The proxy of the channel connection from the program's settings.
std::optional<QNetworkProxy> tcpProxy(const ProxyConfig& config, QString* error) {
    switch (config.kind) {
    case ProxyKind::None:
        return QNetworkProxy(QNetworkProxy::NoProxy);
    case ProxyKind::Socks5:
    case ProxyKind::Http:
    case ProxyKind::HttpTunnel: {
        if (config.host.isEmpty()) {
            *error = QStringLiteral("the proxy in the settings has no server");
            return std::nullopt;
        }
        QNetworkProxy proxy(config.kind == ProxyKind::Socks5 ? QNetworkProxy::Socks5Proxy
                                                             : QNetworkProxy::HttpProxy,
                            config.host, static_cast<quint16>(config.port));
        if (config.authenticate) {
            proxy.setUser(config.username);
            proxy.setPassword(config.password);
        }
        return proxy;
    }
    case ProxyKind::Socks4:
    case ProxyKind::Socks4a:
        break;
    }
    *error = QStringLiteral("the channel connection cannot go through a SOCKS4 proxy; "
                            "choose a SOCKS5 or HTTP proxy in the settings, or give --no-proxy");
    return std::nullopt;
}

} // namespace

// Turns one action text into a ChannelAction or an error message, without letting any exception
// out. Each packet is also checked with packetFault, so an action that parses but cannot be
// encoded fails here, before the session starts.
std::variant<ChannelAction, QString> parseChannelAction(const QString& line) {
    try {
        ChannelAction action = parse(line);
        // What the packets themselves cannot carry (a code outside the template
        // alphabet or too long, ...), said before anything is sent.
        for (const ClientPacket& packet : action.packets)
            if (const auto fault = packetFault(packet))
                return *fault;
        return action;
    } catch (const ParseError& error) {
        return error.message;
    }
}

// Parses the options, builds the action queue, finds the host and port (given directly or from a
// server-info document fetched over HTTP), picks the proxy and runs the session. Bad input returns
// through context.badInput.
int channelCommand(CliContext& context) {
    const CliOptions options(context.args,
                             {QStringLiteral("--host"), QStringLiteral("--port"),
                              QStringLiteral("--server-info"), QStringLiteral("--join"),
                              QStringLiteral("--nick"), QStringLiteral("--password"),
                              QStringLiteral("--password-hash"), QStringLiteral("--keepalive")},
                             {QStringLiteral("--stdin"), QStringLiteral("--no-proxy")});
    if (!options.error().isEmpty())
        return context.badInput(options.error());

    std::deque<ChannelSession::Queued> actions;
    // --join and --nick become a first join action. It is built here rather than by parse so that
    // --password-hash can supply a ready-made hash.
    if (!options.value(QStringLiteral("--join")).isEmpty() ||
        !options.value(QStringLiteral("--nick")).isEmpty()) {
        QStringList join{QStringLiteral("join"), options.value(QStringLiteral("--join")),
                         options.value(QStringLiteral("--nick"))};
        if (!options.values(QStringLiteral("--password")).isEmpty())
            join << options.value(QStringLiteral("--password"));
        std::variant<ChannelAction, QString> parsed = QString();
        try {
            ChannelAction action;
            action.kind = ChannelAction::Kind::Join;
            action.channelName = exactText(join[1], ChannelNameSize, "channel name");
            action.nickname = exactText(join[2], NicknameSize, "nickname");
            if (action.channelName.isEmpty() || action.nickname.isEmpty())
                return context.badInput(
                    QStringLiteral("--join and --nick must both be given, and not empty"));
            const QString hash = options.value(QStringLiteral("--password-hash"));
            if (!hash.isEmpty()) {
                action.passwordHash = hash.toLatin1();
                // The name and nickname are fixed one-character texts, so this check is about the
                // given hash.
                if (const auto fault = packetFault(JoinRequest{"x", "x", action.passwordHash}))
                    return context.badInput(QStringLiteral("--password-hash: %1").arg(*fault));
            } else {
                action.passwordHash = channelPasswordHash(
                    join.size() > 3 ? exactText(join[3], 1 << 20, "password") : QByteArray());
            }
            // The join goes first in the queue, ahead of every positional action.
            actions.push_back({std::move(action), false, 0});
        } catch (const ParseError& error) {
            return context.badInput(error.message);
        }
    }
    // Every action of the command line is checked before anything is sent.
    for (const QString& argument : options.positional()) {
        auto parsed = parseChannelAction(argument);
        if (const QString* error = std::get_if<QString>(&parsed)) {
            // "wait 2" given as two arguments is the likely slip.
            const QString hint =
                error->startsWith(QStringLiteral("no action"))
                    ? QStringLiteral(" (each action is one argument: quote it, as in \"wait 2\")")
                    : QString();
            return context.badInput(
                QStringLiteral("\u201c%1\u201d: %2%3").arg(quotedInput(argument.left(60)), *error, hint));
        }
        actions.push_back({std::get<ChannelAction>(std::move(parsed)), false, 0});
    }

    // The proxy of the program's settings, unless told otherwise.
    ProxyConfig proxyConfig;
    // The settings are read only when a proxy may be used; with --no-proxy, proxyConfig keeps its
    // default value.
    if (!options.flag(QStringLiteral("--no-proxy"))) {
        const SettingsFiles files(context.folders.settingsFolder());
        Settings settings;
        readSettings(files.settings(), settings);
        proxyConfig = proxyConfigFor(settings);
    }

    QString host = options.value(QStringLiteral("--host"));
    std::optional<int> port = options.integer(QStringLiteral("--port"), 1, 65535);
    const QString infoAddress = options.value(QStringLiteral("--server-info"));
    if (!infoAddress.isEmpty()) {
        // The two ways of naming the server exclude each other.
        if (!host.isEmpty() || !options.value(QStringLiteral("--port")).isEmpty())
            return context.badInput(QStringLiteral("give either --server-info or --host and --port"));
        const QUrl url(infoAddress);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
            return context.badInput(QStringLiteral("--server-info needs an http or https address"));
        HttpRequest request;
        request.url = url;
        // The document is small: the body is limited to 64 KiB and the whole fetch to 30 seconds.
        request.limits.maxBodySize = 64 * 1024;
        request.limits.connectTimeout = std::chrono::seconds(15);
        request.limits.totalTimeout = std::chrono::seconds(30);
        const HttpResponse response = performHttpRequest(request, proxyConfig);
        if (!response.ok()) {
            context.err << "tessel-cli: cannot read the server information: " << response.error << "\n";
            return 1;
        }
        QString why;
        const std::optional<ServerInfo> info = parseServerInfo(response.body, &why);
        if (!info) {
            context.err << "tessel-cli: " << why << "\n";
            return 1;
        }
        // A document that does not accept this client stops the command here and shows its refusal
        // text.
        if (!info->accepted) {
            context.err << "Connection to Server Denied: " << terminalText(info->refusal) << "\n";
            return 1;
        }
        if (!info->announcement.isEmpty())
            context.err << "Announcement (Message of the Day):\n" << terminalText(info->announcement) << "\n";
        context.err.flush();
        // The host and port from the document take the place of the empty options.
        host = info->host;
        port = info->port;
    }
    if (host.isEmpty() || !port)
        return context.badInput(QStringLiteral("give --host and --port (1 to 65535), or --server-info"));

    QString proxyError;
    // The proxy is resolved before the session starts, so an unusable proxy setting fails without
    // a connection attempt to the channel server.
    const std::optional<QNetworkProxy> proxy = tcpProxy(proxyConfig, &proxyError);
    if (!proxy) {
        context.err << "tessel-cli: " << proxyError << "\n";
        return 1;
    }

    const bool readInput = options.flag(QStringLiteral("--stdin"));
    ChannelSession session(std::move(actions), readInput);
    session.client().setProxy(*proxy);
    // The keep-alive interval, 1 to 3600 seconds, is set on a copy of the client's limits and
    // written back.
    if (const auto keepAlive = options.integer(QStringLiteral("--keepalive"), 1, 3600)) {
        ChannelClient::Limits limits = session.client().limits();
        limits.keepAliveInterval = std::chrono::seconds(*keepAlive);
        session.client().setLimits(limits);
    }
    // The flag is cleared so that it reflects only this session. SIGINT and SIGTERM set the flag
    // while the session runs and are restored to the default afterwards. SIGPIPE is ignored, so
    // writing to a closed pipe or socket gives a write error instead of the default termination.
    interrupted = 0;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    const int status = session.run(host, static_cast<quint16>(*port));
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

} // namespace tessel::cli

/*
 * Keeps the channels of every server process in one Redis database. RedisLink drives an
 * asynchronous hiredis connection from the Qt event loop. RedisChannelStore opens two of them: one
 * for commands and scripts, and one subscribed to this process's own node channel. start
 * authenticates, selects the database, loads the scripts, subscribes and runs a first heartbeat,
 * and the store is ready only after that. Channel operations run preloaded scripts by their SHA-1
 * through EVALSHA, messages on the node channel are decoded into ChannelEvents for the events
 * handler, and every failure passes once through fail.
 */
#include "redis_channel_store.h"

#include "redis_scripts.h"

#include <QCryptographicHash>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QUrl>
#include <hiredis/async.h>
#include <hiredis/hiredis.h>

namespace tessel::channeld {

using namespace tessel::channel;

// ---- One asynchronous connection to Redis on the Qt event loop ---------------
//
// hiredis's own Qt adapter (adapters/qt.h) connects to QSocketNotifier's Qt 5
// signal activated(int), which Qt 6 no longer has; this does the same with
// the Qt 6 signal.
class RedisLink {
public:
    using Reply = std::function<void(redisReply* reply)>; // nullptr: the link ended first

    // `lost` is called from the event loop, and only while `context` lives.
    RedisLink(QObject* context, std::function<void(const QString&)> lost)
        : owner_(context), lost_(std::move(lost)) {}
    // closing_ is set first so that the nullptr replies and the disconnect callback raised while
    // hiredis frees the context reach neither lost_ nor the subscription handler.
    ~RedisLink() {
        closing_ = true;
        if (context_)
            redisAsyncFree(context_); // answers every waiting reply with nullptr
        removeNotifier(read_);
        removeNotifier(write_);
    }
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // True means only that the attempt began. A refused connection is reported later through the
    // connect callback. The ev hooks let hiredis ask for read or write readiness, each with this
    // link as its data.
    bool open(const RedisAddress& address, QString* error) {
        context_ = redisAsyncConnect(address.host.toUtf8().constData(), address.port);
        if (!context_ || context_->err) {
            *error = context_ ? QString::fromUtf8(context_->errstr) : QStringLiteral("out of memory");
            if (context_)
                redisAsyncFree(context_);
            context_ = nullptr;
            return false;
        }
        context_->data = this;
        context_->ev.data = this;
        context_->ev.addRead = [](void* link) { static_cast<RedisLink*>(link)->watch(true); };
        context_->ev.delRead = [](void* link) { removeNotifier(static_cast<RedisLink*>(link)->read_); };
        context_->ev.addWrite = [](void* link) { static_cast<RedisLink*>(link)->watch(false); };
        context_->ev.delWrite = [](void* link) { removeNotifier(static_cast<RedisLink*>(link)->write_); };
        context_->ev.cleanup = [](void* link) {
            auto* self = static_cast<RedisLink*>(link);
            removeNotifier(self->read_);
            removeNotifier(self->write_);
        };
        // On a failed connect hiredis frees the context after this callback. The pointer is
        // cleared so that later commands and the destructor leave it alone, and error_ keeps the
        // reason that start reports.
        redisAsyncSetConnectCallback(context_, [](const redisAsyncContext* context, int status) {
            auto* self = static_cast<RedisLink*>(context->data);
            if (status != REDIS_OK) {
                self->context_ = nullptr; // hiredis frees it
                self->error_ = QString::fromUtf8(context->errstr);
                self->lose(self->error_);
            }
        });
        // Called on every end of the connection, whether hiredis saw an error or the server closed
        // it. The link then refuses further commands by answering them with nullptr.
        redisAsyncSetDisconnectCallback(context_, [](const redisAsyncContext* context, int) {
            auto* self = static_cast<RedisLink*>(context->data);
            self->context_ = nullptr; // hiredis frees it
            self->lose(context->err ? QString::fromUtf8(context->errstr)
                                    : QStringLiteral("closed by the server"));
        });
        return true;
    }

    // The handler lives on the heap because hiredis carries only a void pointer, and answered
    // deletes it after the one reply. Without a context, or when hiredis refuses the command, the
    // callback hears nullptr at once. Argument bytes need only live for the call, since hiredis
    // formats the command into its own buffer.
    void command(const std::vector<QByteArray>& arguments, Reply reply = {}) {
        if (!context_) {
            if (reply)
                reply(nullptr);
            return;
        }
        std::vector<const char*> pointers;
        std::vector<size_t> lengths;
        for (const QByteArray& argument : arguments) {
            pointers.push_back(argument.constData());
            lengths.push_back(static_cast<size_t>(argument.size()));
        }
        auto* handler = new Reply(std::move(reply));
        if (redisAsyncCommandArgv(context_, &RedisLink::answered, handler, static_cast<int>(arguments.size()),
                                  pointers.data(), lengths.data()) != REDIS_OK) {
            if (*handler)
                (*handler)(nullptr);
            delete handler;
        }
    }

    // Why the link could not be opened, once hiredis said so.
    QString error() const { return error_; }

    // Subscribes to one Redis channel; `message` gets each message's payload.
    void subscribe(const QByteArray& channel, std::function<void(redisReply*)> message) {
        // A link holds one subscription handler, and a later call replaces it. hiredis calls
        // published for every reply of the subscribed channel, the confirmation as well as each
        // message.
        subscription_ = std::move(message);
        const char* arguments[] = {"SUBSCRIBE", channel.constData()};
        const size_t lengths[] = {9, static_cast<size_t>(channel.size())};
        redisAsyncCommandArgv(context_, &RedisLink::published, this, 2, arguments, lengths);
    }

private:
    // Counterpart of command: runs the caller's handler with the reply, or with nullptr when the
    // link ended, then frees it.
    static void answered(redisAsyncContext*, void* reply, void* data) {
        auto* handler = static_cast<Reply*>(data);
        if (*handler)
            (*handler)(static_cast<redisReply*>(reply));
        delete handler;
    }
    // Finds the link through context->data rather than the per-call data, and drops replies once
    // the link is closing.
    static void published(redisAsyncContext* context, void* reply, void*) {
        auto* self = static_cast<RedisLink*>(context->data);
        if (self && !self->closing_ && self->subscription_)
            self->subscription_(static_cast<redisReply*>(reply));
    }

    // At most one notifier exists per direction, so a repeated addRead or addWrite does nothing.
    // The slot checks context_ because hiredis may have freed it during an earlier event.
    void watch(bool reading) {
        QSocketNotifier*& notifier = reading ? read_ : write_;
        if (notifier)
            return;
        notifier =
            new QSocketNotifier(context_->c.fd, reading ? QSocketNotifier::Read : QSocketNotifier::Write);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, reading] {
            if (!context_)
                return;
            if (reading)
                redisAsyncHandleRead(context_);
            else
                redisAsyncHandleWrite(context_);
        });
    }
    // A notifier may be removed from inside its own signal: it is switched off
    // at once and deleted later.
    static void removeNotifier(QSocketNotifier*& notifier) {
        // Disconnecting drops the slot as well, so an activation already pending cannot call into
        // hiredis.
        if (!notifier)
            return;
        notifier->setEnabled(false);
        notifier->disconnect();
        notifier->deleteLater();
        notifier = nullptr;
    }
    // lost_ is cleared after the first call, so a link reports its loss at most once. The queued
    // call is tied to owner_, so Qt drops it if owner_ is destroyed before it runs.
    void lose(const QString& why) {
        if (closing_ || !lost_)
            return;
        // Told from the event loop, never from inside hiredis.
        QMetaObject::invokeMethod(
            owner_, [lost = lost_, why] { lost(why); }, Qt::QueuedConnection);
        lost_ = {};
    }

    QObject* owner_;
    redisAsyncContext* context_ = nullptr;
    QSocketNotifier* read_ = nullptr;
    QSocketNotifier* write_ = nullptr;
    std::function<void(const QString&)> lost_;
    std::function<void(redisReply*)> subscription_;
    QString error_;
    bool closing_ = false;
};

namespace {

// An empty result means no error; any reply type other than an error counts as success.
QString replyError(const redisReply* reply) {
    if (!reply)
        return QStringLiteral("no answer (no connection)");
    if (reply->type == REDIS_REPLY_ERROR)
        return QString::fromUtf8(reply->str, static_cast<qsizetype>(reply->len));
    return {};
}

QByteArray number(std::int64_t value) {
    return QByteArray::number(static_cast<qlonglong>(value));
}

// Turns a client slot packet into the script's operation name and its two slot arguments. add and
// remove have one slot, so to is "0". Any other packet gives an empty name, which slotOperation
// drops.
QByteArray operationName(const ClientPacket& operation, QByteArray* from, QByteArray* to) {
    if (const auto* add = std::get_if<AddSlotRequest>(&operation)) {
        *from = number(add->slot);
        *to = "0";
        return "add";
    }
    if (const auto* remove = std::get_if<RemoveSlotRequest>(&operation)) {
        *from = number(remove->slot);
        *to = "0";
        return "remove";
    }
    if (const auto* slots = std::get_if<SlotOperationRequest>(&operation)) {
        *from = number(slots->fromSlot);
        *to = number(slots->toSlot);
        switch (slots->operation) {
        case SlotOperation::Swap:
            return "swap";
        case SlotOperation::Move:
            return "move";
        case SlotOperation::Copy:
            return "copy";
        }
    }
    return {};
}

} // namespace

std::optional<RedisAddress> RedisAddress::parse(const QString& text, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("redis") || url.host().isEmpty() ||
        !url.query().isEmpty() || !url.fragment().isEmpty()) {
        *error = QStringLiteral("\"%1\" is no redis://[:password@]host[:port][/database] address").arg(text);
        return std::nullopt;
    }
    RedisAddress address;
    address.host = url.host();
    address.port = url.port(6379);
    // Port 0 is refused here as well as an out-of-range one.
    if (address.port < 1) {
        *error = QStringLiteral("\"%1\": the port must be from 1 to 65535").arg(text);
        return std::nullopt;
    }
    address.password = url.password(QUrl::FullyDecoded).toUtf8();
    const QString path = url.path();
    if (!path.isEmpty() && path != QStringLiteral("/")) {
        bool ok = false;
        // mid(1) drops the leading slash; "/x" or "/-1" is refused.
        address.database = path.mid(1).toInt(&ok);
        if (!ok || address.database < 0) {
            *error = QStringLiteral("\"%1\": the database must be a number").arg(text);
            return std::nullopt;
        }
    }
    return address;
}

RedisChannelStore::RedisChannelStore(RedisAddress address, int maxChannels, Log log, QObject* parent)
    : QObject(parent), address_(std::move(address)), maxChannels_(maxChannels), log_(std::move(log)) {
    // The node id names this process to the others; a new one each run, so a
    // restarted process is never taken for the one that ran before.
    const quint64 random = QRandomGenerator::system()->generate64();
    // 64 random bits in hexadecimal, left-padded to 16 digits so every node id has the same
    // length. For example, 0xabc becomes "0000000000000abc".
    node_ = QByteArray::number(random, 16).rightJustified(16, '0');
    // The SHA-1 of each script text is computed locally. It is the name EVALSHA uses, and start
    // checks that Redis reports the same name when loading.
    for (int script = 0; script < redis_scripts::ScriptCount; ++script)
        sha_[static_cast<std::size_t>(script)] =
            QCryptographicHash::hash(redis_scripts::text(static_cast<redis_scripts::Script>(script)),
                                     QCryptographicHash::Sha1)
                .toHex();
    heartbeat_.setInterval(HeartbeatIntervalMs);
    connect(&heartbeat_, &QTimer::timeout, this, &RedisChannelStore::heartbeat);
}

// The handlers are cleared and failedOnce_ is set before the links go, so the nullptr replies from
// redisAsyncFree neither call out nor run fail.
RedisChannelStore::~RedisChannelStore() {
    // Closing the links answers every waiting request with nothing; by now
    // nobody may hear of that.
    events_ = {};
    failed_ = {};
    starting_ = {};
    failedOnce_ = true;
    commands_.reset();
    subscriber_.reset();
}

// done is called once: with an empty string when ready, or with a reason through fail. Replies on
// one connection come in order, so AUTH, SELECT and SCRIPT LOAD are answered before the
// heartbeat's EVALSHA.
void RedisChannelStore::start(std::function<void(const QString&)> done) {
    starting_ = std::move(done);
    const auto lost = [this](const QString& why) { fail(QStringLiteral("Redis connection lost: ") + why); };
    commands_ = std::make_unique<RedisLink>(this, lost);
    subscriber_ = std::make_unique<RedisLink>(this, lost);
    QString openError;
    // If the command link cannot start, the subscriber is never opened.
    if (!commands_->open(address_, &openError) || !subscriber_->open(address_, &openError)) {
        fail(QStringLiteral("cannot connect: ") + openError);
        return;
    }
    const auto check = [this](const char* what) {
        return [this, what](redisReply* reply) {
            if (const QString error = replyError(reply); !error.isEmpty())
                fail(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), error));
        };
    };
    // AUTH goes to both links, each being its own Redis connection. SELECT goes only to the
    // command link, since Redis pub/sub channels do not depend on the database.
    for (RedisLink* link : {commands_.get(), subscriber_.get()}) {
        if (!address_.password.isEmpty())
            link->command({"AUTH", address_.password}, check("AUTH"));
    }
    if (address_.database != 0)
        commands_->command({"SELECT", number(address_.database)}, check("SELECT"));
    // Loaded ahead of every EVALSHA on the same connection, so none of them can miss its script.
    for (int script = 0; script < redis_scripts::ScriptCount; ++script) {
        const auto index = static_cast<std::size_t>(script);
        commands_->command(
            {"SCRIPT", "LOAD", redis_scripts::text(static_cast<redis_scripts::Script>(script))},
            [this, index](redisReply* reply) {
                if (const QString error = replyError(reply); !error.isEmpty())
                    fail(QStringLiteral("SCRIPT LOAD: ") + error);
                else if (reply->type != REDIS_REPLY_STRING ||
                         QByteArray(reply->str, static_cast<qsizetype>(reply->len)) != sha_[index])
                    fail(QStringLiteral("SCRIPT LOAD: Redis names the script differently"));
            });
    }
    // Ready once subscribed (the first reply on that connection) and the
    // first heartbeat has answered, whichever comes last.
    auto pending = std::make_shared<int>(2);
    // pending is counted down by the subscribe confirmation and by the first heartbeat, and is
    // shared by both closures. Checking failedOnce_ keeps readiness from following a failure that
    // came first.
    const auto oneReady = [this, pending] {
        if (--*pending == 0 && !failedOnce_) {
            ready_ = true;
            heartbeat_.start();
            log(QStringLiteral("shared channels in Redis at %1:%2 (node %3)")
                    .arg(address_.host)
                    .arg(address_.port)
                    .arg(QString::fromLatin1(node_)));
            if (auto ready = std::exchange(starting_, {}))
                ready({});
        }
    };
    auto subscribed = std::make_shared<bool>(false);
    // Replies on the subscribed channel are arrays of three: kind, channel name and payload.
    subscriber_->subscribe("tessel:node:" + node_, [this, subscribed, oneReady](redisReply* reply) {
        if (!reply)
            return; // the link's end is reported on its own
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3) {
            fail(QStringLiteral("SUBSCRIBE: ") + replyError(reply));
            return;
        }
        const QByteArray kind(reply->element[0]->str, static_cast<qsizetype>(reply->element[0]->len));
        if (kind == "subscribe") {
            // Only the first subscribe confirmation counts toward readiness.
            if (!std::exchange(*subscribed, true))
                oneReady();
            return;
        }
        if (kind != "message" || reply->element[2]->type != REDIS_REPLY_STRING)
            return;
        const QByteArrayView payload(reply->element[2]->str, static_cast<qsizetype>(reply->element[2]->len));
        // An undecodable payload is logged by size only, never by content, and is then dropped.
        const std::optional<ChannelEvent> event = decodeChannelEvent(payload, node_);
        if (!event) {
            log(QStringLiteral("malformed message from Redis dropped (%1 bytes)").arg(payload.size()));
            return;
        }
        if (events_)
            events_(*event);
    });
    // Heartbeat script with no keys, the node id and the time to live. A two-element answer holds
    // the channel and user counts shown to the store's users.
    commands_->command({"EVALSHA", sha_[redis_scripts::Heartbeat], "0", node_, number(HeartbeatTtlMs)},
                       [this, oneReady](redisReply* reply) {
                           if (const QString error = replyError(reply); !error.isEmpty()) {
                               fail(QStringLiteral("heartbeat: ") + error);
                               return;
                           }
                           if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2) {
                               channels_ = static_cast<int>(reply->element[0]->integer);
                               users_ = static_cast<int>(reply->element[1]->integer);
                           }
                           oneReady();
                       });
}

// Runs on heartbeat_ every HeartbeatIntervalMs once ready. Any error ends the store through fail,
// as during start.
void RedisChannelStore::heartbeat() {
    commands_->command({"EVALSHA", sha_[redis_scripts::Heartbeat], "0", node_, number(HeartbeatTtlMs)},
                       [this](redisReply* reply) {
                           if (const QString error = replyError(reply); !error.isEmpty()) {
                               fail(QStringLiteral("heartbeat: ") + error);
                               return;
                           }
                           if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2) {
                               channels_ = static_cast<int>(reply->element[0]->integer);
                               users_ = static_cast<int>(reply->element[1]->integer);
                           }
                       });
}

// Only a Redis error reply is logged. A nullptr reply means the link ended, which the link reports
// itself, and no result is read here.
void RedisChannelStore::run(int script, std::vector<QByteArray> arguments) {
    arguments.insert(arguments.begin(), {"EVALSHA", sha_[static_cast<std::size_t>(script)], "0"});
    commands_->command(arguments, [this, script](redisReply* reply) {
        if (reply && reply->type == REDIS_REPLY_ERROR)
            log(QStringLiteral("script %1 failed: %2").arg(script).arg(replyError(reply)));
    });
}

// Node id, a space and the connection number, for example "0000000000000abc 42".
QByteArray RedisChannelStore::member(ConnectionId connection) const {
    return node_ + ' ' + QByteArray::number(static_cast<qulonglong>(connection));
}

void RedisChannelStore::join(ConnectionId connection, const QByteArray& channelName,
                             const QByteArray& nickname, const QByteArray& passwordHash) {
    // Three attempts in all: a join that finds the channel changed is retried at most twice before
    // being refused.
    lookUpAndJoin(connection, channelName, nickname, passwordHash, 3);
}

// Two steps. Lookup returns the channel id and its password record; the password is checked here,
// and then the Join script is given the record and id it was checked against. Parameters are taken
// by value because the reply closures copy them. Each failure becomes a JoinRefused event.
void RedisChannelStore::lookUpAndJoin(ConnectionId connection, QByteArray name, QByteArray nickname,
                                      QByteArray passwordHash, int attempts) {
    const auto refuse = [this, connection](JoinOutcome outcome) {
        if (events_)
            events_(JoinRefused{connection, outcome});
    };
    commands_->command({"EVALSHA", sha_[redis_scripts::Lookup], "0", name}, [=, this](redisReply* reply) {
        if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) {
            log(QStringLiteral("channel lookup failed: %1").arg(replyError(reply)));
            // Any lookup failure, including a lost link, is refused as ChannelFull.
            return refuse(JoinOutcome::ChannelFull);
        }
        const std::int64_t id = reply->element[0]->integer;
        QByteArray record;
        if (id > 0) {
            // Checked here, where the password hasher runs; the join then
            // goes on only if the channel still has this record.
            const QByteArray stored(reply->element[1]->str, static_cast<qsizetype>(reply->element[1]->len));
            if (!hasher_.matches(stored, passwordHash)) {
                log(QStringLiteral("connection %1 not joined: wrong password for channel %2")
                        .arg(connection)
                        .arg(id));
                return refuse(JoinOutcome::WrongPassword);
            }
            record = stored;
        } else {
            // No channel yet: the record made from this joiner's digest goes to the Join script
            // along with id 0 or less. Failure to hash is refused as ChannelFull.
            record = hasher_.record(passwordHash);
            if (record.isEmpty())
                return refuse(JoinOutcome::ChannelFull);
        }
        commands_->command({"EVALSHA", sha_[redis_scripts::Join], "0", node_,
                            QByteArray::number(static_cast<qulonglong>(connection)), name, nickname,
                            lowerCaseAnsi(nickname), record, number(id), number(maxChannels_)},
                           [=, this](redisReply* answer) {
                               if (answer && answer->type == REDIS_REPLY_INTEGER && answer->integer == 1) {
                                   // The channel came or went meanwhile: once more from the start.
                                   if (attempts > 1)
                                       return lookUpAndJoin(connection, name, nickname, passwordHash,
                                                            attempts - 1);
                                   return refuse(JoinOutcome::ChannelFull);
                               }
                               // An answer that is neither 1 nor any other integer is logged and
                               // refused.
                               if (!answer || answer->type != REDIS_REPLY_INTEGER) {
                                   log(QStringLiteral("join failed: %1").arg(replyError(answer)));
                                   refuse(JoinOutcome::ChannelFull);
                               }
                           });
    });
}

void RedisChannelStore::leave(ConnectionId connection, std::int32_t channelId, int userIndex) {
    run(redis_scripts::Leave, {number(channelId), number(userIndex), member(connection)});
}

void RedisChannelStore::chat(ConnectionId connection, std::int32_t channelId, int userIndex,
                             const QByteArray& text) {
    run(redis_scripts::Chat, {number(channelId), number(userIndex), member(connection), text});
}

void RedisChannelStore::change(ConnectionId connection, std::int32_t channelId, int userIndex,
                               const CharacterChange& change) {
    const CharacterFields& f = change.fields;
    // Arguments are read by position by the Change script, so their order must match it. The three
    // weapon set codes go as three separate arguments.
    run(redis_scripts::Change,
        {number(channelId), number(userIndex), member(connection), number(static_cast<int>(change.aspect)),
         number(change.slot), f.skillCode, f.equipmentCode, f.weaponSetCodes[0], f.weaponSetCodes[1],
         f.weaponSetCodes[2], f.assignee, f.text, f.assignmentKey});
}

void RedisChannelStore::slotOperation(ConnectionId connection, std::int32_t channelId, int userIndex,
                                      const ClientPacket& operation) {
    QByteArray from;
    QByteArray to;
    const QByteArray name = operationName(operation, &from, &to);
    if (name.isEmpty())
        return;
    run(redis_scripts::SlotOperation,
        {number(channelId), number(userIndex), member(connection), name, from, to});
}

// Both kinds of snapshot share one script. Users pass "0" as their slot, while slots pass the slot
// asked for.
void RedisChannelStore::sendUsers(ConnectionId connection, std::int32_t channelId, int userIndex) {
    run(redis_scripts::Snapshot, {number(channelId), number(userIndex), member(connection), "users", "0"});
}

void RedisChannelStore::sendSlots(ConnectionId connection, std::int32_t channelId, int userIndex, int slot) {
    run(redis_scripts::Snapshot,
        {number(channelId), number(userIndex), member(connection), "slots", number(slot)});
}

// done runs exactly once, whichever comes first: right away when the store never became ready or
// has failed, after the Depart reply, or after 2000 ms. Heartbeats stop first.
void RedisChannelStore::depart(std::function<void()> done) {
    heartbeat_.stop();
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    const auto once = [finish] {
        if (auto call = std::exchange(*finish, {}))
            call();
    };
    QTimer::singleShot(2000, this, once);
    if (!ready_ || failedOnce_)
        return once();
    commands_->command({"EVALSHA", sha_[redis_scripts::Depart], "0", node_}, [this, once](redisReply* reply) {
        if (const QString error = replyError(reply); !error.isEmpty())
            log(QStringLiteral("members not let go: ") + error);
        once();
    });
}

void RedisChannelStore::echo(ConnectionId connection, std::int32_t channelId) {
    // A plain PUBLISH on the command connection runs after the scripts sent
    // before it, so its message arrives after theirs.
    commands_->command(
        {"PUBLISH", "tessel:node:" + node_,
         joinFields({"E", QByteArray::number(static_cast<qulonglong>(connection)), number(channelId)})});
}

// Only the first failure acts. During start it goes to the start handler, and a link's connect
// error is preferred to the reason given. After start it goes to failed_ if that handler is set.
void RedisChannelStore::fail(const QString& error) {
    if (std::exchange(failedOnce_, true))
        return;
    heartbeat_.stop();
    if (auto done = std::exchange(starting_, {})) {
        // No connection at all says more than the first command that went unanswered.
        for (const RedisLink* link : {commands_.get(), subscriber_.get()})
            if (link && !link->error().isEmpty())
                return done(QStringLiteral("Redis at %1:%2: cannot connect: %3")
                                .arg(address_.host)
                                .arg(address_.port)
                                .arg(link->error()));
        done(QStringLiteral("Redis at %1:%2: %3").arg(address_.host).arg(address_.port).arg(error));
        return;
    }
    if (failed_)
        failed_(error);
}

// Without a log function, lines are dropped.
void RedisChannelStore::log(const QString& line) const {
    if (log_)
        log_(line);
}

} // namespace tessel::channeld

#pragma once

// Channels kept in Redis for several tessel-channeld processes (on one machine
// or many) that serve them as one service. Two connections to Redis per
// process, both on the Qt event loop through hiredis's asynchronous API: one
// for commands (the scripts of redis_scripts.h, always by EVALSHA after
// SCRIPT LOAD at connect), one subscribed to this process's own Redis channel
// "tessel:node:<node id>", on which every event for its members arrives in the
// order Redis ran the scripts.
//
// A process proves it runs by a key with a time limit that it refreshes
// (heartbeat); the heartbeat of any process lets the members of a process
// whose key ran out leave their channels.

#include "password_hasher.h"
#include "redis_scripts.h"
#include "shared_channel_store.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

namespace tessel::channeld {

struct RedisAddress {
    QString host = QStringLiteral("127.0.0.1");
    int port = 6379;
    QByteArray password;
    int database = 0;
    // redis://[:password@]host[:port][/database]; nothing with the reason in error otherwise.
    static std::optional<RedisAddress> parse(const QString& url, QString* error);
};

class RedisLink;

class RedisChannelStore : public QObject, public SharedChannelStore {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& line)>;

    static constexpr int HeartbeatIntervalMs = 2000;
    static constexpr int HeartbeatTtlMs = 10000;

    RedisChannelStore(RedisAddress address, int maxChannels, Log log, QObject* parent = nullptr);
    ~RedisChannelStore() override;

    // Connects, loads the scripts and subscribes; `done` gets an empty text
    // when the store is ready, else the reason it is not.
    void start(std::function<void(const QString& error)> done);
    // Called once when the store fails after it was ready (Redis went away):
    // the process cannot serve its members any more.
    void setFailureHandler(std::function<void(const QString& error)> handler) {
        failed_ = std::move(handler);
    }

    QByteArray nodeId() const { return node_; }

    // The process stops: its members leave their channels (the others hear
    // of it at once), then `done` is called, also when Redis does not answer
    // within two seconds.
    void depart(std::function<void()> done);

    void setEventHandler(EventHandler handler) override { events_ = std::move(handler); }
    void join(ConnectionId connection, const QByteArray& channelName, const QByteArray& nickname,
              const QByteArray& passwordHash) override;
    void leave(ConnectionId connection, std::int32_t channelId, int userIndex) override;
    void chat(ConnectionId connection, std::int32_t channelId, int userIndex,
              const QByteArray& text) override;
    void change(ConnectionId connection, std::int32_t channelId, int userIndex,
                const channel::CharacterChange& change) override;
    void slotOperation(ConnectionId connection, std::int32_t channelId, int userIndex,
                       const channel::ClientPacket& operation) override;
    void sendUsers(ConnectionId connection, std::int32_t channelId, int userIndex) override;
    void sendSlots(ConnectionId connection, std::int32_t channelId, int userIndex, int slot) override;
    void echo(ConnectionId connection, std::int32_t channelId) override;
    int channelCount() const override { return channels_; }
    int userCount() const override { return users_; }

private:
    void lookUpAndJoin(ConnectionId connection, QByteArray name, QByteArray nickname, QByteArray passwordHash,
                       int attempts);
    void heartbeat();
    void run(int script, std::vector<QByteArray> arguments);
    QByteArray member(ConnectionId connection) const;
    void fail(const QString& error);
    void log(const QString& line) const;

    RedisAddress address_;
    int maxChannels_;
    Log log_;
    QByteArray node_;
    PasswordHasher hasher_;
    std::unique_ptr<RedisLink> commands_;
    std::unique_ptr<RedisLink> subscriber_;
    std::array<QByteArray, redis_scripts::ScriptCount> sha_;
    EventHandler events_;
    std::function<void(const QString&)> starting_;
    std::function<void(const QString&)> failed_;
    bool ready_ = false;
    bool failedOnce_ = false;
    QTimer heartbeat_;
    int channels_ = 0;
    int users_ = 0;
};

} // namespace tessel::channeld

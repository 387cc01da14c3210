#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kits/rooms/RedisConnection.h"
#include "kits/rooms/RoomDirectory.h"

namespace rooms {

// The room directory of a cluster, kept in one Redis that every room server shares:
// presence and matchmaking state there, the match traffic on the server that holds the room.
//
//   gm:node:<name>    hash {public, players}; expires unless its server's heartbeat renews it
//   gm:nodes          set of server names (a dead one is dropped when met)
//   gm:room:<name>    hash {node, public, max, players, open, visible, pending, ticket, created,
//                     l:<listed key> = value}; expires with its server's heartbeat
//   gm:seats:<name>   seats held for clients on their way, by ticket, scored by expiry
//   gm:mm:<posting>   joinable rooms filed by size and listed property, scored by creation
//
// Decisions that two servers could race on (the last seat, a name, the least loaded server)
// are Lua scripts, which Redis runs one at a time. Rooms of a server that stops answering
// drop out within the expiry: scripts skip and forget entries whose room key is gone.
//
// One connection, on a worker thread of its own, so the server's thread never waits on
// Redis; while Redis cannot be reached, requests come back Unavailable and the server decides
// alone, and everything this server holds is published again once Redis is back.
class RedisDirectory : public RoomDirectory {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        std::uint16_t port = 6379;
        double heartbeatSeconds = 1.0;
        double expirySeconds = 3.0;     // a server's entries outlive its last heartbeat this long
        double seatHoldSeconds = 5.0;   // a seat or a name held for a client on its way
        double timeoutSeconds = 1.0;    // for each exchange with Redis
    };

    explicit RedisDirectory(Settings settings);
    ~RedisDirectory() override;

    bool Start(const std::string& nodeName, const Endpoint& publicAddress,
               std::function<void(const std::string&)> log) override;
    void Stop(bool tidy) override;

    void Publish(const RoomEntry& room) override;
    void Withdraw(const std::string& room) override;
    void SetLoad(int players) override;

    void FindRandom(const PropertyTable& expected, std::uint8_t maxPlayers, Reply reply) override;
    void FindRoom(const std::string& name, Reply reply) override;
    void TakeSeat(const std::string& room, const std::string& ticket, Reply reply) override;
    void ClaimName(const std::string& name, const std::string& ticket, Reply reply) override;

    void Poll() override;
    bool busy() const override { return outstanding_.load() > 0; }

private:
    using Job = std::function<void()>;
    struct Published {
        RoomEntry entry;
        double created = 0;
        std::vector<std::string> postings;  // where it is filed for matchmaking
        std::vector<std::string> listedFields;
    };

    void Run();
    void Post(Job job);
    void Request(Reply reply, std::function<Answer()> ask);
    bool EnsureConnected();
    bool LoadScripts();
    RedisConnection::Reply Script(int which, const std::vector<std::string>& keys, const std::vector<std::string>& args);
    void Heartbeat();
    void Write(const std::string& name, Published& room);
    void Remove(const std::string& name);
    std::string NewTicket();
    static double WallClock();
    void Log(const std::string& line) const;

    Settings settings_;
    std::string node_;
    std::string public_;
    std::function<void(const std::string&)> log_;

    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::function<void()>> answers_;
    bool stop_ = false;
    bool tidy_ = true;
    std::atomic<int> outstanding_{0};

    // The worker's own: the connection, the scripts and this server's rooms.
    RedisConnection redis_;
    std::vector<std::string> scriptShas_;
    std::map<std::string, Published> rooms_;
    std::atomic<int> load_{0};
    bool wasConnected_ = false;
    std::chrono::steady_clock::time_point nextHeartbeat_{};
    std::chrono::steady_clock::time_point nextReconnect_{};
    std::mt19937_64 random_;
};

}  // namespace rooms

#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "kits/rooms/Endpoint.h"
#include "kits/rooms/Value.h"

namespace rooms {

// The rooms of a cluster of room servers, shared by all of them: where each room lives, who
// may still take a seat in it, and which server should hold a new one. A server without a
// directory runs alone. The server calls it from its one thread; answers to requests come
// back from Poll() on that thread, in the order they were asked.
class RoomDirectory {
public:
    // A room as the cluster knows it.
    struct RoomEntry {
        std::string name;
        std::uint8_t maxPlayers = 0;
        std::uint8_t players = 0;
        bool isOpen = true;
        bool isVisible = true;
        PropertyTable listed;  // the properties listed for matchmaking
    };

    // Where a request for a seat or a new room leads.
    struct Answer {
        enum class Kind {
            Here,         // on this server: go ahead (a seat is counted for the client)
            Elsewhere,    // on `node`, with a seat (or the name) held for `ticket` a few seconds
            NotFound,     // no room matches, or no room has that name
            Full,
            Closed,
            Taken,        // the name is in use in the cluster
            Unavailable,  // the directory cannot be reached: decide alone
        };
        Kind kind = Kind::Unavailable;
        std::string room;
        Endpoint node;
        std::string ticket;
    };
    using Reply = std::function<void(const Answer&)>;

    virtual ~RoomDirectory() = default;

    // Registers this server (its name and the address clients reach it at). False, with a
    // log line, when the directory cannot be reached.
    virtual bool Start(const std::string& nodeName, const Endpoint& publicAddress,
                       std::function<void(const std::string&)> log) = 0;
    // Leaves the cluster: with `tidy` its rooms are withdrawn at once; without, they are left
    // to expire as a crashed server's would.
    virtual void Stop(bool tidy) = 0;

    // This server's rooms as they change (fire and forget). A room that is not joinable is
    // kept out of matchmaking but stays known by name.
    virtual void Publish(const RoomEntry& room) = 0;
    virtual void Withdraw(const std::string& room) = 0;
    virtual void SetLoad(int players) = 0;

    // The oldest open room of the cluster that matches, with a seat for the client.
    virtual void FindRandom(const PropertyTable& expected, std::uint8_t maxPlayers, Reply reply) = 0;
    // A seat in the named room, wherever it is.
    virtual void FindRoom(const std::string& name, Reply reply) = 0;
    // A seat in one of this server's rooms, for a client that holds `ticket` (may be empty).
    virtual void TakeSeat(const std::string& room, const std::string& ticket, Reply reply) = 0;
    // Claims a name for a new room on the least loaded server (Here or Elsewhere), or Taken.
    // With the ticket of an earlier claim for this server, confirms it.
    virtual void ClaimName(const std::string& name, const std::string& ticket, Reply reply) = 0;

    // Delivers the answers that have arrived.
    virtual void Poll() = 0;
    // Whether answers are outstanding (the server then waits less for network events).
    virtual bool busy() const = 0;
};

}  // namespace rooms

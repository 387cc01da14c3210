#pragma once
#include <enet/enet.h>

#include <string>
#include <utility>
#include <vector>

#include "kits/rooms/Endpoint.h"
#include "kits/rooms/Messages.h"

namespace rooms {

// The second connection a client opens when its server sends it to another server of the
// cluster (a Redirect): it says hello there and asks again, with the ticket that holds its
// seat or its room's name. The client switches over to it once the room is entered, and
// otherwise stays where it was, as if the request had simply failed.
class ServerHop {
public:
    struct Outcome {
        enum class Kind { Pending, Joined, Failed, Redirected };
        Kind kind = Kind::Pending;
        std::vector<Message> messages;  // Joined: the join snapshot and what arrived with it
        std::string why;                // Failed, and the server's error code (0: none given)
        std::int16_t code = 0;
        msg::Redirect redirect;         // Redirected: sent on once more
    };

    ServerHop() = default;
    ~ServerHop() { Close(); }
    ServerHop(const ServerHop&) = delete;
    ServerHop& operator=(const ServerHop&) = delete;

    // Starts connecting to `to` (from `localAddress`, empty: any); `request` goes out once
    // the server there has welcomed us. False when no connection can be opened.
    bool Open(const Endpoint& to, const std::string& localAddress, const std::string& nickName, Message request,
              double now, double patienceSeconds);
    // What happened since the last call; `now` on the client's local clock.
    Outcome Service(double now);
    // The connection, for the client to keep after Joined; the hop is empty afterwards.
    std::pair<ENetHost*, ENetPeer*> Release();
    void Close();

    const Endpoint& to() const { return to_; }
    // The server's clock in its welcome and the local time it arrived, to seed the clock.
    double welcomeServerTime() const { return welcomeServerTime_; }
    double welcomeLocalTime() const { return welcomeLocalTime_; }

private:
    void Send(const Message& message);
    static Outcome Failure(std::string why, std::int16_t code = 0);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    Endpoint to_;
    std::string nickName_;
    Message request_;
    double deadline_ = 0;
    double welcomeServerTime_ = 0;
    double welcomeLocalTime_ = 0;
};

}  // namespace rooms

#pragma once
#include <cstdint>
#include <unordered_map>

namespace rooms {

// What the server refuses for a while after a connection was thrown out for abuse: new
// connections from its address, and every packet from its exact endpoint (the flood it was
// sending keeps coming for a while). Others from the same address (players behind one
// carrier's NAT) keep playing.
class AddressBans {
public:
    // `address` and `port` as ENet keeps them.
    void Refuse(std::uint32_t address, std::uint16_t port, double until);
    bool RefusesConnectionsFrom(std::uint32_t address, double now) const;
    bool DropsPacketsFrom(std::uint32_t address, std::uint16_t port, double now) const;
    // Forgets what has run out.
    void Expire(double now);
    bool empty() const { return addresses_.empty(); }

private:
    static std::uint64_t EndpointKey(std::uint32_t address, std::uint16_t port) {
        return (static_cast<std::uint64_t>(address) << 16) | port;
    }

    std::unordered_map<std::uint32_t, double> addresses_;
    std::unordered_map<std::uint64_t, double> endpoints_;
};

}  // namespace rooms

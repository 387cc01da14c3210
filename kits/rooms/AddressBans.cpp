/*
 * Keeps two tables of end times, one by address and one by address with port, and answers whether
 * a moment still lies before the stored end. Refuse writes both tables and each query reads one.
 */
#include "kits/rooms/AddressBans.h"

#include <algorithm>

namespace rooms {

namespace {
template <class Map, class Key>
bool Before(const Map& map, const Key& key, double now) {
    auto it = map.find(key);
    return it != map.end() && now < it->second;
}
}  // namespace

void AddressBans::Refuse(std::uint32_t address, std::uint16_t port, double until) {
    // A missing entry starts at 0, and max keeps the later end, so a shorter refusal cannot cut a
    // longer one.
    double& a = addresses_[address];
    a = std::max(a, until);
    double& e = endpoints_[EndpointKey(address, port)];
    e = std::max(e, until);
}

bool AddressBans::RefusesConnectionsFrom(std::uint32_t address, double now) const {
    return Before(addresses_, address, now);
}

bool AddressBans::DropsPacketsFrom(std::uint32_t address, std::uint16_t port, double now) const {
    return Before(endpoints_, EndpointKey(address, port), now);
}

void AddressBans::Expire(double now) {
    std::erase_if(addresses_, [now](const auto& entry) { return entry.second <= now; });
    std::erase_if(endpoints_, [now](const auto& entry) { return entry.second <= now; });
}

}  // namespace rooms

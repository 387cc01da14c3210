#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rooms {

// A "HOST:PORT" pair as settings and command lines give it.
struct Endpoint {
    static constexpr std::uint16_t kDefaultPort = 5055;

    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;

    // "HOST:PORT", "HOST" (default port) or ":PORT" (default host). Empty on a bad port.
    static std::optional<Endpoint> Parse(std::string_view text);
    std::string ToString() const { return host + ":" + std::to_string(port); }
};

}  // namespace rooms

/*
 * Splits text at its last colon into host and port, leaving the defaults of Endpoint for whichever
 * part is absent.
 */
#include "kits/rooms/Endpoint.h"

#include <charconv>

namespace rooms {

std::optional<Endpoint> Endpoint::Parse(std::string_view text) {
    Endpoint e;
    auto colon = text.rfind(':');
    std::string_view host = colon == std::string_view::npos ? text : text.substr(0, colon);
    if (!host.empty()) e.host = std::string(host);
    if (colon == std::string_view::npos) return e;

    std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, err] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The whole port text must be digits: "80x" stops early and "host:" has none. The range check
    // comes before the narrowing cast.
    if (err != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    e.port = static_cast<std::uint16_t>(port);
    return e;
}

}  // namespace rooms

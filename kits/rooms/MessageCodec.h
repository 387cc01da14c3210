#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kits/rooms/Messages.h"

namespace rooms {

struct DecodeResult {
    std::optional<Message> message;
    std::string error;  // why the bytes were refused; empty on success
};

// Turns messages into packets and back. Each packet is one message: the protocol version,
// the type byte, then the fields. Decoding refuses anything that is not exactly one
// well-formed message within the limits: wrong version, unknown type, a length past the
// end, too many entries, a non-finite number, an unknown enum value, or trailing bytes.
class MessageCodec {
public:
    static std::vector<std::uint8_t> Encode(const Message& message);
    static void EncodeInto(const Message& message, std::vector<std::uint8_t>& out);
    static DecodeResult Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace rooms

// Feeds arbitrary bytes to the message decoder. Besides finding crashes, leaks and undefined
// behaviour, it checks that whatever decodes re-encodes to bytes that decode again to the
// same encoding (no message changes meaning on a second trip through a peer).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kits/rooms/MessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rooms::MessageCodec;
    auto first = MessageCodec::Decode(std::span<const std::uint8_t>(data, size));
    if (!first.message) return 0;
    auto bytes = MessageCodec::Encode(*first.message);
    auto second = MessageCodec::Decode(bytes);
    if (!second.message) std::abort();
    if (MessageCodec::Encode(*second.message) != bytes) std::abort();
    return 0;
}

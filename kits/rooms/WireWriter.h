#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "kits/rooms/Value.h"

namespace rooms {

// Appends little-endian fields to a byte buffer. Lengths are written as the reader expects
// them; keeping within the limits is the caller's duty (the reader enforces them).
class WireWriter {
public:
    explicit WireWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v);
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v);
    void F32(float v);
    void F64(double v);
    void Name(std::string_view s);    // u8 length
    void String(std::string_view s);  // u16 length
    void Scalar(const Value& v);
    void Properties(const PropertyTable& t);
    void Values(const std::vector<Value>& values);

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace rooms

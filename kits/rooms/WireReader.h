#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kits/rooms/Value.h"

namespace rooms {

// Reads the fields WireWriter writes, trusting nothing: every length is checked against the
// bytes left and against the protocol limits before anything is allocated. The first fault
// makes the reader fail; later reads return defaults and the caller checks ok() once.
class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    bool Bool();
    std::uint16_t U16();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32();
    float F32();     // finite values only
    double F64();    // finite values only
    std::string Name();    // short identifier: no control characters
    std::string String();
    Value Scalar();
    PropertyTable Properties(std::size_t maxCount);
    std::vector<Value> Values();
    std::vector<std::string> Names(std::size_t maxCount);
    // Reads a count byte and fails when it exceeds `max`.
    std::size_t Count(std::size_t max);

    void Fail(const char* why);
    bool ok() const { return error_ == nullptr; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    const char* error() const { return error_ ? error_ : ""; }

private:
    bool Need(std::size_t n);
    std::uint32_t U32();

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    const char* error_ = nullptr;
};

}  // namespace rooms

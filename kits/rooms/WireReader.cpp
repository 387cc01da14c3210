/*
 * Decodes little-endian fields from a byte span into scalars, strings, property tables and lists.
 * Fixed-size reads and string bodies pass through Need, which checks the bytes left before pos_
 * moves. A fault is kept in error_, and from then on Need refuses, so larger readers can chain
 * smaller ones without testing each step. Property tables and lists are emptied on failure, so no
 * partly read collection gets out.
 */
#include "kits/rooms/WireReader.h"

#include <cmath>
#include <cstring>

#include "kits/rooms/Limits.h"

namespace rooms {

// Keeps the first reason, since later ones may only follow from it. The pointer is stored, not the
// text, so pass a string literal.
void WireReader::Fail(const char* why) {
    if (!error_) error_ = why;
}

bool WireReader::Need(std::size_t n) {
    if (!ok()) return false;
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could overflow
    // for a huge n.
    if (bytes_.size() - pos_ < n) {
        Fail("truncated");
        return false;
    }
    return true;
}

std::uint8_t WireReader::U8() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

bool WireReader::Bool() {
    std::uint8_t b = U8();
    if (b > 1) Fail("bad bool");
    return b == 1;
}

std::uint16_t WireReader::U16() {
    if (!Need(2)) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t WireReader::U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    // The first byte is the lowest: 01 02 00 00 gives 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::int32_t WireReader::I32() { return static_cast<std::int32_t>(U32()); }

float WireReader::F32() {
    std::uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    if (!std::isfinite(f)) {
        Fail("non-finite float");
        return 0;
    }
    return f;
}

double WireReader::F64() {
    if (!Need(8)) return 0;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 8;
    double d;
    std::memcpy(&d, &u, sizeof d);
    if (!std::isfinite(d)) {
        Fail("non-finite double");
        return 0;
    }
    return d;
}

std::string WireReader::Name() {
    std::size_t n = U8();
    // Failing here makes Need return false, so an overlong name is never copied.
    if (n > Limits::kMaxNameBytes) Fail("name too long");
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // count as control characters.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            Fail("control character in name");
            return {};
        }
    }
    return s;
}

std::string WireReader::String() {
    std::size_t n = U16();
    if (n > Limits::kMaxStringBytes) Fail("string too long");
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
}

Value WireReader::Scalar() {
    std::uint8_t tag = U8();
    if (!ok()) return {};
    // A tag outside the enum matches no case and reaches the Fail below.
    switch (static_cast<ValueKind>(tag)) {
        case ValueKind::Null: return {};
        case ValueKind::Bool: return Value(Bool());
        case ValueKind::Int32: return Value(I32());
        case ValueKind::Float: return Value(F32());
        case ValueKind::String: return Value(String());
        case ValueKind::Vector3: {
            Vec3 v;
            v.x = F32(); v.y = F32(); v.z = F32();
            return Value(v);
        }
        case ValueKind::Quaternion: {
            Quat q;
            q.x = F32(); q.y = F32(); q.z = F32(); q.w = F32();
            return Value(q);
        }
        case ValueKind::Player: return Value(PlayerRef{I32()});
    }
    Fail("unknown value kind");
    return {};
}

std::size_t WireReader::Count(std::size_t max) {
    std::size_t n = U8();
    if (n > max) Fail("too many entries");
    // Zero after a fault keeps the callers' reserve and loops from doing anything.
    return ok() ? n : 0;
}

PropertyTable WireReader::Properties(std::size_t maxCount) {
    PropertyTable table;
    std::size_t n = Count(maxCount);
    for (std::size_t i = 0; i < n && ok(); ++i) {
        std::string key = Name();
        if (key.empty()) Fail("empty property key");
        Value v = Scalar();
        if (!ok()) break;
        // emplace refuses a key already present; the failure ends the loop and the table is
        // cleared.
        if (!table.emplace(std::move(key), std::move(v)).second) Fail("duplicate property key");
    }
    if (!ok()) table.clear();
    return table;
}

std::vector<Value> WireReader::Values() {
    std::vector<Value> values;
    std::size_t n = Count(Limits::kMaxArgs);
    values.reserve(n);
    for (std::size_t i = 0; i < n && ok(); ++i) values.push_back(Scalar());
    if (!ok()) values.clear();
    return values;
}

std::vector<std::string> WireReader::Names(std::size_t maxCount) {
    std::vector<std::string> names;
    std::size_t n = Count(maxCount);
    names.reserve(n);
    for (std::size_t i = 0; i < n && ok(); ++i) names.push_back(Name());
    if (!ok()) names.clear();
    return names;
}

}  // namespace rooms

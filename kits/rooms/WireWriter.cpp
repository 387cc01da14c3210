/*
 * Encodes scalars, strings and property tables as little-endian bytes appended to a caller's
 * buffer. Larger fields are built from smaller ones: a table is a count byte, then a name and a
 * tagged scalar for each entry. The layout must stay in step with WireReader, which reads the same
 * fields in the same order.
 */
#include "kits/rooms/WireWriter.h"

#include <cstring>

namespace rooms {

void WireWriter::U16(std::uint16_t v) {
    // Low byte first: 513 becomes 01 02.
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void WireWriter::F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    I32(static_cast<std::int32_t>(u));
}

void WireWriter::F64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void WireWriter::Name(std::string_view s) {
    // The cast keeps eight bits while every byte is appended, so s must not exceed 255 bytes.
    U8(static_cast<std::uint8_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

void WireWriter::String(std::string_view s) {
    U16(static_cast<std::uint16_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

void WireWriter::Scalar(const Value& v) {
    // The tag goes first, and since it names the kind held, each get below returns a non-null
    // pointer.
    U8(static_cast<std::uint8_t>(v.kind()));
    switch (v.kind()) {
        case ValueKind::Null: break;
        case ValueKind::Bool: Bool(*v.get<bool>()); break;
        case ValueKind::Int32: I32(*v.get<std::int32_t>()); break;
        case ValueKind::Float: F32(*v.get<float>()); break;
        case ValueKind::String: String(*v.get<std::string>()); break;
        case ValueKind::Vector3: {
            const Vec3& p = *v.get<Vec3>();
            F32(p.x); F32(p.y); F32(p.z);
            break;
        }
        case ValueKind::Quaternion: {
            const Quat& q = *v.get<Quat>();
            F32(q.x); F32(q.y); F32(q.z); F32(q.w);
            break;
        }
        case ValueKind::Player: I32(v.get<PlayerRef>()->actorNumber); break;
    }
}

void WireWriter::Properties(const PropertyTable& t) {
    U8(static_cast<std::uint8_t>(t.size()));
    // The map iterates in key order, so the order of insertion does not affect the bytes.
    for (const auto& [key, value] : t) {
        Name(key);
        Scalar(value);
    }
}

void WireWriter::Values(const std::vector<Value>& values) {
    U8(static_cast<std::uint8_t>(values.size()));
    for (const Value& v : values) Scalar(v);
}

}  // namespace rooms

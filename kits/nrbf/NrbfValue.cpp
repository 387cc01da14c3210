/*
 * Packs every primitive into one tagged 64-bit field and unpacks it again on request. The
 * primitive factories all end in fromBits, which stores the type next to the zero-extended bits,
 * while a reference keeps its object id in a field of its own. The typed reads check the kind and
 * the type first, then undo the conversion, so a mismatch gives an empty optional, not a converted
 * number.
 */
#include "kits/nrbf/NrbfValue.h"

#include <bit>
#include <utility>

namespace nrbf {

// The type stays Null and the bits stay zero, so the defaulted equality finds two references equal
// exactly when their ids match.
NrbfValue NrbfValue::reference(std::int32_t objectId) {
  NrbfValue v;
  v.kind_ = Kind::Reference;
  v.ref_ = objectId;
  return v;
}

NrbfValue NrbfValue::fromBits(PrimitiveType type, std::uint64_t bits) {
  NrbfValue v;
  v.kind_ = Kind::Primitive;
  v.type_ = type;
  v.bits_ = bits;
  return v;
}

NrbfValue NrbfValue::boolean(bool b) { return fromBits(PrimitiveType::Boolean, b ? 1 : 0); }
NrbfValue NrbfValue::byte(std::uint8_t b) { return fromBits(PrimitiveType::Byte, b); }
// The cast to the unsigned type of the same width stops sign extension: -1 is stored as 0xFF, not
// as 64 set bits. The other signed factories narrower than 64 bits do the same.
NrbfValue NrbfValue::sbyte(std::int8_t b) {
  return fromBits(PrimitiveType::SByte, static_cast<std::uint8_t>(b));
}
NrbfValue NrbfValue::int16(std::int16_t i) {
  return fromBits(PrimitiveType::Int16, static_cast<std::uint16_t>(i));
}
NrbfValue NrbfValue::uint16(std::uint16_t i) { return fromBits(PrimitiveType::UInt16, i); }
NrbfValue NrbfValue::int32(std::int32_t i) {
  return fromBits(PrimitiveType::Int32, static_cast<std::uint32_t>(i));
}
NrbfValue NrbfValue::uint32(std::uint32_t i) { return fromBits(PrimitiveType::UInt32, i); }
NrbfValue NrbfValue::int64(std::int64_t i) {
  return fromBits(PrimitiveType::Int64, static_cast<std::uint64_t>(i));
}
NrbfValue NrbfValue::uint64(std::uint64_t i) { return fromBits(PrimitiveType::UInt64, i); }
// The bit pattern is kept, not the number: 1.0f is stored as 0x3F800000. Equality therefore tells
// 0.0 from -0.0 and finds a NaN equal to one with the same bits.
NrbfValue NrbfValue::single(float f) {
  return fromBits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(f));
}
NrbfValue NrbfValue::doubleValue(double d) {
  return fromBits(PrimitiveType::Double, std::bit_cast<std::uint64_t>(d));
}
NrbfValue NrbfValue::character(char16_t c) { return fromBits(PrimitiveType::Char, c); }
NrbfValue NrbfValue::timeSpan(std::int64_t ticks) {
  return fromBits(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
NrbfValue NrbfValue::dateTime(std::int64_t raw) {
  return fromBits(PrimitiveType::DateTime, static_cast<std::uint64_t>(raw));
}

std::optional<bool> NrbfValue::asBoolean() const {
  if (kind_ != Kind::Primitive || type_ != PrimitiveType::Boolean) return std::nullopt;
  return bits_ != 0;
}

// Stored bits 0xFFFFFFFF come back as -1. An Int16 or Int64 value gives an empty result even if
// its number would fit.
std::optional<std::int32_t> NrbfValue::asInt32() const {
  if (kind_ != Kind::Primitive || type_ != PrimitiveType::Int32) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
}

std::optional<std::int64_t> NrbfValue::asInt64() const {
  if (kind_ != Kind::Primitive || type_ != PrimitiveType::Int64) return std::nullopt;
  return static_cast<std::int64_t>(bits_);
}

std::optional<float> NrbfValue::asSingle() const {
  if (kind_ != Kind::Primitive || type_ != PrimitiveType::Single) return std::nullopt;
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}

std::optional<double> NrbfValue::asDouble() const {
  if (kind_ != Kind::Primitive || type_ != PrimitiveType::Double) return std::nullopt;
  return std::bit_cast<double>(bits_);
}

}  // namespace nrbf

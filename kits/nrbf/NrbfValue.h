#pragma once
// One member value or array element: nothing (null), a primitive, or a reference to an
// object of the graph (strings are objects too, so that a shared string stays shared).
// Small and trivially copyable; a Decimal's text lives in its graph (NrbfGraph::decimal).

#include <cstdint>
#include <optional>

#include "kits/nrbf/NrbfTypes.h"

namespace nrbf {

class NrbfValue {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, Reference };

  NrbfValue() = default;

  static NrbfValue null() { return {}; }
  static NrbfValue reference(std::int32_t objectId);
  static NrbfValue boolean(bool v);
  static NrbfValue byte(std::uint8_t v);
  static NrbfValue sbyte(std::int8_t v);
  static NrbfValue int16(std::int16_t v);
  static NrbfValue uint16(std::uint16_t v);
  static NrbfValue int32(std::int32_t v);
  static NrbfValue uint32(std::uint32_t v);
  static NrbfValue int64(std::int64_t v);
  static NrbfValue uint64(std::uint64_t v);
  static NrbfValue single(float v);
  static NrbfValue doubleValue(double v);
  // A UTF-16 code unit, as .NET's char.
  static NrbfValue character(char16_t v);
  // Ticks (100 ns) for TimeSpan; the raw 64-bit field (ticks and kind bits) for DateTime.
  static NrbfValue timeSpan(std::int64_t ticks);
  static NrbfValue dateTime(std::int64_t raw);
  // Any primitive from its raw little-endian bits (zero-extended).
  static NrbfValue fromBits(PrimitiveType type, std::uint64_t bits);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isReference() const { return kind_ == Kind::Reference; }
  bool isPrimitive() const { return kind_ == Kind::Primitive; }
  PrimitiveType primitiveType() const { return type_; }
  std::int32_t referenceId() const { return ref_; }
  std::uint64_t bits() const { return bits_; }

  // Typed reads: empty unless the value is a primitive of exactly that type.
  std::optional<bool> asBoolean() const;
  std::optional<std::int32_t> asInt32() const;
  std::optional<std::int64_t> asInt64() const;
  std::optional<float> asSingle() const;
  std::optional<double> asDouble() const;

  bool operator==(const NrbfValue& other) const = default;

 private:
  Kind kind_ = Kind::Null;
  PrimitiveType type_ = PrimitiveType::Null;
  std::int32_t ref_ = 0;
  std::uint64_t bits_ = 0;
};

}  // namespace nrbf

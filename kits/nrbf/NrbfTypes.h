#pragma once
// The enumerations of the .NET remoting binary format (MS-NRBF), with the values the
// format assigns to them on the wire.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nrbf {

// The first byte of every record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a class member (or an array element) is typed in a class's member type list.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// True for the primitive types that may stand as a value (Null and String may not).
inline bool isValuePrimitive(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::Char:
    case PrimitiveType::Decimal: case PrimitiveType::Double: case PrimitiveType::Int16:
    case PrimitiveType::Int32: case PrimitiveType::Int64: case PrimitiveType::SByte:
    case PrimitiveType::Single: case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
    case PrimitiveType::UInt16: case PrimitiveType::UInt32: case PrimitiveType::UInt64:
      return true;
    case PrimitiveType::Null: case PrimitiveType::String:
      return false;
  }
  return false;
}

// Bytes a primitive takes on the wire; Char and Decimal are variable (at least one byte).
inline std::size_t primitiveMinSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte:
    case PrimitiveType::Char: case PrimitiveType::Decimal:
      return 1;
    case PrimitiveType::Int16: case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
      return 8;
    case PrimitiveType::Null: case PrimitiveType::String:
      return 0;
  }
  return 0;
}

// Raised by the reader for a malformed stream; the writer raises std::invalid_argument
// for a graph it cannot express.
class FormatError : public std::runtime_error {
 public:
  FormatError(const std::string& what, std::size_t offset)
      : std::runtime_error(what + " at byte " + std::to_string(offset)), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

}  // namespace nrbf

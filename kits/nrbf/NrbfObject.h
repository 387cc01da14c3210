#pragma once
// One object of a serialised graph: a class instance, a string or an array. Which fields
// are meaningful depends on kind.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kits/nrbf/NrbfClassLayout.h"
#include "kits/nrbf/NrbfValue.h"

namespace nrbf {

struct NrbfObject {
  enum class Kind : std::uint8_t { Class, String, Array };

  Kind kind = Kind::Class;
  std::int32_t id = 0;

  // Class: its layout and one value per member, in layout order. A value type (a struct)
  // is written inline wherever it is referenced, as a fresh copy with a negative id, the
  // way .NET writes structs; the reader marks class records it met inline that way.
  std::shared_ptr<const NrbfClassLayout> layout;
  bool valueType = false;
  std::vector<NrbfValue> members;

  // String.
  std::string text;

  // Array: shape, element type and elements. Elements of primitive arrays are stored
  // densely. Other arrays keep only their non-null elements, with their positions once
  // there is a gap, so a run of nulls (a few bytes on the wire) costs no memory. Without
  // positions element i is elements[i], and slots past the last stored one are null.
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lowerBounds;
  NrbfMemberType elementType;
  std::int64_t length = 0;
  std::vector<NrbfValue> elements;
  std::vector<std::int32_t> positions;  // empty: element i is elements[i]

  // The member with that name, or nullptr (also when this is no class). `hint`: the index
  // where the member is expected, to find it at once in the usual layout.
  const NrbfValue* member(std::string_view name, std::size_t hint = 0) const;
  // Element at a flat index (row-major for rectangular arrays); null where none is stored.
  NrbfValue element(std::int64_t index) const;
  const std::string& className() const;
};

}  // namespace nrbf

#pragma once
// The shape of a class as the stream describes it: its name, the library it comes from,
// and its members with their types. Objects of one class share one layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kits/nrbf/NrbfTypes.h"

namespace nrbf {

// A member's (or an array element's) type entry.
struct NrbfMemberType {
  BinaryType binaryType = BinaryType::Object;
  // For Primitive and PrimitiveArray.
  PrimitiveType primitive = PrimitiveType::Null;
  // For SystemClass and Class: the class name; for Class also its library's name.
  std::string className;
  std::string libraryName;

  static NrbfMemberType primitiveOf(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
  static NrbfMemberType primitiveArrayOf(PrimitiveType t) {
    return {BinaryType::PrimitiveArray, t, {}, {}};
  }
  static NrbfMemberType string() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static NrbfMemberType object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
  static NrbfMemberType systemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
  static NrbfMemberType classOf(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
  }

  bool operator==(const NrbfMemberType&) const = default;
};

struct NrbfClassLayout {
  std::string name;
  // Empty for the platform's own classes (written as "system" classes).
  std::string libraryName;
  std::vector<std::string> memberNames;
  // Empty when the stream carried no type entries (the members are then self-describing
  // records); otherwise one entry per member.
  std::vector<NrbfMemberType> memberTypes;

  bool isSystemClass() const { return libraryName.empty(); }
  bool hasMemberTypes() const { return !memberTypes.empty() || memberNames.empty(); }
  // Index of the member with that name, or -1. `hint` is where it is expected: members
  // usually stand where they always stood, so the search starts there.
  int memberIndex(std::string_view member, std::size_t hint = 0) const {
    const std::size_t n = memberNames.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (hint + k) % n;
      if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace nrbf

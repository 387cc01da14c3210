/*
 * Looks up members by name, array elements by flat index and the class name, answering nullptr, a
 * null value or an empty name when there is nothing to give.
 */
#include "kits/nrbf/NrbfObject.h"

#include <algorithm>

namespace nrbf {

const NrbfValue* NrbfObject::member(std::string_view name, std::size_t hint) const {
  if (kind != Kind::Class || !layout) return nullptr;
  const int index = layout->memberIndex(name, hint);
  if (index < 0 || static_cast<std::size_t>(index) >= members.size()) return nullptr;
  return &members[static_cast<std::size_t>(index)];
}

NrbfValue NrbfObject::element(std::int64_t index) const {
  if (kind != Kind::Array || index < 0 || index >= length) return {};
  if (positions.empty()) {
    return static_cast<std::size_t>(index) < elements.size()
               ? elements[static_cast<std::size_t>(index)]
               : NrbfValue{};
  }
  // positions runs parallel to elements and must be ascending for this search: with {0, 2},
  // element(2) is elements[1] and element(1) is null.
  const auto it = std::lower_bound(positions.begin(), positions.end(), index);
  if (it == positions.end() || *it != index) return {};
  return elements[static_cast<std::size_t>(it - positions.begin())];
}

const std::string& NrbfObject::className() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return layout ? layout->name : none;
}

}  // namespace nrbf

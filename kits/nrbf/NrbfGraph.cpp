/*
 * Stores objects in one vector in the order they are added, with two lookups from id to position:
 * dense_ for ids 1 to 4095 and index_ for the rest. add() and create() call enter() just before
 * they append, and the helpers for strings, classes and arrays build on create() with a fresh id.
 * Pointers and references to objects hold only until the vector grows.
 */
#include "kits/nrbf/NrbfGraph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace nrbf {

void NrbfGraph::enter(std::int32_t id) {
  // Checked first, so a duplicate id leaves the graph unchanged.
  if (find(id)) throw std::invalid_argument("object id " + std::to_string(id) + " is already in the graph");
  if (id > 0 && id < kDenseIds) {
    if (dense_.size() <= static_cast<std::size_t>(id)) dense_.resize(static_cast<std::size_t>(id) + 1, 0);
    // Position plus one, as 0 marks a free slot: if the first object has id 5, dense_ grows to 6
    // slots and dense_[5] becomes 1.
    dense_[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(objects_.size() + 1);
  } else {
    index_.emplace(id, objects_.size());
  }
  // Keeps newId() counting on from the largest id entered; negative ids do not move it.
  if (id > lastId_) lastId_ = id;
}

NrbfObject& NrbfGraph::add(NrbfObject object) {
  enter(object.id);
  objects_.push_back(std::move(object));
  return objects_.back();
}

NrbfObject& NrbfGraph::create(NrbfObject::Kind kind, std::int32_t id) {
  enter(id);
  NrbfObject& o = objects_.emplace_back();
  o.kind = kind;
  o.id = id;
  return o;
}

std::int32_t NrbfGraph::addString(std::string text) {
  NrbfObject& o = create(NrbfObject::Kind::String, newId());
  o.text = std::move(text);
  return o.id;
}

std::int32_t NrbfGraph::addClass(std::shared_ptr<const NrbfClassLayout> layout,
                                 std::vector<NrbfValue> members) {
  // The member count is not compared with the layout's; NrbfObject::member() gives nullptr for a
  // member without a value.
  NrbfObject& o = create(NrbfObject::Kind::Class, newId());
  o.layout = std::move(layout);
  o.members = std::move(members);
  return o.id;
}

std::int32_t NrbfGraph::addArray(NrbfMemberType elementType, std::vector<NrbfValue> elements) {
  NrbfObject& o = create(NrbfObject::Kind::Array, newId());
  o.arrayType = BinaryArrayType::Single;
  o.elementType = std::move(elementType);
  // Both sizes are taken before elements is moved from.
  o.length = static_cast<std::int64_t>(elements.size());
  o.lengths = {static_cast<std::int32_t>(elements.size())};
  o.elements = std::move(elements);
  return o.id;
}

const NrbfObject* NrbfGraph::find(std::int32_t id) const {
  if (id > 0 && id < kDenseIds) {
    const auto at = static_cast<std::size_t>(id);
    return at < dense_.size() && dense_[at] != 0 ? &objects_[dense_[at] - 1] : nullptr;
  }
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

NrbfObject* NrbfGraph::find(std::int32_t id) {
  return const_cast<NrbfObject*>(static_cast<const NrbfGraph&>(*this).find(id));
}

const NrbfObject* NrbfGraph::resolve(const NrbfValue& value) const {
  return value.isReference() ? find(value.referenceId()) : nullptr;
}

const std::string* NrbfGraph::stringAt(const NrbfValue& value) const {
  const NrbfObject* o = resolve(value);
  return o && o->kind == NrbfObject::Kind::String ? &o->text : nullptr;
}

void NrbfGraph::reserve(std::size_t n) {
  objects_.reserve(n);
  dense_.reserve(std::min<std::size_t>(n + 8, kDenseIds));
}

}  // namespace nrbf

namespace nrbf {

NrbfValue NrbfGraph::decimal(std::string text) {
  decimals_.push_back(std::move(text));
  // The value's bits are the index of its text, so it has meaning only with the graph that made
  // it.
  return NrbfValue::fromBits(PrimitiveType::Decimal, decimals_.size() - 1);
}

const std::string* NrbfGraph::decimalText(const NrbfValue& value) const {
  if (!value.isPrimitive() || value.primitiveType() != PrimitiveType::Decimal || value.bits() >= decimals_.size())
    return nullptr;
  return &decimals_[static_cast<std::size_t>(value.bits())];
}

}  // namespace nrbf

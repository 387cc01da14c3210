#include "kits/nrbf/NrbfGraph.h"

#include <stdexcept>
#include <utility>

namespace nrbf {

NrbfObject& NrbfGraph::add(NrbfObject object) {
  const std::int32_t id = object.id;
  if (!index_.emplace(id, objects_.size()).second)
    throw std::invalid_argument("object id " + std::to_string(id) + " is already in the graph");
  if (id > lastId_) lastId_ = id;
  objects_.push_back(std::move(object));
  return objects_.back();
}

std::int32_t NrbfGraph::addString(std::string text) {
  NrbfObject o;
  o.kind = NrbfObject::Kind::String;
  o.id = newId();
  o.text = std::move(text);
  return add(std::move(o)).id;
}

std::int32_t NrbfGraph::addClass(std::shared_ptr<const NrbfClassLayout> layout,
                                 std::vector<NrbfValue> members) {
  NrbfObject o;
  o.kind = NrbfObject::Kind::Class;
  o.id = newId();
  o.layout = std::move(layout);
  o.members = std::move(members);
  return add(std::move(o)).id;
}

std::int32_t NrbfGraph::addArray(NrbfMemberType elementType, std::vector<NrbfValue> elements) {
  NrbfObject o;
  o.kind = NrbfObject::Kind::Array;
  o.id = newId();
  o.arrayType = BinaryArrayType::Single;
  o.elementType = std::move(elementType);
  o.length = static_cast<std::int64_t>(elements.size());
  o.lengths = {static_cast<std::int32_t>(elements.size())};
  o.elements = std::move(elements);
  return add(std::move(o)).id;
}

const NrbfObject* NrbfGraph::find(std::int32_t id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

NrbfObject* NrbfGraph::find(std::int32_t id) {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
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
  index_.reserve(n);
}

}  // namespace nrbf

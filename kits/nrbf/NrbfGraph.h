#pragma once
// A serialised object graph: every object by id, and the id of the root. The reader
// produces one from a stream; the writer turns one into a stream.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kits/nrbf/NrbfObject.h"

namespace nrbf {

class NrbfGraph {
 public:
  std::int32_t rootId() const { return rootId_; }
  void setRootId(std::int32_t id) { rootId_ = id; }

  // An id not used yet (the ids of a graph being built only need to be unique; the writer
  // numbers objects afresh in the order it meets them).
  std::int32_t newId() { return ++lastId_; }

  // Adds an object; its id must be new. Returns the stored object (valid until the next add).
  NrbfObject& add(NrbfObject object);
  // Adds an empty object of that kind in place, for the caller to fill.
  NrbfObject& create(NrbfObject::Kind kind, std::int32_t id);
  std::int32_t addString(std::string text);
  std::int32_t addClass(std::shared_ptr<const NrbfClassLayout> layout,
                        std::vector<NrbfValue> members);
  // A one-dimensional, zero-based array with dense elements.
  std::int32_t addArray(NrbfMemberType elementType, std::vector<NrbfValue> elements);

  const NrbfObject* find(std::int32_t id) const;
  NrbfObject* find(std::int32_t id);
  const NrbfObject* root() const { return find(rootId_); }
  // The object a reference value points at, or nullptr (for null, primitives, bad ids).
  const NrbfObject* resolve(const NrbfValue& value) const;
  // The text of a reference to a string object, or nullptr.
  const std::string* stringAt(const NrbfValue& value) const;

  // A Decimal value: it travels as its invariant-culture text (e.g. "-12.50"), which the
  // graph keeps; the value refers to it.
  NrbfValue decimal(std::string text);
  // The text of a Decimal value of this graph, or nullptr.
  const std::string* decimalText(const NrbfValue& value) const;

  const std::vector<NrbfObject>& objects() const { return objects_; }
  std::size_t size() const { return objects_.size(); }
  void reserve(std::size_t n);

 private:
  std::int32_t rootId_ = 0;
  std::int32_t lastId_ = 0;
  std::vector<NrbfObject> objects_;
  // Streams number objects 1, 2, 3...: small ids index a plain table (position + 1, 0 for
  // none), any others a hash map.
  static constexpr std::int32_t kDenseIds = 4096;
  std::vector<std::uint32_t> dense_;
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::vector<std::string> decimals_;

  void enter(std::int32_t id);  // records where the next object will stand
};

}  // namespace nrbf

/*
 * Turns an object graph into one binary stream, starting at the root and working through a
 * first-in, first-out queue. Writing an object emits its record and then its members or elements;
 * strings and value types met on the way are written in place, while other new objects are
 * numbered at once, referred to by id and queued. Objects, libraries and inline value types draw
 * their numbers from one counter, so the order of lookups decides the ids in the output. Libraries
 * and class layouts already written are remembered, so that later records can point back to them.
 * A library must be written before the record that names it.
 */
#include "kits/nrbf/NrbfWriter.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "kits/nrbf/NrbfOutput.h"

namespace nrbf {
namespace {

// Holds the state of a single stream: the counter, the ids given out, and the libraries and
// classes already described. It keeps references to the graph and the output, so both must outlive
// it, and run is meant to be called once per instance.
class Emitter {
 public:
  Emitter(const NrbfGraph& graph, std::vector<std::uint8_t>& out)
      : graph_(graph), out_(out), o_(out) {}

  void run() {
    denseIds_.reserve(graph_.size() + 8);
    const NrbfObject* root = graph_.root();
    // Checked before the header, so a graph without a root fails before a record is begun.
    if (!root) throw std::invalid_argument("the graph has no root object");
    header();
    bool isNew = false;
    // This must be the first lookup: the root then takes number 1, which the header has already
    // announced as the root id.
    lookUp(root, isNew);
    if (root->kind == NrbfObject::Kind::String) {
      stringRecord(*root, 1);
    } else {
      pending_.push_back(root);
    }
    // Writing one object may append others at the back. An object is queued only when it gets its
    // number, so each is written once and reference cycles still come to an end.
    while (!pending_.empty()) {
      const NrbfObject* next = pending_.front();
      pending_.pop_front();
      objectRecord(*next);
    }
    o_.u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
  }

 private:
  const NrbfGraph& graph_;
  std::vector<std::uint8_t>& out_;
  NrbfOutput o_;
  // The last number spent, whether on an object, a library, an inline value type or a repeated
  // lookup.
  std::int32_t lastId_ = 0;
  // Graph id -> stream id: a table for the small ids graphs usually have, a map for others.
  static constexpr std::int32_t kDenseIds = 4096;
  std::vector<std::int32_t> denseIds_;  // 0: not numbered yet
  std::unordered_map<std::int32_t, std::int32_t> streamIds_;

  // The stream id of a graph object; inserts `number` when it has none yet.
  std::int32_t& streamIdSlot(std::int32_t graphId) {
    // Ids 1 to 4095 use the table, which grows on demand; zero, negative and larger ids go to the
    // map. Both start a new entry at 0, which means no number yet. Use the returned reference
    // before asking for another slot, since growing the table can invalidate it.
    if (graphId > 0 && graphId < kDenseIds) {
      const auto at = static_cast<std::size_t>(graphId);
      if (denseIds_.size() <= at) denseIds_.resize(at + 1, 0);
      return denseIds_[at];
    }
    return streamIds_[graphId];
  }
  // The object of the latest lookup and the id it got. Libraries and inline value types set the
  // object to null, which ends the run of free repeats.
  const NrbfObject* previous_ = nullptr;
  std::int32_t previousId_ = 0;
  std::deque<const NrbfObject*> pending_;
  static constexpr std::size_t kMaxInlineDepth = 64;
  std::vector<const NrbfObject*> inlineStack_;  // value types being written inline
  std::vector<std::pair<std::string, std::int32_t>> libraries_;  // name, stream id
  // Classes written with their member list, and the stream id of the object that did.
  std::vector<std::pair<const NrbfClassLayout*, std::int32_t>> classes_;

  // A class is the same class when it is the same layout or has the same name and library.
  const std::int32_t* knownClass(const NrbfClassLayout& layout) const {
    // The returned pointer points into classes_, so it is good only until the next class is added.
    for (const auto& [known, id] : classes_)
      if (known == &layout || (known->name == layout.name && known->libraryName == layout.libraryName)) return &id;
    return nullptr;
  }

  const std::int32_t* knownLibrary(const std::string& name) const {
    for (const auto& [known, id] : libraries_)
      if (known == name) return &id;
    return nullptr;
  }

  void header() {
    o_.u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    o_.i32(1);   // root id
    o_.i32(-1);  // header id
    o_.i32(1);   // major version
    o_.i32(0);   // minor version
  }

  // Valid only after lookUp has numbered the object; before that the slot holds 0. Queued objects
  // meet this, as they were looked up before they were queued.
  std::int32_t streamId(const NrbfObject& o) { return streamIdSlot(o.id); }

  // Returns the id of the library, writing its record on first use. Since it can write a whole
  // record, it must be called between records, not in the middle of one.
  std::int32_t libraryId(const std::string& name) {
    if (const std::int32_t* known = knownLibrary(name)) return *known;
    bool isNew = false;
    const std::int32_t id = lookUp(nullptr, isNew);
    libraries_.emplace_back(name, id);
    o_.u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    o_.i32(id);
    o_.lengthPrefixedString(name);
    return id;
  }

  // Writes the libraries a record needs before the record itself.
  void librariesFor(const NrbfClassLayout& layout) {
    // memberTypeInfo and classHeader later dereference the result of knownLibrary without a check,
    // so each library they will name has to be registered here.
    if (!layout.isSystemClass()) libraryId(layout.libraryName);
    for (const NrbfMemberType& t : layout.memberTypes)
      if (t.binaryType == BinaryType::Class) libraryId(t.libraryName);
  }

  void stringRecord(const NrbfObject& s, std::int32_t id) {
    o_.u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    o_.i32(id);
    o_.lengthPrefixedString(s.text);
  }

  // Numbers objects the way the reference serialiser does, so that our streams are byte
  // for byte its own: every lookup spends one number (a new object takes it as its id, a
  // known one keeps its old id and the number is lost), except a lookup of the very object
  // looked up just before, which spends nothing.
  std::int32_t lookUp(const NrbfObject* object, bool& isNew) {
    isNew = false;
    // With the root at 1, looking up A, A, B, A, C gives 2, 2, 3, 2, 5: the second A is free,
    // while the third finds its old id but uses up number 4.
    if (object && object == previous_) return previousId_;
    const std::int32_t number = ++lastId_;
    std::int32_t id = number;
    // Without an object the fresh number is itself the id and no slot is filled; libraries and
    // inline value types come this way.
    if (object) {
      std::int32_t& slot = streamIdSlot(object->id);
      isNew = slot == 0;
      if (isNew) slot = number;
      id = slot;
    }
    previous_ = object;
    previousId_ = id;
    return id;
  }

  // A reference met while writing: strings go inline the first time, other objects are
  // numbered now and written later.
  void referenceValue(const NrbfValue& v) {
    const NrbfObject* target = graph_.find(v.referenceId());
    if (!target)
      throw std::invalid_argument("reference to object " + std::to_string(v.referenceId()) +
                                  " which is not in the graph");
    // The root stands at the top of the stream, never inline, even if it was a struct.
    if (target->kind == NrbfObject::Kind::Class && target->valueType && target->id != graph_.rootId()) {
      // The value type gets no slot of its own, so two references to it produce two full copies
      // with different ids.
      inlineValueType(*target);
      return;
    }
    bool isNew = false;
    const std::int32_t id = lookUp(target, isNew);
    if (isNew && target->kind == NrbfObject::Kind::String) {
      stringRecord(*target, id);
      return;
    }
    // The id may point forward to an object still in the queue. A string seen before also ends up
    // here and is not written a second time.
    o_.u8(static_cast<std::uint8_t>(RecordType::MemberReference));
    o_.i32(id);
    if (isNew) pending_.push_back(target);
  }

  // A struct: a fresh copy inline, with the next id negated, as .NET numbers them.
  void inlineValueType(const NrbfObject& target) {
    // Meeting the same object again would recurse without end. The depth limit also stops a chain
    // of distinct value types at the 65th level, with the same message; 64 equals the reader's
    // default maxDepth.
    if (inlineStack_.size() >= kMaxInlineDepth ||
        std::find(inlineStack_.begin(), inlineStack_.end(), &target) != inlineStack_.end())
      throw std::invalid_argument("value type " + target.className() + " contains itself");
    inlineStack_.push_back(&target);
    bool isNew = false;
    // If the last number spent was 6, this copy is written with id -7. The counter itself stays
    // positive.
    const std::int32_t id = -lookUp(nullptr, isNew);
    classRecord(target, id);
    inlineStack_.pop_back();
  }

  void rawPrimitive(const NrbfValue& v, PrimitiveType expected) {
    // Types must match exactly: an Int32 value in an Int64 member is refused, not widened, because
    // the bytes written carry no type of their own here.
    if (!v.isPrimitive() || v.primitiveType() != expected)
      throw std::invalid_argument("a value does not match its primitive member type");
    const std::uint64_t b = v.bits();
    switch (expected) {
      case PrimitiveType::Boolean: o_.u8(b ? 1 : 0); break;
      case PrimitiveType::Byte: case PrimitiveType::SByte: o_.u8(static_cast<std::uint8_t>(b)); break;
      case PrimitiveType::Char: o_.utf8Char(static_cast<char16_t>(b)); break;
      case PrimitiveType::Int16: case PrimitiveType::UInt16: o_.u16(static_cast<std::uint16_t>(b)); break;
      case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single:
        o_.u32(static_cast<std::uint32_t>(b));
        break;
      case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
      case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
        o_.u64(b);
        break;
      // A Decimal does not fit in the value's 64 bits, so its text is fetched from the graph and
      // written as a string.
      case PrimitiveType::Decimal: {
        const std::string* text = graph_.decimalText(v);
        if (!text) throw std::invalid_argument("a Decimal value that is not of this graph");
        o_.lengthPrefixedString(*text);
        break;
      }
      case PrimitiveType::Null: case PrimitiveType::String:
        throw std::invalid_argument("Null and String are no value types");
    }
  }

  // A value that travels as a record (a member that is not a primitive, an element of a
  // non-primitive array).
  void valueRecord(const NrbfValue& v) {
    switch (v.kind()) {
      case NrbfValue::Kind::Null:
        o_.u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        return;
      case NrbfValue::Kind::Reference:
        referenceValue(v);
        return;
      case NrbfValue::Kind::Primitive:
        // The slot does not fix the type, so a type byte goes before the raw value. An Int32 in an
        // object array takes six bytes: record type, primitive type and four for the number.
        o_.u8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        o_.u8(static_cast<std::uint8_t>(v.primitiveType()));
        rawPrimitive(v, v.primitiveType());
        return;
    }
  }

  void memberTypeInfo(const NrbfMemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray:
        o_.u8(static_cast<std::uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        o_.lengthPrefixedString(t.className);
        break;
      case BinaryType::Class:
        o_.lengthPrefixedString(t.className);
        // The library must already be registered: librariesFor does it for class members and
        // binaryArrayHeader for array elements.
        o_.i32(*knownLibrary(t.libraryName));
        break;
      // String, Object, ObjectArray and StringArray are complete with their type byte and add
      // nothing.
      default:
        break;
    }
  }

  void objectRecord(const NrbfObject& o) {
    switch (o.kind) {
      case NrbfObject::Kind::Class: classRecord(o, streamId(o)); break;
      case NrbfObject::Kind::Array: arrayRecord(o); break;
      case NrbfObject::Kind::String: stringRecord(o, streamId(o)); break;
    }
  }

  void classRecord(const NrbfObject& o, std::int32_t id) {
    if (!o.layout) throw std::invalid_argument("class object without a layout");
    const NrbfClassLayout& layout = *o.layout;
    // The counts are checked before any byte of this record, because the loop below indexes
    // memberTypes by member position.
    if (o.members.size() != layout.memberNames.size())
      throw std::invalid_argument("class " + layout.name + " has the wrong number of values");
    // An empty type list selects the record kinds without types. A class without members falls
    // under this too.
    const bool typed = !layout.memberTypes.empty();
    if (typed && layout.memberTypes.size() != layout.memberNames.size())
      throw std::invalid_argument("class " + layout.name + " has the wrong number of member types");

    // The layout was described earlier, so two ids replace the names and types. The second is the
    // id of the object that carried the description, which may be negative if that was an inline
    // value type.
    if (const std::int32_t* metadataId = knownClass(layout)) {
      o_.u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
      o_.i32(id);
      o_.i32(*metadataId);
    } else {
      librariesFor(layout);
      // Registered before the members are written, so a value type of the same class nested inside
      // this object already finds the description and uses the short form.
      classes_.emplace_back(&layout, id);
      classHeader(layout, id, typed);
    }
    // A member declared primitive is written bare, as the type list tells a reader how to decode
    // it. Any other member is a record, and so is every member of an untyped class.
    for (std::size_t i = 0; i < o.members.size(); ++i) {
      if (typed && layout.memberTypes[i].binaryType == BinaryType::Primitive)
        rawPrimitive(o.members[i], layout.memberTypes[i].primitive);
      else
        valueRecord(o.members[i]);
    }
  }

  void classHeader(const NrbfClassLayout& layout, std::int32_t id, bool typed) {
    const bool system = layout.isSystemClass();
    RecordType type;
    if (typed)
      type = system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes;
    else
      type = system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers;
    o_.u8(static_cast<std::uint8_t>(type));
    o_.i32(id);
    o_.lengthPrefixedString(layout.name);
    o_.i32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const std::string& name : layout.memberNames) o_.lengthPrefixedString(name);
    if (typed) {
      // Two passes are needed: all the type bytes come first, then the extra details for the types
      // that have them.
      for (const NrbfMemberType& t : layout.memberTypes) o_.u8(static_cast<std::uint8_t>(t.binaryType));
      for (const NrbfMemberType& t : layout.memberTypes) memberTypeInfo(t);
    }
    if (!system) o_.i32(*knownLibrary(layout.libraryName));
  }

  void arrayRecord(const NrbfObject& a) {
    const std::int32_t id = streamId(a);
    const BinaryType element = a.elementType.binaryType;
    // The compact records hold just one length, so several dimensions, lower bounds or another
    // array type need the general BinaryArray header. Single arrays whose elements are classes or
    // arrays need it as well, to name the element type.
    const bool simple = a.arrayType == BinaryArrayType::Single && a.lengths.size() == 1 &&
                        a.lowerBounds.empty();
    if (simple && element == BinaryType::Primitive) {
      o_.u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
      o_.i32(id);
      o_.i32(static_cast<std::int32_t>(a.length));
      o_.u8(static_cast<std::uint8_t>(a.elementType.primitive));
    } else if (simple && (element == BinaryType::Object || element == BinaryType::String)) {
      o_.u8(static_cast<std::uint8_t>(element == BinaryType::Object ? RecordType::ArraySingleObject
                                                                     : RecordType::ArraySingleString));
      o_.i32(id);
      o_.i32(static_cast<std::int32_t>(a.length));
    } else {
      binaryArrayHeader(a, id);
    }
    // The choice rests on the element type, not on the header used, so a rectangular Int32 array
    // also has its values written bare.
    if (element == BinaryType::Primitive)
      primitiveElements(a);
    else
      elementRecords(a);
  }

  void binaryArrayHeader(const NrbfObject& a, std::int32_t id) {
    if (a.lengths.empty()) throw std::invalid_argument("array without lengths");
    // The library record has to come before the first byte of the array record, and memberTypeInfo
    // below relies on its being registered.
    if (a.elementType.binaryType == BinaryType::Class) libraryId(a.elementType.libraryName);
    o_.u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
    o_.i32(id);
    o_.u8(static_cast<std::uint8_t>(a.arrayType));
    // The rank, which tells a reader how many lengths follow: a 2 by 3 array writes 2, then 2 and
    // 3.
    o_.i32(static_cast<std::int32_t>(a.lengths.size()));
    for (std::int32_t n : a.lengths) o_.i32(n);
    for (std::int32_t b : a.lowerBounds) o_.i32(b);
    o_.u8(static_cast<std::uint8_t>(a.elementType.binaryType));
    memberTypeInfo(a.elementType);
  }

  void primitiveElements(const NrbfObject& a) {
    // Bare values leave no room for null records, so gaps cannot be expressed and a sparse or
    // short array is refused.
    if (!a.positions.empty() || static_cast<std::int64_t>(a.elements.size()) != a.length)
      throw std::invalid_argument("a primitive array needs one value per element");
    for (const NrbfValue& v : a.elements) rawPrimitive(v, a.elementType.primitive);
  }

  // Picks the shortest record for a run of nulls: one null takes one byte, 2 to 255 take two
  // bytes, and 256 or more take five. A count of zero writes nothing.
  void nullRun(std::int64_t count) {
    if (count <= 0) return;
    if (count == 1) {
      o_.u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
      o_.u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
      o_.u8(static_cast<std::uint8_t>(count));
    } else {
      o_.u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
      o_.i32(static_cast<std::int32_t>(count));
    }
  }

  // Writes the elements as records and the gaps between them as runs of nulls. With length 10 and
  // positions 2 and 7 the output is 2 nulls, a value, 4 nulls, a value and 2 nulls.
  void elementRecords(const NrbfObject& a) {
    const bool dense = a.positions.empty();
    if (!dense && a.positions.size() != a.elements.size())
      throw std::invalid_argument("array positions do not match its elements");
    std::int64_t nulls = 0;
    std::int64_t next = 0;  // the index the next written record stands for
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      const std::int64_t at = dense ? static_cast<std::int64_t>(i) : a.positions[i];
      // Positions must rise strictly and stay below the length. A repeated position 2 fails
      // because next is already 3, and a dense array with more elements than its length fails at
      // the first extra one.
      if (at < next || at >= a.length) throw std::invalid_argument("array positions out of order");
      nulls += at - next;
      const NrbfValue& v = a.elements[i];
      next = at + 1;
      // Explicit nulls join the gap counted so far, so neighbouring nulls become one record
      // whichever way the array stores them.
      if (v.isNull()) {
        ++nulls;
        continue;
      }
      nullRun(nulls);
      nulls = 0;
      valueRecord(v);
    }
    // Covers nulls still waiting and the positions after the last element; a dense array shorter
    // than its length is filled up with nulls here.
    nullRun(nulls + (a.length - next));
  }
};

}  // namespace

// A new Emitter for each call starts the numbering again and forgets earlier classes and
// libraries, so each stream stands on its own.
void NrbfWriter::write(const NrbfGraph& graph, std::vector<std::uint8_t>& out) {
  Emitter(graph, out).run();
}

std::vector<std::uint8_t> NrbfWriter::write(const NrbfGraph& graph) {
  std::vector<std::uint8_t> out;
  // Only an estimate to save reallocations: 10 objects reserve 1536 bytes, and the vector still
  // grows if the stream is longer.
  out.reserve(256 + 128 * graph.size());
  write(graph, out);
  return out;
}

}  // namespace nrbf

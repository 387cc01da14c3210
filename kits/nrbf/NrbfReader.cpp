/*
 * Turns the bytes of a serialised stream into an NrbfGraph. The parser checks the header, then
 * takes top-level records until the end mark; class and array records recurse through
 * readValueRecord() for the values inside them, and objects go into graph_ by id. References may
 * point forward, so they are collected on the way and checked after the end mark. Adding an object
 * can move the graph's storage, so ids, not pointers, are held across nested reads. Faults are
 * thrown from any depth and become the result's error text in NrbfReader::read().
 */
#include "kits/nrbf/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kits/nrbf/NrbfInput.h"

namespace nrbf {
namespace {

// A value record read where an element or member is expected. A null run stands for
// `nulls` consecutive nulls (only arrays may hold more than one).
struct ValueRecord {
  NrbfValue value;
  // Stays 0 for a value that is not null; a run read from the stream may also state 0.
  std::int32_t nulls = 0;
};

// Recursive-descent reader for one stream. It serves for one parse() only, which moves the graph
// out, and it views the bytes without copying them, so they must outlive it.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const NrbfReaderLimits& limits)
      : in_(bytes), limits_(limits) {}

  NrbfGraph parse() {
    // A guess for the usual case, so that small graphs do not rehash as they grow.
    graph_.reserve(std::min<std::size_t>(in_.remaining() / 64 + 8, 4096));
    references_.reserve(16);
    readHeader();
    for (;;) {
      const RecordType type = nextRecord();
      // Bytes after the end mark are not looked at.
      if (type == RecordType::MessageEnd) break;
      if (!isObjectRecord(type)) in_.fail("unexpected record " + recordName(type) + " at top level");
      readObjectRecord(type, 0);
    }
    // Only now are all objects known, so a reference to an object defined later in the stream
    // passes.
    checkReferences();
    if (!graph_.root()) in_.fail("the root object " + std::to_string(graph_.rootId()) + " is missing");
    // graph_ is a member, so without the explicit move the whole graph would be copied.
    return std::move(graph_);
  }

 private:
  NrbfInput in_;
  NrbfReaderLimits limits_;
  NrbfGraph graph_;
  // Library names by id; layouts copy the name they need, so the finished graph does not depend on
  // this map.
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::vector<std::pair<std::int32_t, std::size_t>> references_;  // id, offset of the record

  static std::string recordName(RecordType t) {
    return std::to_string(static_cast<int>(t));
  }

  // True for the records that define an object with an id of its own, the ones readObjectRecord()
  // can dispatch.
  static bool isObjectRecord(RecordType t) {
    switch (t) {
      case RecordType::ClassWithId: case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers: case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: case RecordType::BinaryObjectString:
      case RecordType::BinaryArray: case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject: case RecordType::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void readHeader() {
    // Tested apart so that an empty input gets its own message instead of a stream that ends
    // inside a value.
    if (in_.remaining() == 0) in_.fail("empty stream");
    if (in_.u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      in_.fail("not a serialisation header");
    graph_.setRootId(in_.i32());
    in_.i32();  // header id: no meaning for a plain object graph
    const std::int32_t major = in_.i32();
    const std::int32_t minor = in_.i32();
    if (major != 1 || minor != 0)
      in_.fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  // The next record's type, after any library records (which may stand before any record).
  RecordType nextRecord() {
    // Loops because several library records may follow one another. Each must be stored before the
    // class record that names it by id is read.
    for (;;) {
      const auto type = static_cast<RecordType>(in_.u8());
      if (type != RecordType::BinaryLibrary) return type;
      const std::int32_t id = in_.i32();
      std::string name = in_.lengthPrefixedString();
      // emplace() leaves an existing entry alone and reports it, which is how a repeated id is
      // caught.
      if (!libraries_.emplace(id, std::move(name)).second)
        in_.fail("library id " + std::to_string(id) + " defined twice");
    }
  }

  const std::string& library(std::int32_t id) {
    const auto it = libraries_.find(id);
    if (it == libraries_.end()) in_.fail("unknown library id " + std::to_string(id));
    // fail() does not return, so the iterator is valid here.
    return it->second;
  }

  PrimitiveType primitiveType() {
    const auto t = static_cast<PrimitiveType>(in_.u8());
    if (!isValuePrimitive(t)) in_.fail("invalid primitive type " + std::to_string(static_cast<int>(t)));
    return t;
  }

  // Reads a bare value whose type is already known, from a member's type entry, an array's element
  // type or the type byte of a typed primitive record.
  NrbfValue primitive(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean: {
        const std::uint8_t b = in_.u8();
        return NrbfValue::boolean(b != 0);
      }
      case PrimitiveType::Byte: case PrimitiveType::SByte:
        // The bits are handed over as read, without sign extension, together with the type: an
        // SByte of -1 arrives as 0xFF.
        return NrbfValue::fromBits(t, in_.u8());
      case PrimitiveType::Char:
        return NrbfValue::character(in_.utf8Char());
      case PrimitiveType::Int16: case PrimitiveType::UInt16:
        return NrbfValue::fromBits(t, in_.u16());
      case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single:
        return NrbfValue::fromBits(t, in_.u32());
      case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
      case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
        return NrbfValue::fromBits(t, in_.u64());
      case PrimitiveType::Decimal:
        // The text is kept by graph_ and the value holds only its index there, so the two must
        // stay together.
        return graph_.decimal(in_.lengthPrefixedString());
      case PrimitiveType::Null: case PrimitiveType::String:
        break;
    }
    in_.fail("invalid primitive type");
  }

  // Reads the id of a new object and refuses one already in the graph, which reports the fault
  // with its stream offset. It does not enter the id: the caller does that, before any nested
  // record is read.
  std::int32_t objectId() {
    const std::int32_t id = in_.i32();
    if (graph_.find(id)) in_.fail("object id " + std::to_string(id) + " defined twice");
    return id;
  }

  void checkDepth(std::size_t depth) {
    // Top-level objects have depth 0 and each level of inline members or elements adds one;
    // maxDepth itself is still allowed. The limit bounds the recursion, and so the call stack, for
    // deeply nested input. References do not count, as they are not followed here.
    if (depth > limits_.maxDepth) in_.fail("records nested deeper than " + std::to_string(limits_.maxDepth));
  }

  // ---- value records ----

  ValueRecord readValueRecord(std::size_t depth) {
    // Taken before the record is read, so that an unresolved reference found at the end can be
    // reported where it stood.
    const std::size_t at = in_.offset();
    const RecordType type = nextRecord();
    switch (type) {
      case RecordType::ObjectNull:
        return {NrbfValue::null(), 1};
      case RecordType::ObjectNullMultiple256:
        // The count is one byte, so such a run covers at most 255 nulls.
        return {NrbfValue::null(), in_.u8()};
      case RecordType::ObjectNullMultiple:
        return {NrbfValue::null(), in_.count("null count")};
      case RecordType::MemberReference: {
        const std::int32_t id = in_.i32();
        // Recorded unchecked, because the object may come later in the stream.
        references_.emplace_back(id, at);
        return {NrbfValue::reference(id), 0};
      }
      case RecordType::MemberPrimitiveTyped:
        return {primitive(primitiveType()), 0};
      default:
        break;
    }
    if (!isObjectRecord(type)) in_.fail("unexpected record " + recordName(type) + " for a value");
    checkDepth(depth);
    const std::int32_t id = readObjectRecord(type, depth);
    // The object has just been entered under this id, so the lookup finds it. It is made after the
    // nested read, when the storage has stopped moving.
    NrbfObject* inlined = graph_.find(id);
    // A class record standing in place of a value is marked as a value type; inline strings and
    // arrays are not.
    if (inlined->kind == NrbfObject::Kind::Class) inlined->valueType = true;
    return {NrbfValue::reference(id), 0};
  }

  // A single value of a member: exactly one null at most.
  NrbfValue readMemberRecord(std::size_t depth) {
    ValueRecord r = readValueRecord(depth);
    // A run record with a count of 1 is accepted for a single member; 0 or 2 would put the members
    // out of step with the layout.
    if (r.value.isNull() && r.nulls != 1) in_.fail("a run of nulls in a class member");
    return std::move(r.value);
  }

  // ---- object records ----

  std::int32_t readObjectRecord(RecordType type, std::size_t depth) {
    switch (type) {
      case RecordType::ClassWithId: return readClassWithId(depth);
      // The flags are hasLibrary and hasTypes: system class records carry no library id, and the
      // records without types leave memberTypes empty.
      case RecordType::SystemClassWithMembers: return readClass(depth, false, false);
      case RecordType::ClassWithMembers: return readClass(depth, true, false);
      case RecordType::SystemClassWithMembersAndTypes: return readClass(depth, false, true);
      case RecordType::ClassWithMembersAndTypes: return readClass(depth, true, true);
      case RecordType::BinaryObjectString: return readString();
      case RecordType::BinaryArray: return readBinaryArray(depth);
      case RecordType::ArraySinglePrimitive: return readSinglePrimitiveArray();
      case RecordType::ArraySingleObject:
        return readSingleArray(depth, NrbfMemberType::object());
      case RecordType::ArraySingleString:
        return readSingleArray(depth, NrbfMemberType::string());
      default:
        in_.fail("unexpected record " + recordName(type));
    }
  }

  std::int32_t readString() {
    const std::int32_t id = objectId();
    std::string text = in_.lengthPrefixedString();
    graph_.create(NrbfObject::Kind::String, id).text = std::move(text);
    return id;
  }

  // Reads what follows a type byte: a primitive type, a class name, a class name with a library
  // id, or nothing. All of it must be consumed here, or the next entry would start at the wrong
  // byte.
  NrbfMemberType memberTypeInfo(BinaryType bt) {
    switch (bt) {
      case BinaryType::Primitive: return NrbfMemberType::primitiveOf(primitiveType());
      case BinaryType::PrimitiveArray: return NrbfMemberType::primitiveArrayOf(primitiveType());
      case BinaryType::SystemClass: return NrbfMemberType::systemClass(in_.lengthPrefixedString());
      case BinaryType::Class: {
        // Read in its own statement because the order in which function arguments are evaluated is
        // unspecified, and the name stands before the library id.
        std::string name = in_.lengthPrefixedString();
        return NrbfMemberType::classOf(std::move(name), library(in_.i32()));
      }
      case BinaryType::String: return NrbfMemberType::string();
      case BinaryType::Object: return NrbfMemberType::object();
      case BinaryType::ObjectArray: return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}};
      case BinaryType::StringArray: return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
    }
    in_.fail("invalid member type " + std::to_string(static_cast<int>(bt)));
  }

  BinaryType binaryType() {
    const std::uint8_t b = in_.u8();
    // Relies on PrimitiveArray being the highest value of the enumeration.
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
      in_.fail("invalid member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  // Reads a class record that brings its own layout: id, name, member names, then the types and
  // the library id if the record has them, and last the member values.
  std::int32_t readClass(std::size_t depth, bool hasLibrary, bool hasTypes) {
    const std::int32_t id = objectId();
    auto layout = std::make_shared<NrbfClassLayout>();
    layout->name = in_.lengthPrefixedString();
    const std::int32_t memberCount = in_.count("member count");
    // Every member needs at least its name's length byte: a count beyond the rest of the
    // stream is a lie, not a reason to allocate.
    in_.need(static_cast<std::size_t>(memberCount), "the member names");
    layout->memberNames.reserve(static_cast<std::size_t>(memberCount));
    for (std::int32_t i = 0; i < memberCount; ++i)
      layout->memberNames.push_back(in_.lengthPrefixedString());
    if (hasTypes) {
      // Two passes, because the stream lists the type bytes of all members first and only then the
      // extra details of each.
      std::vector<BinaryType> kinds;
      kinds.reserve(static_cast<std::size_t>(memberCount));
      for (std::int32_t i = 0; i < memberCount; ++i) kinds.push_back(binaryType());
      layout->memberTypes.reserve(kinds.size());
      for (BinaryType bt : kinds) layout->memberTypes.push_back(memberTypeInfo(bt));
    }
    if (hasLibrary) layout->libraryName = library(in_.i32());
    return readMembers(id, std::move(layout), depth);
  }

  // Reads an object of a class already described: after object 1 brought the layout, a record with
  // id 5 and metadata id 1 holds just member values. The carrier may still be having its own
  // members read, since readMembers() enters it with its layout first.
  std::int32_t readClassWithId(std::size_t depth) {
    const std::int32_t id = objectId();
    const std::int32_t metadataId = in_.i32();
    // The metadata id names an earlier class object; its layout is reused.
    const NrbfObject* carrier = graph_.find(metadataId);
    if (!carrier || carrier->kind != NrbfObject::Kind::Class)
      in_.fail("class record refers to unknown metadata id " + std::to_string(metadataId));
    // The layout is passed as a shared_ptr copy, because creating the new object may move the
    // storage carrier points into.
    return readMembers(id, carrier->layout, depth);
  }

  std::int32_t readMembers(std::int32_t id, std::shared_ptr<const NrbfClassLayout> layout,
                           std::size_t depth) {
    // The object is entered before its members are read, so that inline members cannot
    // reuse its id; its member values are filled in afterwards.
    graph_.create(NrbfObject::Kind::Class, id).layout = layout;

    // Collected outside the graph, as a reference to the stored object could dangle once an inline
    // member is added.
    std::vector<NrbfValue> members;
    members.reserve(layout->memberNames.size());
    const bool typed = !layout->memberTypes.empty();
    for (std::size_t i = 0; i < layout->memberNames.size(); ++i) {
      // A member typed as primitive is written as its bare value with no record byte, so an Int32
      // takes just 4 bytes. Any other member, and each one of a layout without types, is a record
      // that says what it is.
      if (typed && layout->memberTypes[i].binaryType == BinaryType::Primitive)
        members.push_back(primitive(layout->memberTypes[i].primitive));
      else
        members.push_back(readMemberRecord(depth + 1));
    }
    // Look the object up again: inline members may have grown the graph.
    graph_.find(id)->members = std::move(members);
    return id;
  }

  // ---- arrays ----

  std::int32_t readSinglePrimitiveArray() {
    // The array is added only after it is filled; its elements are bare primitives, so no nested
    // object can claim the id meanwhile.
    NrbfObject o;
    o.kind = NrbfObject::Kind::Array;
    o.id = objectId();
    const std::int32_t length = in_.count("array length");
    o.elementType = NrbfMemberType::primitiveOf(primitiveType());
    o.lengths = {length};
    o.length = length;
    readPrimitiveElements(o);
    return graph_.add(std::move(o)).id;
  }

  void readPrimitiveElements(NrbfObject& o) {
    const PrimitiveType t = o.elementType.primitive;
    const auto n = static_cast<std::size_t>(o.length);
    // Refuses a false length before memory is reserved for it. With elements of at least 4 bytes
    // and 100 bytes left, 25 pass and 26 fail; dividing the remainder avoids a product that could
    // overflow.
    if (n > in_.remaining() / primitiveMinSize(t)) in_.fail("array longer than the stream");
    o.elements.reserve(n);
    for (std::size_t i = 0; i < n; ++i) o.elements.push_back(primitive(t));
  }

  std::int32_t readSingleArray(std::size_t depth, NrbfMemberType elementType) {
    NrbfObject o;
    o.kind = NrbfObject::Kind::Array;
    o.id = objectId();
    const std::int32_t length = in_.count("array length");
    o.elementType = std::move(elementType);
    o.lengths = {length};
    o.length = length;
    // The length is not held against the bytes left, because one null run of 5 bytes can stand for
    // a great many elements; nothing is reserved from it either.
    return addWithElementRecords(std::move(o), depth);
  }

  std::int32_t readBinaryArray(std::size_t depth) {
    NrbfObject o;
    o.kind = NrbfObject::Kind::Array;
    o.id = objectId();
    const std::uint8_t arrayType = in_.u8();
    if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
      in_.fail("invalid array type " + std::to_string(arrayType));
    o.arrayType = static_cast<BinaryArrayType>(arrayType);
    const std::int32_t rank = in_.count("array rank");
    if (rank == 0) in_.fail("array of rank 0");
    // Four bytes per dimension must be there, which stops a huge rank before the loop stores
    // anything.
    in_.need(static_cast<std::size_t>(rank) * 4, "the array lengths");
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::int32_t n = in_.count("array length");
      o.lengths.push_back(n);
      // Both factors are at most the Int32 maximum, so the product fits in 64 bits before it is
      // tested. Lengths 3 and 4 give 12 elements; a length of 0 makes the array empty.
      total *= n;
      if (total > std::numeric_limits<std::int32_t>::max()) in_.fail("array too large");
    }
    const bool offsets = o.arrayType == BinaryArrayType::SingleOffset ||
                         o.arrayType == BinaryArrayType::JaggedOffset ||
                         o.arrayType == BinaryArrayType::RectangularOffset;
    // Only the offset kinds carry lower bounds, one per dimension, between the lengths and the
    // element type.
    if (offsets) {
      in_.need(static_cast<std::size_t>(rank) * 4, "the array lower bounds");
      for (std::int32_t i = 0; i < rank; ++i) o.lowerBounds.push_back(in_.i32());
    }
    o.length = total;
    o.elementType = memberTypeInfo(binaryType());
    // Primitive elements are bare values here too; other element types come as records.
    if (o.elementType.binaryType == BinaryType::Primitive) {
      readPrimitiveElements(o);
      return graph_.add(std::move(o)).id;
    }
    return addWithElementRecords(std::move(o), depth);
  }

  // Reads the element records of a non-primitive array; nulls are counted, not stored.
  std::int32_t addWithElementRecords(NrbfObject o, std::size_t depth) {
    // Id and length are copied because o is moved into the graph below. That happens before the
    // elements are read, so an inline element cannot take the array's id.
    const std::int32_t id = o.id;
    const std::int64_t length = o.length;
    graph_.add(std::move(o));

    // Positions are only kept once a gap has been met: until then element i is at i, and
    // trailing nulls need no record at all.
    std::vector<NrbfValue> elements;
    std::vector<std::int32_t> positions;
    std::int64_t index = 0;
    while (index < length) {
      ValueRecord r = readValueRecord(depth + 1);
      if (r.value.isNull()) {
        // Compared with the room left, so index cannot pass length: at index 3 of 5, a run of 2
        // fits and 3 fails.
        if (r.nulls > length - index) in_.fail("more nulls than the array has room for");
        index += r.nulls;
        continue;
      }
      const bool gapBefore = positions.empty() && index != static_cast<std::int64_t>(elements.size());
      if (gapBefore)
        for (std::size_t i = 0; i < elements.size(); ++i) positions.push_back(static_cast<std::int32_t>(i));
      if (!positions.empty()) positions.push_back(static_cast<std::int32_t>(index));
      elements.push_back(r.value);
      ++index;
    }
    // Looked up by id again, as inline elements may have moved the stored object.
    NrbfObject* stored = graph_.find(id);
    stored->elements = std::move(elements);
    stored->positions = std::move(positions);
    return id;
  }

  // Throws with the offset saved for the reference, since the cursor already stands after the end
  // mark.
  void checkReferences() {
    for (const auto& [id, offset] : references_)
      if (!graph_.find(id))
        throw FormatError("reference to unknown object id " + std::to_string(id), offset);
  }
};

}  // namespace

// Runs one parser over the bytes and turns the exceptions caught below into error text.
NrbfReadResult NrbfReader::read(std::span<const std::uint8_t> bytes,
                                const NrbfReaderLimits& limits) {
  NrbfReadResult result;
  try {
    // Assigned only when parse() returns, so after a failure result.graph is still as constructed
    // and holds no partly read objects.
    result.graph = Parser(bytes, limits).parse();
  } catch (const FormatError& e) {
    // Malformed input ends up here, with the offset given to FormatError when it was thrown.
    result.error = e.what();
  } catch (const std::invalid_argument& e) {
    // NrbfGraph::enter() throws this type for an id already in the graph.
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.error = "out of memory while reading";
  }
  return result;
}

}  // namespace nrbf

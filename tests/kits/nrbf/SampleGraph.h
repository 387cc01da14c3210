/*
 * Builds in memory the graph that the round trip tests write, read back and compare with literal
 * values. The class layouts come first, then the objects, and the root is added last although its
 * id is reserved first. Objects name each other by id, so a reference can be stored before its
 * target has been added. A layout's names and types and an object's values are matched by
 * position, so a new root member needs an entry at the same place in all three lists. The tests
 * repeat many of these values and also rely on the order of the members, so changes here have to
 * be carried over there.
 */
#pragma once
// A graph that uses every feature the writer has: every primitive, shared and null
// strings, a class reused by id, a cycle, a struct, primitive, string, object and class
// arrays with runs of nulls of every length class, and a rectangular array.

#include <memory>

#include "kits/nrbf/NrbfGraph.h"

namespace nrbf_test {

// The three layouts and the class-typed members share this text, so the stream needs just one
// library, which takes id 2.
inline const std::string kLibrary = "Sample.Library, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

// Makes a class object under an id the caller has already obtained from newId, which is what lets
// cycles be built. The members must follow the order of the layout's memberNames. The object still
// has to be added to the graph.
inline nrbf::NrbfObject classObject(std::int32_t id, std::shared_ptr<const nrbf::NrbfClassLayout> layout,
                                    std::vector<nrbf::NrbfValue> members) {
  nrbf::NrbfObject o;
  o.kind = nrbf::NrbfObject::Kind::Class;
  o.id = id;
  o.layout = std::move(layout);
  o.members = std::move(members);
  return o;
}

inline nrbf::NrbfGraph makeSampleGraph() {
  using namespace nrbf;
  NrbfGraph g;

  auto node = std::make_shared<NrbfClassLayout>();
  node->name = "Sample.Node";
  node->libraryName = kLibrary;
  node->memberNames = {"Label", "Next"};
  // Next names its own class by text and library, so the layout needs no pointer to itself.
  node->memberTypes = {NrbfMemberType::string(), NrbfMemberType::classOf("Sample.Node", kLibrary)};

  auto point = std::make_shared<NrbfClassLayout>();
  point->name = "Sample.Point";
  point->libraryName = kLibrary;
  point->memberNames = {"X", "Y"};
  point->memberTypes = {NrbfMemberType::primitiveOf(PrimitiveType::Single),
                        NrbfMemberType::primitiveOf(PrimitiveType::Single)};

  auto root = std::make_shared<NrbfClassLayout>();
  root->name = "Sample.Root";
  root->libraryName = kLibrary;
  // 25 names: fifteen primitives, three strings, then seven members that refer to arrays and
  // objects.
  root->memberNames = {"B", "U8", "S8", "C", "I16", "U16", "I32", "U32", "I64", "U64",
                       "F", "D", "M", "T", "When", "Name", "Nothing", "Again", "Numbers",
                       "Words", "Things", "Nodes", "Grid", "Where", "Self"};
  auto prim = [](PrimitiveType t) { return NrbfMemberType::primitiveOf(t); };
  // One type for each name above, in the same order. Grid is typed as plain Object, so that its
  // array type has to come from the array and not from the member.
  root->memberTypes = {prim(PrimitiveType::Boolean), prim(PrimitiveType::Byte),
                       prim(PrimitiveType::SByte), prim(PrimitiveType::Char),
                       prim(PrimitiveType::Int16), prim(PrimitiveType::UInt16),
                       prim(PrimitiveType::Int32), prim(PrimitiveType::UInt32),
                       prim(PrimitiveType::Int64), prim(PrimitiveType::UInt64),
                       prim(PrimitiveType::Single), prim(PrimitiveType::Double),
                       prim(PrimitiveType::Decimal), prim(PrimitiveType::TimeSpan),
                       prim(PrimitiveType::DateTime), NrbfMemberType::string(),
                       NrbfMemberType::string(), NrbfMemberType::string(),
                       NrbfMemberType::primitiveArrayOf(PrimitiveType::Int32),
                       {BinaryType::StringArray, PrimitiveType::Null, {}, {}},
                       {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}},
                       NrbfMemberType::classOf("Sample.Node[]", kLibrary),
                       NrbfMemberType::object(),
                       NrbfMemberType::classOf("Sample.Point", kLibrary),
                       NrbfMemberType::classOf("Sample.Root", kLibrary)};

  // Reserved before anything else, because the member Self needs the root's id while the root is
  // still being put together.
  const std::int32_t rootId = g.newId();
  // Referenced four times: by Name and Again in the root, by the Label of the first node and by
  // the last of the words.
  const std::int32_t name = g.addString("gravel \xc3\xa9");
  const std::int32_t numbers = g.addArray(NrbfMemberType::primitiveOf(PrimitiveType::Int32),
                                          {NrbfValue::int32(-1), NrbfValue::int32(7)});
  const std::int32_t a = g.newId();
  // Both ids must exist before either node is made, since each node's Next holds the id of the
  // other.
  const std::int32_t b = g.newId();
  g.add(classObject(a, node, {NrbfValue::reference(name), NrbfValue::reference(b)}));
  g.add(classObject(b, node, {NrbfValue::null(), NrbfValue::reference(a)}));

  const std::int32_t words = g.addArray(NrbfMemberType::string(),
                                        {NrbfValue::reference(g.addString("one")), NrbfValue::null(),
                                         NrbfValue::null(), NrbfValue::reference(name)});
  // The null at index 1 stands alone, while the words above have two in a row.
  const std::int32_t things = g.addArray(NrbfMemberType::object(),
                                         {NrbfValue::int32(42), NrbfValue::null(),
                                          NrbfValue::reference(a), NrbfValue::single(2.5f)});
  // 600 slots: a single null, a run of 2..255, a run of 256 and more.
  NrbfObject nodes;
  nodes.kind = NrbfObject::Kind::Array;
  nodes.id = g.newId();
  nodes.elementType = NrbfMemberType::classOf("Sample.Node", kLibrary);
  nodes.length = 600;
  nodes.lengths = {600};
  // Only the filled slots are listed, and positions gives the index of each, so both lists must
  // have the same length. Slots 0, 2 and 40 leave null runs of 1 (slot 1), 37 (3 to 39) and 559
  // (41 to 599).
  nodes.elements = {NrbfValue::reference(a), NrbfValue::reference(b), NrbfValue::reference(a)};
  nodes.positions = {0, 2, 40};
  // Passed as a named object and not moved from, so nodes.id can still be read for the root below.
  g.add(nodes);

  NrbfObject grid;
  grid.kind = NrbfObject::Kind::Array;
  grid.id = g.newId();
  grid.arrayType = BinaryArrayType::Rectangular;
  grid.lengths = {2, 3};
  // Must be the product of lengths, 2 * 3, and match the number of elements added below, as this
  // array has no positions.
  grid.length = 6;
  grid.elementType = prim(PrimitiveType::Double);
  // Gives 0, 0.5 and so on up to 2.5. Binary floating point holds these exactly, so the tests can
  // compare for equality.
  for (int i = 0; i < 6; ++i) grid.elements.push_back(NrbfValue::doubleValue(i * 0.5));
  g.add(grid);

  // valueType is what makes this object a struct. The id set here serves the root's reference; the
  // reader gives the struct a negative one.
  NrbfObject where;
  where.kind = NrbfObject::Kind::Class;
  where.id = g.newId();
  where.layout = point;
  where.valueType = true;
  where.members = {NrbfValue::single(1.5f), NrbfValue::single(-2.0f)};
  g.add(where);

  // The values follow the root's memberNames one by one. The decimal is made through the graph,
  // and its text is read back through the graph as well.
  g.add(classObject(rootId, root,
         {NrbfValue::boolean(true), NrbfValue::byte(200), NrbfValue::sbyte(-100),
          NrbfValue::character(u'\u20ac'), NrbfValue::int16(-30000), NrbfValue::uint16(60000),
          NrbfValue::int32(-2000000000), NrbfValue::uint32(4000000000u),
          NrbfValue::int64(-9000000000000000000LL), NrbfValue::uint64(18000000000000000000ULL),
          NrbfValue::single(3.14159274f), NrbfValue::doubleValue(-2.718281828459045),
          g.decimal("-12.50"), NrbfValue::timeSpan(123456789),
          NrbfValue::dateTime(638515314000000000LL), NrbfValue::reference(name), NrbfValue::null(),
          NrbfValue::reference(name), NrbfValue::reference(numbers), NrbfValue::reference(words),
          NrbfValue::reference(things), NrbfValue::reference(nodes.id), NrbfValue::reference(grid.id),
          NrbfValue::reference(where.id), NrbfValue::reference(rootId)}));
  g.setRootId(rootId);
  return g;
}

}  // namespace nrbf_test

// Writing a graph and reading it back gives the same graph, and writing that again gives
// the same bytes.
#include <gtest/gtest.h>

#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"
#include "tests/kits/nrbf/SampleGraph.h"

using namespace nrbf;

namespace {

// Looks a member up by name and follows its reference through the graph to the target object. The
// member must exist and its reference must resolve, because both results are dereferenced; the
// name is added to the failure message since many members pass through here.
const NrbfObject& memberObject(const NrbfGraph& g, const NrbfObject& o, const char* name) {
  const NrbfValue* v = o.member(name);
  EXPECT_NE(v, nullptr) << name;
  const NrbfObject* target = g.resolve(*v);
  EXPECT_NE(target, nullptr) << name;
  return *target;
}

}  // namespace

TEST(NrbfRoundTrip, EveryValueKindSurvives) {
  // Kept until the last expectation, which compares them with a second write of the graph read
  // from them.
  const std::vector<std::uint8_t> bytes = NrbfWriter::write(nrbf_test::makeSampleGraph());
  const NrbfReadResult read = NrbfReader::read(bytes);
  ASSERT_TRUE(read) << read.error;
  const NrbfGraph& g = *read.graph;
  const NrbfObject& root = *g.root();
  EXPECT_EQ(root.className(), "Sample.Root");
  EXPECT_EQ(root.layout->libraryName, nrbf_test::kLibrary);

  EXPECT_EQ(root.member("B")->asBoolean(), true);
  EXPECT_EQ(root.member("U8")->bits(), 200u);
  // bits() gives the raw pattern, so signed types narrower than 32 bits are cast back to their own
  // width: the low byte 0x9C becomes -100 again.
  EXPECT_EQ(static_cast<std::int8_t>(root.member("S8")->bits()), -100);
  EXPECT_EQ(root.member("C")->bits(), 0x20acu);
  EXPECT_EQ(static_cast<std::int16_t>(root.member("I16")->bits()), -30000);
  EXPECT_EQ(root.member("I32")->asInt32(), -2000000000);
  // Above the signed 32-bit maximum of 2147483647, so a signed reading would show up as a
  // different number.
  EXPECT_EQ(root.member("U32")->bits(), 4000000000u);
  EXPECT_EQ(root.member("I64")->asInt64(), -9000000000000000000LL);
  EXPECT_EQ(root.member("U64")->bits(), 18000000000000000000ULL);
  EXPECT_EQ(root.member("F")->asSingle(), 3.14159274f);
  EXPECT_EQ(root.member("D")->asDouble(), -2.718281828459045);
  // A decimal is compared as text because its scale counts too: "-12.50" must not come back as
  // "-12.5".
  EXPECT_EQ(*g.decimalText(*root.member("M")), "-12.50");
  EXPECT_EQ(root.member("T")->bits(), 123456789u);
  EXPECT_EQ(root.member("When")->bits(), 638515314000000000ULL);

  // One string object, written once and referenced after.
  ASSERT_NE(g.stringAt(*root.member("Name")), nullptr);
  // The last letter takes two bytes in UTF-8, so this text has 8 characters but 9 bytes, and a
  // length counted in characters would cut it short.
  EXPECT_EQ(*g.stringAt(*root.member("Name")), "gravel \xc3\xa9");
  // Equal text would also pass with two separate strings; equal ids show that both members share
  // one object.
  EXPECT_EQ(root.member("Name")->referenceId(), root.member("Again")->referenceId());
  EXPECT_TRUE(root.member("Nothing")->isNull());

  const NrbfObject& numbers = memberObject(g, root, "Numbers");
  EXPECT_EQ(numbers.length, 2);
  EXPECT_EQ(numbers.element(0).asInt32(), -1);
  EXPECT_EQ(numbers.element(1).asInt32(), 7);

  const NrbfObject& words = memberObject(g, root, "Words");
  ASSERT_EQ(words.length, 4);
  EXPECT_EQ(*g.stringAt(words.element(0)), "one");
  EXPECT_TRUE(words.element(1).isNull());
  // Index 3 comes after a run of two nulls, so a miscounted run would put this string in another
  // slot.
  EXPECT_EQ(*g.stringAt(words.element(3)), "gravel \xc3\xa9");

  const NrbfObject& things = memberObject(g, root, "Things");
  // Values in an Object array carry their own type: an Int32 here and a Single at index 3, with a
  // null and a reference between them.
  EXPECT_EQ(things.element(0).asInt32(), 42);
  EXPECT_EQ(things.element(3).asSingle(), 2.5f);

  // The null runs are where they were, and the cycle a -> b -> a is intact.
  const NrbfObject& nodes = memberObject(g, root, "Nodes");
  ASSERT_EQ(nodes.length, 600);
  EXPECT_TRUE(nodes.element(1).isNull());
  EXPECT_TRUE(nodes.element(599).isNull());
  const NrbfObject* a = g.resolve(nodes.element(0));
  const NrbfObject* b = g.resolve(nodes.element(2));
  ASSERT_TRUE(a && b);
  // Pointers are compared, so slots 0 and 40 must lead to the same object and not to two equal
  // copies.
  EXPECT_EQ(g.resolve(nodes.element(40)), a);
  EXPECT_EQ(g.resolve(*a->member("Next")), b);
  EXPECT_EQ(g.resolve(*b->member("Next")), a);
  EXPECT_EQ(a->layout, b->layout) << "the second node reuses the first one's layout";

  const NrbfObject& grid = memberObject(g, root, "Grid");
  EXPECT_EQ(grid.arrayType, BinaryArrayType::Rectangular);
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
  // The elements lie in one flat list whatever the rank: 2 x 3 gives six, and the last, index 5,
  // holds 5 * 0.5 = 2.5.
  EXPECT_EQ(grid.element(5).asDouble(), 2.5);

  const NrbfObject& where = memberObject(g, root, "Where");
  EXPECT_TRUE(where.valueType);
  EXPECT_LT(where.id, 0) << "structs carry negative ids";
  EXPECT_EQ(where.member("Y")->asSingle(), -2.0f);

  EXPECT_EQ(g.resolve(*root.member("Self")), &root);

  // This also covers values without an expectation of their own, such as U16 and the X of the
  // struct.
  EXPECT_EQ(NrbfWriter::write(g), bytes) << "a read graph writes back to the same bytes";
}

TEST(NrbfRoundTrip, WriterNumbersObjectsInTheOrderMet) {
  // Ids of the graph being built are arbitrary; the stream numbers the root 1, the library
  // 2 and the rest as met.
  const std::vector<std::uint8_t> bytes = NrbfWriter::write(nrbf_test::makeSampleGraph());
  // Taken by value, because the read result is a temporary that is gone after this statement.
  const NrbfGraph g = *NrbfReader::read(bytes).graph;
  EXPECT_EQ(g.rootId(), 1);
  // The members before Name are primitives and use up no ids, so its string is the first object
  // met after the root and the library.
  EXPECT_EQ(g.root()->member("Name")->referenceId(), 3);
  EXPECT_EQ(g.objects().front().id, 1);
}

TEST(NrbfRoundTrip, WriterRejectsGraphsItCannotExpress) {
  using namespace nrbf;
  // A class with a single Int32 member. The cases below share this layout and differ only in the
  // values, so each one breaks a single rule.
  auto layout = std::make_shared<NrbfClassLayout>();
  layout->name = "C";
  layout->libraryName = "L";
  layout->memberNames = {"n"};
  layout->memberTypes = {NrbfMemberType::primitiveOf(PrimitiveType::Int32)};

  struct Case {
    const char* what;
    std::vector<NrbfValue> members;
  } cases[] = {
      {"a float in an Int32 member", {NrbfValue::single(1)}},
      {"a null in a primitive member", {NrbfValue::null()}},
      {"too few values", {}},
      {"a reference in a primitive member", {NrbfValue::reference(1)}},
  };
  for (const Case& c : cases) {
    NrbfGraph g;
    // The graph itself accepts the mismatched values; the exception has to come from write, which
    // is why building stays outside EXPECT_THROW.
    g.setRootId(g.addClass(layout, c.members));
    EXPECT_THROW(NrbfWriter::write(g), std::invalid_argument) << c.what;
  }

  NrbfGraph dangling;
  // The copy types the member as Object, where a reference is allowed, so that the missing target
  // 99 is what gets refused and not the member's type.
  auto objectLayout = std::make_shared<NrbfClassLayout>(*layout);
  objectLayout->memberTypes = {NrbfMemberType::object()};
  dangling.setRootId(dangling.addClass(objectLayout, {NrbfValue::reference(99)}));
  EXPECT_THROW(NrbfWriter::write(dangling), std::invalid_argument) << "a reference to nothing";

  NrbfGraph empty;
  EXPECT_THROW(NrbfWriter::write(empty), std::invalid_argument) << "no root";
}

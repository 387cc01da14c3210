// The reader takes what real writers lay out and refuses broken or hostile streams with a
// message, without crashing or allocating beyond what the input describes.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"
#include "tests/kits/nrbf/SampleGraph.h"
#include "tests/kits/nrbf/StreamBuilder.h"

using namespace nrbf;
using nrbf_test::StreamBuilder;
using RT = RecordType;

namespace {

// Reads a stream that must be valid. On failure it records the reader's message and returns an
// empty graph, so the caller's later checks run against nothing useful.
NrbfGraph readOk(const std::vector<std::uint8_t>& bytes) {
  NrbfReadResult r = NrbfReader::read(bytes);
  EXPECT_TRUE(r) << r.error;
  return r ? std::move(*r.graph) : NrbfGraph{};
}

// Reads a stream that must be refused and returns the message for the caller to examine.
std::string readError(const std::vector<std::uint8_t>& bytes) {
  const NrbfReadResult r = NrbfReader::read(bytes);
  EXPECT_FALSE(r);
  return r.error;
}

}  // namespace

TEST(NrbfReader, UntypedClassesWithTypedPrimitivesAndLibrariesBetweenValues) {
  // A class without member types carries every value as a record; a library may stand
  // right before the inline record that first needs it.
  StreamBuilder s;
  // The record gives four member names but no types, so each value that follows has to say what it
  // is: a typed 5, the string bag, a null, and an inline object.
  s.header().record(RT::SystemClassWithMembers).i32(1).str("Bag").i32(4).str("count").str("name").str("none").str("inner");
  s.record(RT::MemberPrimitiveTyped).u8(static_cast<std::uint8_t>(PrimitiveType::Int32)).i32(5);
  s.string(2, "bag");
  s.null();
  s.library(7, "Other, Version=0.0.0.0");
  // This object names library 7, which the record just before it defined; that library record does
  // not count as a value of the bag.
  s.primitiveClass(3, "Inner", {"v"}, PrimitiveType::Int32, 7).i32(-9);
  s.end();
  const NrbfGraph g = readOk(s.bytes());
  const NrbfObject& root = *g.root();
  EXPECT_TRUE(root.layout->isSystemClass());
  EXPECT_EQ(root.member("count")->asInt32(), 5);
  EXPECT_EQ(*g.stringAt(*root.member("name")), "bag");
  EXPECT_TRUE(root.member("none")->isNull());
  const NrbfObject* inner = g.resolve(*root.member("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->layout->libraryName, "Other, Version=0.0.0.0");
  EXPECT_EQ(inner->member("v")->asInt32(), -9);
}

TEST(NrbfReader, ForwardReferencesReusedLayoutsAndNullRuns) {
  StreamBuilder s;
  s.header().library(2, "Lib");
  // Both members refer to objects that appear only later, so references can be resolved only after
  // the rest has been read.
  s.objectClass(1, "Holder", {"items", "first"}, 2).reference(5).reference(10);
  s.record(RT::ArraySingleObject).i32(5).i32(300);
  // The slots add up to the declared 300: a reference, one null, a run of 3, a reference at index
  // 5, then a run of 294 (1 + 1 + 3 + 1 + 294).
  s.reference(10).null().record(RT::ObjectNullMultiple256).u8(3).reference(11);
  s.record(RT::ObjectNullMultiple).i32(294);
  s.primitiveClass(10, "Item", {"n"}, PrimitiveType::Int32, 2).i32(1);
  // Object 11 borrows the layout of object 10, so only its id, the id of that layout and the value
  // 2 are written.
  s.record(RT::ClassWithId).i32(11).i32(10).i32(2);
  s.end();
  const NrbfGraph g = readOk(s.bytes());
  const NrbfObject* items = g.resolve(*g.root()->member("items"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->length, 300);
  EXPECT_EQ(items->elements.size(), 2u) << "nulls are counted, not stored";
  EXPECT_EQ(g.resolve(items->element(0))->member("n")->asInt32(), 1);
  // Index 1 falls in a gap and index 5 is the second stored element, so lookups must go by
  // position in the array and not by place in the stored list.
  EXPECT_TRUE(items->element(1).isNull());
  EXPECT_EQ(g.resolve(items->element(5))->member("n")->asInt32(), 2);
  EXPECT_TRUE(items->element(299).isNull());
  EXPECT_EQ(g.resolve(*g.root()->member("first")), g.resolve(items->element(0)));
}

TEST(NrbfReader, TrailingBytesAfterTheMessageEndAreIgnored) {
  StreamBuilder s;
  s.header().string(1, "root").end().u8(0xFF).u8(0x00);
  EXPECT_EQ(readOk(s.bytes()).root()->text, "root");
}

TEST(NrbfReader, RefusesBrokenStreams) {
  struct Case {
    const char* what;
    StreamBuilder stream;
    const char* message;
  };
  std::vector<Case> cases;
  // The reference returned points into the vector and is valid only until the next add, which may
  // move the elements. Each case is therefore finished in a single chained statement.
  auto add = [&](const char* what, const char* message) -> StreamBuilder& {
    cases.push_back({what, StreamBuilder{}, message});
    return cases.back().stream;
  };
  // Nothing is added to this stream, so it has no bytes at all.
  add("empty", "empty stream");
  add("no header", "not a serialisation header").string(1, "x").end();
  add("another version", "unsupported format version 2.0").header(1, 2, 0).end();
  add("no message end", "stream ends").header().string(1, "x");
  // The header names 5 as the root but only object 1 follows.
  add("missing root", "root object 5 is missing").header(5).string(1, "x").end();
  add("unknown reference", "unknown object id 9").header().library(2, "L").objectClass(1, "C", {"a"}, 2).reference(9).end();
  add("duplicate id", "defined twice").header().string(1, "a").string(1, "b").end();
  add("duplicate library", "defined twice").header().library(2, "L").library(2, "M").string(1, "a").end();
  add("unknown library", "unknown library id 3").header().primitiveClass(1, "C", {"a"}, PrimitiveType::Int32, 3).i32(0).end();
  // Object 1 asks for the layout of id 4, which was never defined.
  add("unknown metadata", "unknown metadata id 4").header().record(RT::ClassWithId).i32(1).i32(4).end();
  add("stray null at top", "unexpected record").header().null().end();
  add("method call", "unexpected record").header().record(RT::MethodCall).end();
  add("unknown record", "unexpected record").header().u8(99).end();
  add("invalid primitive", "invalid primitive type").header().library(2, "L").primitiveClass(1, "C", {"a"}, PrimitiveType::String, 2).end();
  add("invalid member type", "invalid member type").header().library(2, "L").record(RT::ClassWithMembersAndTypes).i32(1).str("C").i32(1).str("a").u8(8).end();
  // A run of nulls fills several slots in a row, which only an array has; a member takes exactly
  // one value.
  add("null run in a member", "run of nulls").header().library(2, "L").objectClass(1, "C", {"a"}, 2).record(RT::ObjectNullMultiple256).u8(2).end();
  // Four nulls are offered to an array of three.
  add("too many nulls", "more nulls").header().record(RT::ArraySingleObject).i32(1).i32(3).record(RT::ObjectNullMultiple256).u8(4).end();
  add("negative array length", "negative array length").header().record(RT::ArraySingleObject).i32(1).i32(-1).end();
  add("negative null count", "negative null count").header().record(RT::ArraySingleObject).i32(1).i32(3).record(RT::ObjectNullMultiple).i32(-5).end();
  add("rank 0", "rank 0").header().record(RT::BinaryArray).i32(1).u8(0).i32(0).end();
  add("bad array type", "invalid array type").header().record(RT::BinaryArray).i32(1).u8(9).i32(1).i32(1).end();
  // Each length byte holds seven bits, and its top bit says that another follows. 0x8F in fifth
  // place still has that bit set, asking for a sixth byte, while a 32-bit length needs at most
  // five.
  add("six-byte string length", "string length").header().record(RT::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x8F).u8(0x01);
  // 0xC3 opens a two-byte character, but 0x41 is a plain letter and not a continuation byte.
  add("broken char", "broken UTF-8").header().record(RT::ArraySinglePrimitive).i32(1).i32(1).u8(static_cast<std::uint8_t>(PrimitiveType::Char)).u8(0xC3).u8(0x41).end();

  for (const Case& c : cases) {
    const std::string error = readError(c.stream.bytes());
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // Every refusal must also say where in the stream it happened, whatever the message.
    EXPECT_NE(error.find(" at byte "), std::string::npos) << c.what;
  }
}

TEST(NrbfReader, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
  // Each stream claims far more than it holds; the reader must say so at once. Were it to
  // trust the counts, these would ask for gigabytes (and ASan would abort).
  const int kMax = 0x7FFFFFFF;
  std::vector<std::pair<const char*, StreamBuilder>> cases;
  cases.emplace_back("string length", StreamBuilder{});
  // Four bytes of 0xFF give 28 set bits and 0x07 adds three more on top, so the length reads as
  // 0x7FFFFFFF, with a single short string behind it.
  cases.back().second.header().record(RT::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).str("x");
  cases.emplace_back("member count", StreamBuilder{});
  cases.back().second.header().record(RT::SystemClassWithMembers).i32(1).str("C").i32(kMax).str("a");
  cases.emplace_back("primitive array length", StreamBuilder{});
  // At 8 bytes an element this claims about 16 GiB, while four bytes of data follow.
  cases.back().second.header().record(RT::ArraySinglePrimitive).i32(1).i32(kMax).u8(static_cast<std::uint8_t>(PrimitiveType::Int64)).i32(0);
  cases.emplace_back("array rank", StreamBuilder{});
  // Here the rank itself is huge: a list of lengths of that size would be reserved before any
  // element is looked at.
  cases.back().second.header().record(RT::BinaryArray).i32(1).u8(2).i32(kMax).i32(1).i32(1);
  cases.emplace_back("rectangular size overflow", StreamBuilder{});
  // Three lengths of nearly 2^31 multiply to about 2^93, which does not fit in 64 bits, so the
  // product has to be checked for overflow while it is formed.
  cases.back().second.header().record(RT::BinaryArray).i32(1).u8(2).i32(3).i32(kMax).i32(kMax).i32(kMax).u8(0).u8(8);
  cases.emplace_back("decimal array", StreamBuilder{});
  // Decimals are stored as text of varying length, so there is no fixed element size to multiply
  // by and the bound has to come from something else.
  cases.back().second.header().record(RT::ArraySinglePrimitive).i32(1).i32(kMax).u8(static_cast<std::uint8_t>(PrimitiveType::Decimal)).str("1");

  for (auto& [what, stream] : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::string error = readError(stream.bytes());
    EXPECT_FALSE(error.empty()) << what;
    // The time limit catches a reader that allocates nothing but still loops through the claimed
    // count.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
  }
}

TEST(NrbfReader, HugeRunOfNullsCostsNothing) {
  // Ten bytes may describe two billion nulls: valid, and stored as nothing.
  StreamBuilder s;
  // The array's length and the run are both 0x7FFFFFFF, so the one run fills the array exactly.
  s.header().record(RT::ArraySingleObject).i32(1).i32(0x7FFFFFFF).record(RT::ObjectNullMultiple).i32(0x7FFFFFFF).end();
  const NrbfGraph g = readOk(s.bytes());
  EXPECT_EQ(g.root()->length, 0x7FFFFFFF);
  EXPECT_TRUE(g.root()->elements.empty());
  // An index with nothing stored for it reads as null, even deep inside the run.
  EXPECT_TRUE(g.root()->element(123456789).isNull());
}

TEST(NrbfReader, NestingDeeperThanTheLimitIsRefused) {
  // Inline records nested N deep: class "N" with one Object member holding the next.
  auto nested = [](int depth) {
    StreamBuilder s;
    // Object 1 defines the layout that every deeper record reuses by id.
    s.header().library(2, "L").objectClass(1, "N", {"next"}, 2);
    // Each record stands as the next value of the one before it, so every turn goes one level
    // deeper; the null after the loop ends the innermost object.
    for (int i = 0; i < depth; ++i) s.record(RT::ClassWithId).i32(10 + i).i32(1);
    s.null().end();
    return s;
  };
  // Forty levels stay under the default limit of 64. The 5000 below go far beyond it and must end
  // in a message, not in an exhausted stack.
  EXPECT_TRUE(NrbfReader::read(nested(40).bytes()));
  const std::string error = readError(nested(5000).bytes());
  EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
  NrbfReaderLimits strict;
  strict.maxDepth = 8;
  // The same stream that passed above is refused with a limit of 8, which shows that the limit
  // passed in is used.
  EXPECT_FALSE(NrbfReader::read(nested(40).bytes(), strict));
}

TEST(NrbfReader, ReferenceCyclesReadAsAGraph) {
  StreamBuilder s;
  // Object 1 points to 3 and 3 points back to 1, so the first reference looks ahead and the second
  // looks back.
  s.header().library(2, "L").objectClass(1, "N", {"next"}, 2).reference(3);
  s.record(RT::ClassWithId).i32(3).i32(1).reference(1).end();
  const NrbfGraph g = readOk(s.bytes());
  const NrbfObject* other = g.resolve(*g.root()->member("next"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(g.resolve(*other->member("next")), g.root());
  // Writing it back terminates too.
  EXPECT_EQ(NrbfWriter::write(g), s.bytes());
}

TEST(NrbfReader, EveryTruncationFailsCleanly) {
  const std::vector<std::uint8_t> bytes = NrbfWriter::write(nrbf_test::makeSampleGraph());
  // The loop stops one byte short of the whole stream, so every prefix lacks at least the end of
  // the message and none may be accepted.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(NrbfReader::read(prefix)) << "prefix of " << n << " bytes";
  }
}

TEST(NrbfReader, CorruptedBytesNeverCrash) {
  // Random damage: the reader may accept or refuse, but must not crash, hang or trip the
  // sanitizers, and a stream it accepts must write back without throwing anything but
  // the writer's own refusal.
  const std::vector<std::uint8_t> clean = NrbfWriter::write(nrbf_test::makeSampleGraph());
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(20240517);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes = clean;
    // One to four bytes are overwritten. The same position may be hit twice, or given the value it
    // already had, so some rounds change less.
    const int damage = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < damage; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    const NrbfReadResult r = NrbfReader::read(bytes);
    if (!r) continue;
    ++accepted;
    // Only the writer's own refusal is caught; any other exception escapes and fails the test.
    try {
      NrbfWriter::write(*r.graph);
    } catch (const std::invalid_argument&) {
    }
  }
  // Without this the loop could pass with every stream refused, and the writer would never have
  // been tried on a damaged graph.
  EXPECT_GT(accepted, 0) << "some damage (inside values) leaves a valid stream";
}

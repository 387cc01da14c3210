// Our reader and writer against the reference serialiser, both ways: the checker's Probe
// fixture touches every kind of value the format carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"
#include "tools/nrbf-mono-checker/MonoChecker.h"

using namespace nrbf;

namespace {

// The stream buffer iterator copies every byte, white space included. A file that cannot be opened
// gives an empty vector.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the checker can read the complete
// file straight afterwards.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Shares one prepared checker among the tests of the suite. Every test exchanges streams with it
// through files in the same work directory.
class NrbfMono : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    checker_ = new nrbf_checker::MonoChecker(GM_TEST_WORK_DIR "/kit-mono");
    // The outcome is stored instead of asserted here so that SetUp can fail each test with the
    // checker's own message.
    ready_ = checker_->prepare();
  }
  static void TearDownTestSuite() { delete checker_; }
  void SetUp() override { ASSERT_TRUE(ready_) << checker_->error(); }

  static std::string path(const std::string& name) { return GM_TEST_WORK_DIR "/kit-mono/" + name; }

  // Has the reference write its Probe stream and returns the bytes. It uses EXPECT because ASSERT
  // needs a function returning void; a failed run is reported and the caller goes on.
  static std::vector<std::uint8_t> monoProbe() {
    const auto r = checker_->run({"probe-write", path("probe.mono.bin")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return readBytes(path("probe.mono.bin"));
  }

  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
  static inline nrbf_checker::MonoChecker* checker_ = nullptr;
  static inline bool ready_ = false;
};

}  // namespace

TEST_F(NrbfMono, ReadsEverythingTheReferenceWrites) {
  // Kept in a variable because the graph, and every object pointer taken below, lives inside this
  // result.
  const NrbfReadResult read = NrbfReader::read(monoProbe());
  ASSERT_TRUE(read) << read.error;
  const NrbfGraph& g = *read.graph;
  const NrbfObject& p = *g.root();
  EXPECT_EQ(p.className(), "Probe");
  // rfind from position 0 returns 0 only when the text starts with the prefix, so whatever follows
  // the version is not compared.
  EXPECT_EQ(p.layout->libraryName.rfind("GravelmawData, Version=0.0.0.0", 0), 0u);
  EXPECT_EQ(p.member("C")->bits(), 0xDFu);
  // This is above the largest signed 64-bit value, about 9.22e18, so it would come out negative if
  // read as signed.
  EXPECT_EQ(p.member("U64")->bits(), 18000000000000000000ULL);
  EXPECT_EQ(p.member("F")->asSingle(), 3.14159274f);
  // Compared as text because the trailing zero is part of a decimal and would be lost in a
  // floating-point number.
  EXPECT_EQ(*g.decimalText(*p.member("M")), "-12.50");
  // Both members must carry the same id, so sharing one object is kept and not turned into two
  // copies.
  EXPECT_EQ(p.member("Shared")->referenceId(), p.member("Again")->referenceId());
  EXPECT_TRUE(p.member("Missing")->isNull());

  const NrbfObject* chars = g.resolve(*p.member("Chars"));
  ASSERT_NE(chars, nullptr);
  // 0x20AC is the euro sign, which takes three bytes in UTF-8, so the reader has to decode
  // characters of more than one byte.
  EXPECT_EQ(chars->element(2).bits(), 0x20ACu);

  const NrbfObject* items = g.resolve(*p.member("Items"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->length, 300);
  const NrbfObject* first = g.resolve(items->element(0));
  const NrbfObject* second = g.resolve(items->element(299));
  ASSERT_TRUE(first && second);
  // The first and last items point at each other; comparing addresses shows the cycle leads back
  // to the same objects.
  EXPECT_EQ(g.resolve(*first->member("Next")), second);
  EXPECT_EQ(g.resolve(*second->member("Next")), first);

  const NrbfObject* intList = g.resolve(*p.member("IntList"));
  ASSERT_NE(intList, nullptr);
  // A .NET list keeps its count apart from its backing array, which may have spare slots, so the
  // length of _items alone would not give the number of entries.
  EXPECT_EQ(intList->member("_size")->asInt32(), 3);
  EXPECT_EQ(g.resolve(*intList->member("_items"))->element(2).asInt32(), 9);

  const NrbfObject* grid = g.resolve(*p.member("Grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 3}));
  // Elements are stored row by row: with rows of 3, index 4 is row 1, column 1 (1 * 3 + 1), the
  // fifth value.
  EXPECT_EQ(grid->element(4).asInt32(), 5);

  const NrbfObject* point = g.resolve(*p.member("Point"));
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->valueType);
  EXPECT_EQ(point->member("X")->asSingle(), 1.5f);
  EXPECT_EQ(g.resolve(*p.member("Self")), &p);
}

TEST_F(NrbfMono, OurStreamIsTheReferenceStreamByteForByte) {
  // Read the reference's stream and write the graph again: every record, id and null run
  // comes out as the reference wrote it, and the reference reads ours to the same values.
  const std::vector<std::uint8_t> mono = monoProbe();
  const NrbfReadResult read = NrbfReader::read(mono);
  ASSERT_TRUE(read) << read.error;
  const std::vector<std::uint8_t> ours = NrbfWriter::write(*read.graph);
  EXPECT_EQ(ours, mono);

  writeBytes(path("probe.ours.bin"), ours);
  const auto fromOurs = checker_->run({"probe-dump", path("probe.ours.bin")});
  const auto fromMono = checker_->run({"probe-dump", path("probe.mono.bin")});
  ASSERT_EQ(fromOurs.exitCode, 0) << fromOurs.err;
  // The two dumps come from the reference alone, so this compares what it understood from each
  // file without relying on our reader.
  EXPECT_EQ(fromOurs.out, fromMono.out);
  // Equal dumps could still both lack the cycle, so it is looked for by name.
  EXPECT_NE(fromOurs.out.find("Cycle=true"), std::string::npos) << fromOurs.out;
}

TEST_F(NrbfMono, ReferenceRefusesWhatWeRefuse) {
  // A sanity check of the checker itself: a stream cut short is refused there too, so a
  // passing dump above means the stream was really read.
  std::vector<std::uint8_t> cut = monoProbe();
  cut.resize(cut.size() / 2);
  writeBytes(path("probe.cut.bin"), cut);
  EXPECT_NE(checker_->run({"probe-dump", path("probe.cut.bin")}).exitCode, 0);
  EXPECT_FALSE(NrbfReader::read(cut));
}

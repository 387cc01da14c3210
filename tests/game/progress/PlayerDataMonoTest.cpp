// The save file against the platform's own serialiser (mono), both ways: records it
// writes load here, records written here load there, and for lists filled one entry at a
// time our file is its file byte for byte.
#include <gtest/gtest.h>

#include "game/progress/PlayerDataSerializer.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tools/gravelmaw-save/SaveJson.h"
#include "tools/nrbf-mono-checker/MonoChecker.h"

using progress_test::readBytes;
using progress_test::writeBytes;

namespace {

class PlayerDataMono : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    checker_ = new nrbf_checker::MonoChecker(dir());
    ready_ = checker_->prepare();
  }
  static void TearDownTestSuite() { delete checker_; }
  void SetUp() override { ASSERT_TRUE(ready_) << checker_->error(); }

  static std::string dir() { return GM_TEST_WORK_DIR "/progress-mono"; }
  static std::string path(const std::string& name) { return dir() + "/" + name; }

  // The record as the reference serialiser sees the file.
  static PlayerDataSerializeable monoView(const std::string& file) {
    const auto r = checker_->run({"save-dump", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    try {
      return SaveJson::FromJson(nlohmann::ordered_json::parse(r.out));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << r.out;
      return {};
    }
  }

  static std::string monoFixture(const std::string& kind) {
    const std::string file = path(kind + ".mono.bin");
    const auto r = checker_->run({"save-write", kind, file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return file;
  }

  static inline nrbf_checker::MonoChecker* checker_ = nullptr;
  static inline bool ready_ = false;
};

const char* const kFixtures[] = {"typical", "fresh", "nulls", "shared", "spare", "empty"};

}  // namespace

TEST_F(PlayerDataMono, RecordsTheReferenceWritesLoadHere) {
  // Null strings, one string object in two members, lists with large spare capacity
  // (runs of nulls of every length class) and a fresh record with empty lists.
  for (const char* kind : kFixtures) {
    const std::string file = monoFixture(kind);
    std::string error;
    const auto ours = PlayerDataSerializer::Deserialize(readBytes(file), error);
    ASSERT_TRUE(ours) << kind << ": " << error;
    EXPECT_EQ(*ours, monoView(file)) << kind;
  }
}

TEST_F(PlayerDataMono, RecordsWrittenHereLoadInTheReference) {
  for (const char* kind : kFixtures) {
    const PlayerDataSerializeable record = monoView(monoFixture(kind));
    const std::string file = path(std::string(kind) + ".ours.bin");
    writeBytes(file, PlayerDataSerializer::Serialize(record));
    EXPECT_EQ(monoView(file), record) << kind;
  }
  // Every member away from its default, with floats that are easy to get wrong.
  const PlayerDataSerializeable full = progress_test::fullRecord();
  writeBytes(path("full.ours.bin"), PlayerDataSerializer::Serialize(full));
  EXPECT_EQ(monoView(path("full.ours.bin")), full);
}

TEST_F(PlayerDataMono, OurFileIsTheReferenceFileByteForByte) {
  for (const char* kind : {"typical", "fresh"}) {
    const std::string file = monoFixture(kind);
    const std::vector<std::uint8_t> mono = readBytes(file);
    std::string error;
    const auto record = PlayerDataSerializer::Deserialize(mono, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(PlayerDataSerializer::Serialize(*record), mono) << kind;
  }
}

TEST_F(PlayerDataMono, ReferenceRewritesOurFileToTheSameRecord) {
  const PlayerDataSerializeable full = progress_test::fullRecord();
  writeBytes(path("full.bin"), PlayerDataSerializer::Serialize(full));
  const auto r = checker_->run({"save-roundtrip", path("full.bin"), path("full.again.bin")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string error;
  const auto back = PlayerDataSerializer::Deserialize(readBytes(path("full.again.bin")), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, full);
  EXPECT_EQ(readBytes(path("full.again.bin")), readBytes(path("full.bin")));
}

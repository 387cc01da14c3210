// The save file on disk: replaced whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "tests/game/progress/ProgressTestSupport.h"

using progress_test::readBytes;
using progress_test::TempDir;
using progress_test::writeBytes;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(SaveFile, WriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("GameState.Gd");
  std::string error;
  ASSERT_TRUE(SaveFile::WriteAtomically(path, bytesOf("first"), error)) << error;
  ASSERT_TRUE(SaveFile::WriteAtomically(path, bytesOf("second, longer"), error)) << error;
  const SaveFile::ReadResult read = SaveFile::Read(path);
  EXPECT_EQ(read.status, SaveFile::ReadStatus::Read);
  EXPECT_EQ(read.bytes, bytesOf("second, longer"));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SaveFile, FailedWriteKeepsThePreviousFile) {
  TempDir dir;
  const std::string path = dir.file("GameState.Gd");
  writeBytes(path, bytesOf("previous"));
  // Something in the way of the temporary file: the write cannot even start.
  std::filesystem::create_directory(path + ".tmp");
  std::string error;
  EXPECT_FALSE(SaveFile::WriteAtomically(path, bytesOf("new"), error));
  EXPECT_NE(error.find("GameState.Gd.tmp"), std::string::npos) << error;
  EXPECT_EQ(readBytes(path), bytesOf("previous"));

  // A directory that does not exist: nothing is created, the error says so.
  EXPECT_FALSE(SaveFile::WriteAtomically(dir.file("missing/GameState.Gd"), bytesOf("x"), error));
}

TEST(SaveFile, CrashDuringSaveLeavesThePreviousRecordLoadable) {
  // The save runs in a child process that dies at a point inside the write, as the game
  // would on a crash or a power cut; the parent then finds the old record intact. "fast"
  // forks without re-running the test, so the child writes to this test's directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  PlayerDataSerializeable previous = progress_test::fullRecord();
  PlayerDataSerializeable changed = previous;
  changed.PlayerGold += 1000;
  changed.CarsList.push_back({});

  for (const char* stage : {"half-written", "before-rename"}) {
    TempDir dir;
    const std::string path = dir.file("GameState.Gd");
    std::string error;
    ASSERT_TRUE(SaveFile::WriteAtomically(path, PlayerDataSerializer::Serialize(previous), error));

    EXPECT_EXIT(
        {
          SaveFile::SetInterruptHookForTests([stage](std::string_view at) {
            if (at == stage) _exit(3);
          });
          std::string e;
          SaveFile::WriteAtomically(path, PlayerDataSerializer::Serialize(changed), e);
          _exit(0);
        },
        ::testing::ExitedWithCode(3), "")
        << stage;

    const SaveFile::ReadResult read = SaveFile::Read(path);
    ASSERT_EQ(read.status, SaveFile::ReadStatus::Read) << stage;
    const auto loaded = PlayerDataSerializer::Deserialize(read.bytes, error);
    ASSERT_TRUE(loaded) << stage << ": " << error;
    EXPECT_EQ(*loaded, previous) << stage;
    EXPECT_TRUE(std::filesystem::exists(path + ".tmp")) << "the crash left its temporary file: " << stage;

    // The next save goes through over the leftover.
    ASSERT_TRUE(SaveFile::WriteAtomically(path, PlayerDataSerializer::Serialize(changed), error)) << error;
    EXPECT_EQ(*PlayerDataSerializer::Deserialize(SaveFile::Read(path).bytes, error), changed);
  }
}

TEST(SaveFile, ReadTellsMissingFromUnreadable) {
  TempDir dir;
  EXPECT_EQ(SaveFile::Read(dir.file("none")).status, SaveFile::ReadStatus::Missing);
  EXPECT_EQ(SaveFile::Read(dir.path()).status, SaveFile::ReadStatus::Failed) << "a directory";

  // Larger than any save: refused before reading (the file is sparse, it costs no disk).
  const std::string huge = dir.file("huge");
  writeBytes(huge, {});
  std::filesystem::resize_file(huge, SaveFile::kMaxBytes + 1);
  const SaveFile::ReadResult read = SaveFile::Read(huge);
  EXPECT_EQ(read.status, SaveFile::ReadStatus::Failed);
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_NE(read.error.find("too large"), std::string::npos);

  writeBytes(dir.file("empty"), {});
  EXPECT_EQ(SaveFile::Read(dir.file("empty")).status, SaveFile::ReadStatus::Read);
}

TEST(SaveFile, MoveAsideKeepsEveryUnreadableFile) {
  TempDir dir;
  const std::string path = dir.file("GameState.Gd");
  std::string error;
  writeBytes(path, bytesOf("one"));
  EXPECT_EQ(SaveFile::MoveAside(path, error), path + ".corrupt");
  writeBytes(path, bytesOf("two"));
  EXPECT_EQ(SaveFile::MoveAside(path, error), path + ".corrupt.1");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(readBytes(path + ".corrupt"), bytesOf("one"));
  EXPECT_EQ(readBytes(path + ".corrupt.1"), bytesOf("two"));
  EXPECT_EQ(SaveFile::MoveAside(dir.file("none"), error), "");
  EXPECT_FALSE(error.empty());
}

// gravelmaw-save: JSON that says exactly what the save holds, and a writer that refuses
// JSON it cannot make sense of instead of guessing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/progress/PlayerDataSerializer.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tools/gravelmaw-save/SaveJson.h"

using progress_test::readBytes;
using progress_test::TempDir;
using progress_test::writeBytes;

namespace {

// The save helpers deal in raw bytes, so text read this way keeps every newline and odd byte,
// which the exact output comparisons below rely on.
std::string readText(const std::string& path) {
  const auto b = readBytes(path);
  return {b.begin(), b.end()};
}

void writeText(const std::string& path, const std::string& text) { writeBytes(path, {text.begin(), text.end()}); }

// An exitCode of -1 means the command did not end with a normal exit, so it can't be mistaken for
// one of the codes the tests expect.
struct ToolRun {
  int exitCode;
  std::string out, err;
};

// Runs the tool with `input` on standard input; paths come from the test's own directory.
ToolRun tool(const TempDir& dir, const std::string& args, const std::string& input = "") {
  // The input file is written even when input is empty: the shell could not redirect from a
  // missing file, and an earlier call's input in the same directory would otherwise be fed in
  // again.
  writeText(dir.file("stdin"), input);
  // args goes in unquoted so that one string can carry several words, which is why callers put
  // their own single quotes around paths. With args empty the tool runs with no arguments at all.
  const std::string command = std::string("'") + GM_SAVE_TOOL + "' " + args + " < '" + dir.file("stdin") + "' > '" +
                              dir.file("stdout") + "' 2> '" + dir.file("stderr") + "'";
  // std::system gives a wait status, not the exit code, so it has to be taken apart with the
  // WIFEXITED and WEXITSTATUS macros.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(dir.file("stdout")), readText(dir.file("stderr"))};
}

}  // namespace

TEST(SaveJson, FloatsComeBackBitForBit) {
  // The values are chosen to break careless conversions: fractions with no exact binary form,
  // negative zero, the largest odd 24-bit integer, both ends of the normal range, subnormals, and
  // infinities and NaN, which JSON numbers can't express and nlohmann would dump as null.
  const float cases[] = {0.1f,
                         1.0f / 3.0f,
                         -0.0f,
                         1500.0f,
                         16777215.0f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         1e-40f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  PlayerDataSerializeable r;
  for (float f : cases) r.BestTime.push_back(f);
  // Going through text, not just the json object, puts the printing and parsing of the digits
  // under test too.
  const std::string text = SaveJson::ToJson(r).dump();
  const PlayerDataSerializeable back = SaveJson::FromJson(nlohmann::ordered_json::parse(text));
  ASSERT_EQ(back.BestTime.size(), std::size(cases));
  // Bits are compared because == would fail for NaN, which never equals itself, and would let -0.0
  // come back as 0.0 unnoticed.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.BestTime[i]), std::bit_cast<std::uint32_t>(cases[i])) << text;
  // A float merely widened to double would print 0.1f as 0.10000000149011612, so this catches a
  // lost shortest form even when the bits survive.
  EXPECT_NE(text.find("[0.1,0.33333334,-0.0,1500.0"), std::string::npos) << "shortest exact decimals: " << text;
}

TEST(SaveJson, EveryMemberRoundTripsAndKeysFollowTheFile) {
  const PlayerDataSerializeable full = progress_test::fullRecord();
  const nlohmann::ordered_json json = SaveJson::ToJson(full);
  EXPECT_EQ(SaveJson::FromJson(nlohmann::ordered_json::parse(json.dump())), full);
  // ordered_json keeps insertion order where plain nlohmann::json sorts its keys, so the first and
  // last key show that the members were added in sequence.
  EXPECT_EQ(json.begin().key(), "PlayerGold");
  EXPECT_EQ((--json.end()).key(), "countryCode");
  // json is const, so operator[] can't add what is absent: the fixture must hold at least two
  // cars. The value must be a JSON boolean, as a number 1 would not equal true.
  EXPECT_EQ(json["CarsList"][1]["isFullyUpgraded"], true);
}

TEST(SaveJson, RefusesWhatItCannotMeanExactly) {
  // message is only a fragment to look for in the exception text. List positions in it count from
  // zero, so CarsList[1] is the second car. The integers lie one step outside the 32-bit limits,
  // and -3.5e38 lies just past the largest float, about 3.4e38.
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"PlayerGld": 1})", "\"PlayerGld\": unknown member"},
      {R"({"PlayerGold": 1.5})", "\"PlayerGold\": expected a whole number"},
      {R"({"PlayerGold": 2147483648})", "out of the 32-bit range"},
      {R"({"PlayerGold": -2147483649})", "out of the 32-bit range"},
      {R"({"isSoundOn": 1})", "\"isSoundOn\": expected true or false"},
      {R"({"CarsList": {}})", "\"CarsList\": expected an array"},
      {R"({"CarsList": [{"ID": 1}, {"Speed": "fast"}]})", "\"CarsList[1].Speed\": expected a number"},
      {R"({"envioronmentList": [{"Locked": true}]})", "\"envioronmentList[0].Locked\": unknown member"},
      {R"({"playerName": 7})", "\"playerName\": expected a string"},
      {R"({"CarsList": [{"Speed": 1e300}]})", "\"CarsList[0].Speed\": outside the range of a float"},
      {R"({"BestTime": [1500, -3.5e38]})", "\"BestTime[1]\": outside the range of a float"},
      {R"([1, 2])", "expected an object"},
  };
  for (const auto& c : cases) {
    try {
      // Each text is valid JSON, so the refusal must come from FromJson. A parse error from
      // nlohmann is not a std::runtime_error and would escape the catch below.
      SaveJson::FromJson(nlohmann::ordered_json::parse(c.json));
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << ": " << e.what();
    }
  }
  // Keys left out keep a new record's values.
  const PlayerDataSerializeable partial = SaveJson::FromJson(nlohmann::ordered_json::parse(R"({"Rank": 4})"));
  PlayerDataSerializeable expected;
  expected.Rank = 4;
  EXPECT_EQ(partial, expected);
  // Lists and strings may be null, as the file format (and the .NET serialiser) has them.
  const PlayerDataSerializeable nulls = SaveJson::FromJson(nlohmann::ordered_json::parse(
      R"({"CarsList": null, "envioronmentList": null, "BestTime": null, "playerName": null, "countryCode": null})"));
  // Only playerName is set by hand; for the other four members null must give what a default
  // record already holds.
  PlayerDataSerializeable empty;
  empty.playerName = "";
  EXPECT_EQ(nulls, empty);
}

TEST(GravelmawSaveTool, WriteThenDumpGivesTheSameRecord) {
  TempDir dir;
  const std::string save = dir.file("GameState.Gd");
  // The indent of 2 must match the tool's own, because its dump is later compared with this text
  // character by character.
  const std::string json = SaveJson::ToJson(progress_test::fullRecord()).dump(2);
  const ToolRun written = tool(dir, "write '" + save + "'", json);
  ASSERT_EQ(written.exitCode, 0) << written.err;
  std::string error;
  // Reading the save with the game's deserializer checks the written file independently of the
  // tool's dump command.
  EXPECT_EQ(PlayerDataSerializer::Deserialize(readBytes(save), error), progress_test::fullRecord()) << error;

  const ToolRun dumped = tool(dir, "dump '" + save + "'");
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  EXPECT_EQ(dumped.out, json + "\n");
}

TEST(GravelmawSaveTool, ErrorsSayWhatAndLeaveTheFileAlone) {
  TempDir dir;
  const std::string save = dir.file("GameState.Gd");
  // An empty object is a valid record of default values, which gives the refused writes below a
  // real save to leave untouched.
  ASSERT_EQ(tool(dir, "write '" + save + "'", "{}").exitCode, 0);
  const std::vector<std::uint8_t> before = readBytes(save);

  ToolRun r = tool(dir, "write '" + save + "'", R"({"PlayerGold": "lots"})");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("\"PlayerGold\": expected a whole number"), std::string::npos) << r.err;
  // The earlier input parsed but held a wrong type; this one fails in the parser. The byte
  // comparison after it covers both refusals.
  r = tool(dir, "write '" + save + "'", "{ not json");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("bad record"), std::string::npos) << r.err;
  EXPECT_EQ(readBytes(save), before);

  writeText(dir.file("garbage"), "this is no save file");
  r = tool(dir, "dump '" + dir.file("garbage") + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("is not a readable save"), std::string::npos) << r.err;
  // Standard output stays empty on failure, so a redirected dump never holds half a record.
  EXPECT_TRUE(r.out.empty());

  EXPECT_EQ(tool(dir, "dump '" + dir.file("missing") + "'").exitCode, 1);
  // Exit code 2 is for a command line the tool doesn't understand, while 1 is for a proper command
  // that failed.
  EXPECT_EQ(tool(dir, "frobnicate x").exitCode, 2);
  EXPECT_EQ(tool(dir, "").exitCode, 2);
}

// The save controller as the game meets it: created from the menu scene's template object,
// loading GameState.Gd from the data directory or building a fresh record.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "game/progress/BackgroundSave.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tests/kits/nrbf/StreamBuilder.h"

using engine::GameObject;
using engine::LogSink;
using progress_test::readBytes;
using progress_test::writeBytes;

namespace {

// The values of a template without any scene objects. makeTemplate() turns them into components,
// and the tests compare records against the same values.
struct Template {
  std::int32_t gold = 750, cash = 2500, nitros = 3;
  std::vector<PlayerCar> cars;
  std::vector<PlayerEnvironment> arenas;
};

// Gives each vehicle different numbers so that a mixed-up field or entry shows. For i = 2 the ID
// is 102, the prices are 2000 and 502, the speed is 0.7 and the vehicle is locked. IDs start at
// 101 and so cannot be mistaken for positions; only the first vehicle is unlocked and only the
// third is fully upgraded.
PlayerCar templateCar(int i) {
  return {100 + i, 1000 * i, 500 + i, 0, 0.5f + 0.1f * static_cast<float>(i), 0.25f, 0.75f, 0.125f * static_cast<float>(i),
          i > 1, i == 3};
}

// Entries depend on their position alone, so a smaller template is the beginning of a larger one.
// The tests that top up a saved record rely on this. The first arena costs 0 and is open, while
// the third costs 8000 and is locked.
Template templateOf(int cars, int arenas) {
  Template t;
  for (int i = 1; i <= cars; ++i) t.cars.push_back(templateCar(i));
  for (int i = 1; i <= arenas; ++i) t.arenas.push_back({i, 4000 * (i - 1), i > 1});
  return t;
}

class PlayerDataControllerTest : public ::testing::Test, public engine::EngineFixture {
 protected:
  // The path must be set before a controller wakes, since waking already reads or writes the save.
  void SetUp() override { engine::Application::setPersistentDataPath(dir_.path()); }

  std::string savePath() const { return dir_.file("GameState.Gd"); }

  // Builds the template as the controller expects it: a PlayerData on the parent and one child
  // object for each vehicle and arena. The order of the lists is the order of the entries in the
  // record made from them.
  GameObject* makeTemplate(const Template& t) {
    GameObject* object = Create("DefaultPlayerData");
    auto* data = object->AddComponent<PlayerData>();
    data->PlayerGold = t.gold;
    data->PlayerCash = t.cash;
    data->NitrosCount = t.nitros;
    for (const PlayerCar& c : t.cars) {
      auto* car = Create("Car", &object->transform())->AddComponent<DataContainerCar>();
      car->ID = c.ID;
      car->UnlockPrice = c.UnlockPrice;
      car->UpgradePrice = c.UpgradePrice;
      car->UpgradeLevel = c.UpgradeLevel;
      car->Speed = c.Speed;
      car->Acceleration = c.Acceleration;
      car->Control = c.Control;
      car->N2O = c.N2O;
      car->isLocked = c.isLocked;
      car->isFullyUpgraded = c.isFullyUpgraded;
      data->CarsList.emplace_back(car);
    }
    for (const PlayerEnvironment& e : t.arenas) {
      auto* arena = Create("Arena", &object->transform())->AddComponent<PlayerEnvironmentDefaultData>();
      arena->ID = e.ID;
      arena->UnlockPrice = e.UnlockPrice;
      arena->isLocked = e.isLocked;
      data->envioronmentList.emplace_back(arena);
    }
    return object;
  }

  // As the main menu does: a copy of the controller's template object, its fields set
  // before it wakes.
  PlayerDataController* makeController(GameObject* templateObject) {
    scene().BeginConstruction();
    auto* controller = Create("PlayerDataController")->AddComponent<PlayerDataController>();
    controller->defaultPlayerDataObject = templateObject;
    // The controller wakes here and has its record when this returns. A test that wants a file
    // loaded must write it before, and may read playerData straight after.
    scene().EndConstruction();
    return controller;
  }

  // Writes through the serializer alone, so a save can be put on disk without a controller.
  void writeRecord(const PlayerDataSerializeable& r) { writeBytes(savePath(), PlayerDataSerializer::Serialize(r)); }

  // Reads the file afresh instead of asking the controller, which shows what a next start would
  // find. On a file that does not parse, the check fails with the parser's message and an empty
  // record is returned, so the caller's comparison still runs.
  PlayerDataSerializeable recordOnDisk() {
    std::string error;
    auto r = PlayerDataSerializer::Deserialize(readBytes(savePath()), error);
    EXPECT_TRUE(r) << error;
    return r.value_or(PlayerDataSerializeable{});
  }

  // What a first start makes of a template.
  static PlayerDataSerializeable freshRecord(const Template& t) {
    PlayerDataSerializeable r;
    r.PlayerGold = t.gold;
    r.PlayerCash = t.cash;
    r.NitrosCount = t.nitros;
    r.CarsList = t.cars;
    r.envioronmentList = t.arenas;
    // Each arena gets a best time of 1500 as long as none has been driven. Members not set here
    // keep the defaults of a new record.
    r.BestTime.assign(t.arenas.size(), 1500.0f);
    return r;
  }

  // Each test has a directory of its own and so starts without a save from an earlier one.
  progress_test::TempDir dir_;
};

}  // namespace

TEST_F(PlayerDataControllerTest, FirstStartBuildsTheRecordFromTheTemplate) {
  const Template t = templateOf(5, 4);
  PlayerDataController* controller = makeController(makeTemplate(t));

  EXPECT_EQ(PlayerDataController::Instance.get(), controller);
  const PlayerDataSerializeable& r = controller->playerData;
  EXPECT_EQ(r.PlayerGold, 750) << "the template's gold, not the record's 10000";
  EXPECT_EQ(r.PlayerCash, 2500);
  EXPECT_EQ(r.NitrosCount, 3);
  EXPECT_EQ(r.CarsList, t.cars) << "all ten fields, isLocked and isFullyUpgraded included";
  EXPECT_TRUE(r.CarsList[2].isFullyUpgraded);
  EXPECT_EQ(r.envioronmentList, t.arenas);
  EXPECT_EQ(r.BestTime, std::vector<float>(4, 1500.0f));
  EXPECT_EQ(r, freshRecord(t)) << "everything else as a new record has it";
  // Waking alone has written the file; the test makes no call to Save().
  EXPECT_EQ(recordOnDisk(), r) << "the fresh record is written at once";
  EXPECT_FALSE(LogSink::Contains("Path ")) << "there was no file to read";
}

TEST_F(PlayerDataControllerTest, LoadedRecordIsToppedUpButTheFileWaitsForTheNextSave) {
  // Saved before two more vehicles and one more arena came to the template.
  PlayerDataSerializeable saved = freshRecord(templateOf(3, 2));
  // Each change differs from what the template says for the same entry, so a template value that
  // overwrites a saved one shows up. The first vehicle, for example, costs 1 here and 1000 in the
  // template.
  saved.CarsList[0].UnlockPrice = 1;
  saved.CarsList[1].isLocked = false;
  saved.CarsList[2].UpgradeLevel = 4;
  saved.BestTime[0] = 48.5f;
  saved.PlayerGold = 99999;
  writeRecord(saved);
  // Taken before the controller exists, to compare the file byte for byte after loading.
  const std::vector<std::uint8_t> before = readBytes(savePath());

  const Template t = templateOf(5, 3);
  PlayerDataController* controller = makeController(makeTemplate(t));
  const PlayerDataSerializeable& r = controller->playerData;

  EXPECT_TRUE(LogSink::Contains("Path " + dir_.path() + "/GameState.Gd"));
  EXPECT_EQ(r.PlayerGold, 99999);
  ASSERT_EQ(r.CarsList.size(), 5u);
  EXPECT_EQ(std::vector<PlayerCar>(r.CarsList.begin(), r.CarsList.begin() + 3), saved.CarsList)
      << "saved prices, stats and locks win over the template";
  // The saved list had three vehicles, so the fourth and fifth come from the template, locks
  // included.
  EXPECT_EQ(r.CarsList[3], t.cars[3]);
  EXPECT_EQ(r.CarsList[4], t.cars[4]);
  EXPECT_TRUE(r.CarsList[4].isLocked);
  ASSERT_EQ(r.envioronmentList.size(), 3u);
  EXPECT_EQ(r.envioronmentList[2], t.arenas[2]);
  // The saved time stays and the added third arena gets 1500, which keeps one time for each arena.
  EXPECT_EQ(r.BestTime, (std::vector<float>{48.5f, 1500.0f, 1500.0f}));
  EXPECT_EQ(readBytes(savePath()), before) << "loading does not write";

  controller->Save();
  EXPECT_EQ(recordOnDisk(), r);
}

TEST_F(PlayerDataControllerTest, FewerTemplateEntriesRemoveNothing) {
  PlayerDataSerializeable saved = freshRecord(templateOf(5, 4));
  writeRecord(saved);
  // The template is shorter than the saved lists, and the surplus saved entries must stay.
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 1)));
  EXPECT_EQ(controller->playerData, saved);
}

TEST_F(PlayerDataControllerTest, UnreadableFilesGiveDefaultsAndAreKeptAside) {
  const std::vector<std::uint8_t> good = PlayerDataSerializer::Serialize(progress_test::fullRecord());
  std::vector<std::uint8_t> foreign = good;
  // Same length, another root class name: "PlayerDataSerializeable" -> "PlayerDataSerializeablf".
  const std::string name = "PlayerDataSerializeable";
  // Finds the first place in the stream where the class name is spelled out. Changing its last
  // letter leaves all lengths right, so the stream can still be parsed and only the name is
  // unknown.
  const auto at = std::search(foreign.begin(), foreign.end(), name.begin(), name.end());
  ASSERT_NE(at, foreign.end());
  *(at + static_cast<std::ptrdiff_t>(name.size()) - 1) = 'f';

  using nrbf::RecordType;
  nrbf_test::StreamBuilder hugeCount, deepNesting, danglingId;
  // The array claims 0x7FFFFFFF elements but the stream ends after one. A reader that reserved
  // room by the count alone would ask for gigabytes.
  hugeCount.header().record(RecordType::ArraySinglePrimitive).i32(1).i32(0x7FFFFFFF).u8(8).i32(0).end();
  deepNesting.header().library(2, "L").objectClass(1, "PlayerDataSerializeable", {"CarsList"}, 2);
  // Each record reuses the class description of object 1, whose single member is filled by the
  // record after it. The 10000 records therefore nest inside one another until the null closes the
  // innermost, and a reader that recurses for each level goes just as deep.
  for (int i = 0; i < 10000; ++i) deepNesting.record(RecordType::ClassWithId).i32(10 + i).i32(1);
  deepNesting.null().end();
  // The member points to object 77, which the stream does not define.
  danglingId.header().library(2, "L").objectClass(1, "PlayerDataSerializeable", {"CarsList"}, 2).reference(77).end();

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Whether the bytes are expected beside the save as a .corrupt file. An empty file holds
    // nothing worth keeping.
    bool keptAside;
  } cases[] = {
      {"zero length", {}, false},
      {"truncated mid-stream", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}, true},
      {"garbage", std::vector<std::uint8_t>(500, 0xA5), true},
      {"foreign class", foreign, true},
      {"huge count", hugeCount.bytes(), true},
      {"deep nesting", deepNesting.bytes(), true},
      {"id out of range", danglingId.bytes(), true},
  };
  const Template t = templateOf(2, 2);
  for (const Case& c : cases) {
    // Each case runs under an engine fixture of its own, and the data path is set after it has
    // been created.
    engine::EngineFixture reset;
    engine::Application::setPersistentDataPath(dir_.path());
    // The copy kept by the previous case would otherwise answer for this one.
    std::filesystem::remove(savePath() + ".corrupt");
    writeBytes(savePath(), c.bytes);

    PlayerDataController* controller = makeController(makeTemplate(t));
    EXPECT_EQ(controller->playerData, freshRecord(t)) << c.what;
    // After a failed load the file on disk is already readable again, so the next start does not
    // meet the same damage.
    EXPECT_EQ(recordOnDisk(), freshRecord(t)) << c.what << ": a default record replaces it";
    EXPECT_TRUE(LogSink::Contains("Save file unreadable")) << c.what;
    EXPECT_EQ(std::filesystem::exists(savePath() + ".corrupt"), c.keptAside) << c.what;
    if (c.keptAside) {
      // The kept copy must hold the original bytes, not a shortened or rewritten form.
      EXPECT_EQ(readBytes(savePath() + ".corrupt"), c.bytes) << c.what;
    }
  }
}

TEST_F(PlayerDataControllerTest, EmptyStringsReadBackEmpty) {
  PlayerDataSerializeable saved = freshRecord(templateOf(1, 1));
  saved.playerName = "";
  saved.countryCode = "";
  writeRecord(saved);
  PlayerDataController* controller = makeController(makeTemplate(templateOf(1, 1)));
  EXPECT_EQ(controller->playerData.playerName, "");
  EXPECT_EQ(controller->playerData.countryCode, "");
}

TEST_F(PlayerDataControllerTest, FailedSaveIsLoggedAndLosesNothing) {
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 2)));
  const std::vector<std::uint8_t> before = readBytes(savePath());
  // A save goes to GameState.Gd.tmp first. A directory of that name keeps the file from being
  // opened, so the attempt fails before the real save is touched.
  std::filesystem::create_directory(savePath() + ".tmp");  // the save cannot write

  controller->playerData.PlayerGold = 123456;
  controller->Save();
  EXPECT_TRUE(LogSink::Contains("Save failed, the previous save is kept"));
  EXPECT_TRUE(controller->lastSave().attempted);
  EXPECT_FALSE(controller->lastSave().written) << "callers can tell";
  // The error names the file that could not be written.
  EXPECT_NE(controller->lastSave().error.find("GameState.Gd.tmp"), std::string::npos) << controller->lastSave().error;
  EXPECT_EQ(readBytes(savePath()), before);
  EXPECT_EQ(controller->playerData.PlayerGold, 123456) << "the change stays in memory for the next save";

  std::filesystem::remove(savePath() + ".tmp");
  // Nothing has to be set again after the failure: the same record in memory is written once the
  // way is clear.
  controller->Save();
  EXPECT_EQ(recordOnDisk().PlayerGold, 123456);
  EXPECT_TRUE(controller->lastSave().written);
}

TEST_F(PlayerDataControllerTest, DefaultsReplaceTheRecordInPlace) {
  // Other parts keep a reference to the record (the garage takes it when it opens).
  writeRecord(progress_test::fullRecord());
  const Template t = templateOf(3, 2);
  PlayerDataController* controller = makeController(makeTemplate(t));
  // Bound before the defaults are loaded. If loading them put a new record or controller in place
  // of the old one, this reference would go on showing old values or dangle.
  const PlayerDataSerializeable& kept = PlayerDataController::Instance->playerData;
  // The gold of the written record, which shows that the file was loaded and that the defaults
  // below do change something.
  EXPECT_EQ(kept.PlayerGold, 1234);
  controller->LoadSaveDeafultData();
  EXPECT_EQ(kept, freshRecord(t));
  EXPECT_EQ(recordOnDisk(), freshRecord(t));
}

TEST_F(PlayerDataControllerTest, MissingTemplateStillStarts) {
  PlayerDataController* controller = makeController(nullptr);
  EXPECT_TRUE(LogSink::Contains("no PlayerData template"));
  // The gold of a record that no template has filled in; the vehicle list stays empty for the same
  // reason.
  EXPECT_EQ(controller->playerData.PlayerGold, 100);
  EXPECT_TRUE(controller->playerData.CarsList.empty());
  // Even without a template the new record is written.
  EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(PlayerDataControllerTest, ControllerOutlivesSceneChanges) {
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  PlayerDataController* controller = makeController(makeTemplate(templateOf(1, 1)));
  // Changed in memory and not saved. Finding 5 after the scene change proves that the same record
  // lived on and was not loaded again from disk.
  controller->playerData.Rank = 5;
  LoadScene("Elsewhere");
  // Stops the test here if the controller went away with its scene, before the next line follows
  // the reference.
  ASSERT_TRUE(PlayerDataController::Instance.usable());
  EXPECT_EQ(PlayerDataController::Instance->playerData.Rank, 5);
}

// ---- members out of range ------------------------------------------------------------------

namespace {

// The garage of a new save, with speeds like the game's (km/h).
Template gameTemplate() {
  // The speeds of templateOf() lie between 0.6 and 1.0. They are replaced with 120 to 160, so that
  // the limits on speed are tried with numbers of a natural size.
  Template t = templateOf(5, 4);
  for (std::size_t i = 0; i < t.cars.size(); ++i) t.cars[i].Speed = 120.0f + 10.0f * static_cast<float>(i);
  return t;
}

// Given to the controller as ladderLevels. The last unlocked level may be one higher, 16, when the
// whole ladder has been won.
constexpr int kLadderLevels = 15;

// What a match needs of the record it starts from: a truck and an arena that exist with usable
// numbers, a ladder position inside the ladder, balances that are balances.
::testing::AssertionResult Playable(const PlayerDataSerializeable& r, const Template& t) {
  auto fail = [](const std::string& why) { return ::testing::AssertionFailure() << why; };
  // Vehicle and arena numbers in the record start at 1, so entry n is found at index n - 1.
  const std::int32_t car = r.CurrentSelectedVehicle, arena = r.CurrentEnvironment;
  if (car < 1 || car > static_cast<std::int32_t>(r.CarsList.size())) return fail("no truck " + std::to_string(car));
  const float speed = r.CarsList[static_cast<std::size_t>(car - 1)].Speed;
  // A damaged save may hold more vehicles than the template has; those are measured against the
  // fifth.
  const float templateSpeed = t.cars[static_cast<std::size_t>(std::min<std::int32_t>(car, 5) - 1)].Speed;
  // The speed may be between a quarter and four times the template's: for the second truck, with
  // 130, from 32.5 to 520. NaN needs its own test, because both comparisons are false for it and
  // would let it through.
  if (!std::isfinite(speed) || speed < templateSpeed / 4 || speed > templateSpeed * 4)
    return fail("the truck's speed is " + std::to_string(speed));
  if (arena < 1 || arena > static_cast<std::int32_t>(r.envioronmentList.size())) return fail("no arena " + std::to_string(arena));
  // More best times than arenas are accepted; only a missing one would leave an arena without a
  // time to compare with.
  if (r.BestTime.size() < r.envioronmentList.size()) return fail("an arena without a best time");
  for (float best : r.BestTime)
    if (!std::isfinite(best) || best <= 0) return fail("a best time of " + std::to_string(best));
  if (r.SelectedControl < 0 || r.SelectedControl > 2) return fail("control " + std::to_string(r.SelectedControl));
  // The selected level is held against the unlocked one, so both have to be checked together:
  // selecting 6 with 5 unlocked is out of range although the ladder has a level 6.
  if (r.LastUnlockedLevel < 1 || r.LastUnlockedLevel > kLadderLevels + 1 || r.currentSelectLevel < 1 ||
      r.currentSelectLevel > r.LastUnlockedLevel)
    return fail("ladder at " + std::to_string(r.currentSelectLevel) + " of " + std::to_string(r.LastUnlockedLevel));
  // Balances may be zero, but the rank starts at 1.
  if (r.PlayerGold < 0 || r.PlayerCash < 0 || r.NitrosCount < 0 || r.xpoints < 0 || r.Rank < 1)
    return fail("a balance or rank below its start");
  return ::testing::AssertionSuccess();
}

// The record of a player some matches in.
PlayerDataSerializeable playedRecord(const Template& t) {
  // All values are within range and mostly differ from what a repair would put in their place, so
  // an unneeded repair changes the record and shows up.
  PlayerDataSerializeable r;
  r.PlayerGold = 5400;
  r.PlayerCash = 17250;
  r.NitrosCount = 2;
  r.Rank = 3;
  r.xpoints = 1320;
  r.CarsList = t.cars;
  r.CarsList[1].isLocked = false;
  r.CarsList[1].UpgradeLevel = 2;
  // An upgraded truck is faster than the template's, here 130 * 1.21 = 157.3. That is inside the
  // allowed range, and loading must not set it back.
  r.CarsList[1].Speed *= 1.21f;
  r.envioronmentList = t.arenas;
  r.CurrentSelectedVehicle = 2;
  r.CurrentMode = 4;
  r.CurrentEnvironment = 1;
  r.SelectedControl = 1;
  r.currentSelectLevel = 4;
  // One above the selected level. A selection that is too high is brought down to this number, so
  // the 9 in the table below becomes 5.
  r.LastUnlockedLevel = 5;
  r.BestTime = {71.5f, 1500, 1500, 1500};
  r.playerName = "Rosa";
  r.isPlayerNameSet = true;
  r.multiplayerLevel = 12;
  r.countryCode = "PT";
  return r;
}

}  // namespace

TEST_F(PlayerDataControllerTest, MembersOutOfRangeAreRepairedOneByOneAndTheRestKept) {
  const Template t = gameTemplate();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both functions start from the same good record: one makes the damage that is written to disk,
  // the other makes what loading should turn it into. Where damage leaves another member changed
  // as well, the second function repeats that change. The shortened BestTime needs no repair step,
  // since the three missing times are filled with 1500, which the good record has there already.
  struct Case {
    const char* member;
    std::function<void(PlayerDataSerializeable&)> damage, repaired;
  } cases[] = {
      {"CurrentSelectedVehicle", [](auto& r) { r.CurrentSelectedVehicle = 0; }, [](auto& r) { r.CurrentSelectedVehicle = 1; }},
      {"CurrentSelectedVehicle", [](auto& r) { r.CurrentSelectedVehicle = 99; }, [](auto& r) { r.CurrentSelectedVehicle = 1; }},
      // the first truck the player may drive
      {"CurrentSelectedVehicle", [](auto& r) { r.CurrentSelectedVehicle = -4; r.CarsList[0].isLocked = true; },
       [](auto& r) { r.CurrentSelectedVehicle = 2; r.CarsList[0].isLocked = true; }},
      {"CurrentEnvironment", [](auto& r) { r.CurrentEnvironment = 5; }, [](auto& r) { r.CurrentEnvironment = 1; }},
      {"SelectedControl", [](auto& r) { r.SelectedControl = 3; }, [](auto& r) { r.SelectedControl = 0; }},
      {"LastUnlockedLevel", [](auto& r) { r.LastUnlockedLevel = 0x7F000005; }, [](auto& r) { r.LastUnlockedLevel = 16; }},
      {"LastUnlockedLevel", [](auto& r) { r.LastUnlockedLevel = -1; r.currentSelectLevel = 1; },
       [](auto& r) { r.LastUnlockedLevel = 1; r.currentSelectLevel = 1; }},
      {"currentSelectLevel", [](auto& r) { r.currentSelectLevel = 9; }, [](auto& r) { r.currentSelectLevel = 5; }},
      {"Rank", [](auto& r) { r.Rank = 0; }, [](auto& r) { r.Rank = 1; }},
      {"PlayerGold", [](auto& r) { r.PlayerGold = -16777216; }, [](auto& r) { r.PlayerGold = 0; }},
      {"NitrosCount", [](auto& r) { r.NitrosCount = -1; }, [](auto& r) { r.NitrosCount = 0; }},
      {"BestTime[2]", [nan](auto& r) { r.BestTime[2] = nan; }, [](auto& r) { r.BestTime[2] = 1500; }},
      {"BestTime has 1 entries", [](auto& r) { r.BestTime.resize(1); }, [](auto&) {}},
      {"CarsList[1].Speed", [nan](auto& r) { r.CarsList[1].Speed = nan; }, [&t](auto& r) { r.CarsList[1].Speed = t.cars[1].Speed; }},
      {"CarsList[1].Speed", [](auto& r) { r.CarsList[1].Speed = 1e-30f; }, [&t](auto& r) { r.CarsList[1].Speed = t.cars[1].Speed; }},
      {"CarsList[3].UnlockPrice", [](auto& r) { r.CarsList[3].UnlockPrice = -9000; },
       [&t](auto& r) { r.CarsList[3].UnlockPrice = t.cars[3].UnlockPrice; }},
  };
  PlayerDataController* controller = makeController(makeTemplate(t));
  // Set before the loads of the loop, because the upper limit for the unlocked level comes from
  // it: 0x7F000005 becomes 15 + 1 = 16.
  controller->ladderLevels = kLadderLevels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    PlayerDataSerializeable damaged = playedRecord(t), expected = playedRecord(t);
    c.damage(damaged);
    c.repaired(expected);
    writeRecord(damaged);
    // Messages from the previous case would otherwise satisfy the check for this one, as several
    // cases name the same member.
    LogSink::Clear();
    // One controller serves all cases, so each load must replace the whole record and leave
    // nothing over from the case before.
    controller->Load();
    EXPECT_EQ(controller->playerData, expected) << "only the damaged member changes";
    EXPECT_TRUE(LogSink::Contains(std::string("Save file: ") + c.member));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".corrupt")) << "a record that reads is not set aside";
  }
  // A record within range loads as it is, without a word.
  writeRecord(playedRecord(t));
  // The log has to be empty here, since this time the absence of a message is what counts.
  LogSink::Clear();
  controller->Load();
  EXPECT_EQ(controller->playerData, playedRecord(t));
  EXPECT_FALSE(LogSink::Contains("Save file: "));
}

TEST_F(PlayerDataControllerTest, EverySingleByteChangeOfASaveLoadsPlayableOrIsSetAside) {
  // Thousands of loads, and a synced default save for each file set aside: kept in memory
  // where the system has a memory file system, or the disk's syncs take most of the time.
  std::error_code ec;
  const bool inMemory = std::filesystem::is_directory("/dev/shm", ec);
  engine::TempDirectory memory("gravelmaw-save", inMemory ? "/dev/shm" : std::filesystem::temp_directory_path());
  // Takes the place of the path from SetUp(), and must do so before the controller is created.
  engine::Application::setPersistentDataPath(memory.path());
  const std::string file = memory.path() + "/GameState.Gd";

  const Template t = gameTemplate();
  const std::vector<std::uint8_t> good = PlayerDataSerializer::Serialize(playedRecord(t));
  PlayerDataController* controller = makeController(makeTemplate(t));
  // Without the number of levels the repair would not know the ladder length that Playable()
  // checks against.
  controller->ladderLevels = kLadderLevels;
  int repaired = 0, setAside = 0;
  // Tries each position in the file with up to three values, one change at a time, so damage to
  // lengths, type codes and plain values is all covered.
  for (std::size_t at = 0; at < good.size(); ++at) {
    // Zero, the largest positive high byte and all ones: the counts, sizes, ids and float
    // exponents they hit become 0, huge, negative, NaN or tiny.
    for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
      // Writing the value that is already there would be no damage.
      if (value == good[at]) continue;
      // Starts from the good bytes each time, so changes do not add up.
      std::vector<std::uint8_t> bytes = good;
      bytes[at] = value;
      writeBytes(file, bytes);
      // Clearing the copy and the log ties both checks below to this load alone.
      std::filesystem::remove(file + ".corrupt");
      LogSink::Clear();
      controller->Load();
      const std::string where = "byte " + std::to_string(at) + " = " + std::to_string(value);
      // There are two permitted outcomes. A stream that cannot be read is kept aside and replaced
      // by the defaults; one that can be read must give a playable record, repaired or not.
      if (LogSink::Contains("Save file unreadable")) {
        ++setAside;
        ASSERT_TRUE(std::filesystem::exists(file + ".corrupt")) << where;
        ASSERT_EQ(controller->playerData, freshRecord(t)) << where;
      } else {
        ASSERT_TRUE(Playable(controller->playerData, t)) << where;
        // A change may also give another value within range, such as a different cash amount. That
        // is accepted without a message and counted on neither side.
        if (LogSink::Contains("Save file: ")) ++repaired;
      }
    }
  }
  // Both ways out were taken: the loop did meet damage of either kind.
  EXPECT_GT(repaired, 10);
  EXPECT_GT(setAside, 10);
}

TEST_F(PlayerDataControllerTest, SavesOffTheFrameEndWithTheNewestRecordAndNeverOvertakeALaterSave) {
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 2)));
  // The background writer and its counters are shared by the whole process, so only the
  // differences from here on belong to this test.
  const auto writtenBefore = BackgroundSave::Shared().written();
  const auto droppedBefore = BackgroundSave::Shared().superseded();
  for (int gold = 1; gold <= 200; ++gold) {
    // The record changes again while earlier saves may still be waiting, so each handover has to
    // stand for the record as it was at that moment.
    controller->playerData.PlayerGold = gold;
    controller->SaveInBackground();
  }
  // Waits for the writer, as the file may be read only when no write is pending.
  controller->FlushSaves();
  EXPECT_EQ(recordOnDisk().PlayerGold, 200) << "the file ends with the last record handed over";
  // How many are written depends on timing; 150 written and 50 replaced would do as well as 200
  // written. Only the sum is fixed, and a record lost without being counted would make it fall
  // short.
  EXPECT_EQ(BackgroundSave::Shared().written() - writtenBefore + BackgroundSave::Shared().superseded() - droppedBefore,
            200u)
      << "each record was written or replaced by a newer one";
  // The temporary file must be gone once the last write is complete.
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));

  // a normal save right after a background one is the one that stays
  controller->playerData.PlayerGold = 7;
  controller->SaveInBackground();
  controller->playerData.PlayerGold = 8;
  // The older record with 7 may still be waiting or being written at this point. Save() must not
  // be followed by it, or the file would fall back to the older state.
  controller->Save();
  // Leaves time for a late background write to appear; checked at once, the file might still look
  // right.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(recordOnDisk().PlayerGold, 8);
}

TEST_F(PlayerDataControllerTest, AFailedBackgroundSaveIsLoggedOnTheGamesThread) {
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 2)));
  const std::vector<std::uint8_t> before = readBytes(savePath());
  // Blocks the temporary file in the same way as for a normal save, only this time the failure
  // happens on the writer's thread.
  std::filesystem::create_directory(savePath() + ".tmp");
  controller->playerData.PlayerGold = 99;
  controller->SaveInBackground();
  // After this call the outcome is known on the calling thread, and the log and lastSave() can be
  // checked.
  controller->FlushSaves();
  EXPECT_TRUE(LogSink::Contains("Save failed, the previous save is kept"));
  EXPECT_EQ(readBytes(savePath()), before) << "the previous record is whole";
  EXPECT_FALSE(controller->lastSave().written) << "callers can tell";
  std::filesystem::remove(savePath() + ".tmp");
  controller->SaveInBackground();
  // There is no flush before this check: lastSave() is expected to read as written right after the
  // handover, whereas the failure above was looked at after a flush.
  EXPECT_TRUE(controller->lastSave().written);
}

TEST(BackgroundSaveTest, AWriterThatEndsWritesWhatItWasHandedFirst) {
  progress_test::TempDir dir;
  {
    // The inner block ends the writer's life. Its destructor has to finish the pending work before
    // the thread goes, since nothing here flushes.
    BackgroundSave writer;
    writer.Submit(dir.file("a"), {1, 2, 3});
    // Both go to the same path. Whether the first is written or replaced, the file must end with
    // the second. That one is shorter, so a byte left over from the first would show.
    writer.Submit(dir.file("a"), {4, 5});
  }
  EXPECT_EQ(readBytes(dir.file("a")), (std::vector<std::uint8_t>{4, 5}));
}

// The save controller as the game meets it: created from the menu scene's template object,
// loading GameState.Gd from the data directory or building a fresh record.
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

struct Template {
  std::int32_t gold = 750, cash = 2500, nitros = 3;
  std::vector<PlayerCar> cars;
  std::vector<PlayerEnvironment> arenas;
};

PlayerCar templateCar(int i) {
  return {100 + i, 1000 * i, 500 + i, 0, 0.5f + 0.1f * static_cast<float>(i), 0.25f, 0.75f, 0.125f * static_cast<float>(i),
          i > 1, i == 3};
}

Template templateOf(int cars, int arenas) {
  Template t;
  for (int i = 1; i <= cars; ++i) t.cars.push_back(templateCar(i));
  for (int i = 1; i <= arenas; ++i) t.arenas.push_back({i, 4000 * (i - 1), i > 1});
  return t;
}

class PlayerDataControllerTest : public ::testing::Test, public engine::EngineFixture {
 protected:
  void SetUp() override { engine::Application::setPersistentDataPath(dir_.path()); }

  std::string savePath() const { return dir_.file("GameState.Gd"); }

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
    scene().EndConstruction();
    return controller;
  }

  void writeRecord(const PlayerDataSerializeable& r) { writeBytes(savePath(), PlayerDataSerializer::Serialize(r)); }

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
    r.BestTime.assign(t.arenas.size(), 1500.0f);
    return r;
  }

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
  EXPECT_EQ(recordOnDisk(), r) << "the fresh record is written at once";
  EXPECT_FALSE(LogSink::Contains("Path ")) << "there was no file to read";
}

TEST_F(PlayerDataControllerTest, LoadedRecordIsToppedUpButTheFileWaitsForTheNextSave) {
  // Saved before two more vehicles and one more arena came to the template.
  PlayerDataSerializeable saved = freshRecord(templateOf(3, 2));
  saved.CarsList[0].UnlockPrice = 1;
  saved.CarsList[1].isLocked = false;
  saved.CarsList[2].UpgradeLevel = 4;
  saved.BestTime[0] = 48.5f;
  saved.PlayerGold = 99999;
  writeRecord(saved);
  const std::vector<std::uint8_t> before = readBytes(savePath());

  const Template t = templateOf(5, 3);
  PlayerDataController* controller = makeController(makeTemplate(t));
  const PlayerDataSerializeable& r = controller->playerData;

  EXPECT_TRUE(LogSink::Contains("Path " + dir_.path() + "/GameState.Gd"));
  EXPECT_EQ(r.PlayerGold, 99999);
  ASSERT_EQ(r.CarsList.size(), 5u);
  EXPECT_EQ(std::vector<PlayerCar>(r.CarsList.begin(), r.CarsList.begin() + 3), saved.CarsList)
      << "saved prices, stats and locks win over the template";
  EXPECT_EQ(r.CarsList[3], t.cars[3]);
  EXPECT_EQ(r.CarsList[4], t.cars[4]);
  EXPECT_TRUE(r.CarsList[4].isLocked);
  ASSERT_EQ(r.envioronmentList.size(), 3u);
  EXPECT_EQ(r.envioronmentList[2], t.arenas[2]);
  EXPECT_EQ(r.BestTime, (std::vector<float>{48.5f, 1500.0f, 1500.0f}));
  EXPECT_EQ(readBytes(savePath()), before) << "loading does not write";

  controller->Save();
  EXPECT_EQ(recordOnDisk(), r);
}

TEST_F(PlayerDataControllerTest, FewerTemplateEntriesRemoveNothing) {
  PlayerDataSerializeable saved = freshRecord(templateOf(5, 4));
  writeRecord(saved);
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 1)));
  EXPECT_EQ(controller->playerData, saved);
}

TEST_F(PlayerDataControllerTest, UnreadableFilesGiveDefaultsAndAreKeptAside) {
  const std::vector<std::uint8_t> good = PlayerDataSerializer::Serialize(progress_test::fullRecord());
  std::vector<std::uint8_t> foreign = good;
  // Same length, another root class name: "PlayerDataSerializeable" -> "PlayerDataSerializeablf".
  const std::string name = "PlayerDataSerializeable";
  const auto at = std::search(foreign.begin(), foreign.end(), name.begin(), name.end());
  ASSERT_NE(at, foreign.end());
  *(at + static_cast<std::ptrdiff_t>(name.size()) - 1) = 'f';

  using nrbf::RecordType;
  nrbf_test::StreamBuilder hugeCount, deepNesting, danglingId;
  hugeCount.header().record(RecordType::ArraySinglePrimitive).i32(1).i32(0x7FFFFFFF).u8(8).i32(0).end();
  deepNesting.header().library(2, "L").objectClass(1, "PlayerDataSerializeable", {"CarsList"}, 2);
  for (int i = 0; i < 10000; ++i) deepNesting.record(RecordType::ClassWithId).i32(10 + i).i32(1);
  deepNesting.null().end();
  danglingId.header().library(2, "L").objectClass(1, "PlayerDataSerializeable", {"CarsList"}, 2).reference(77).end();

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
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
    engine::EngineFixture reset;
    engine::Application::setPersistentDataPath(dir_.path());
    std::filesystem::remove(savePath() + ".corrupt");
    writeBytes(savePath(), c.bytes);

    PlayerDataController* controller = makeController(makeTemplate(t));
    EXPECT_EQ(controller->playerData, freshRecord(t)) << c.what;
    EXPECT_EQ(recordOnDisk(), freshRecord(t)) << c.what << ": a default record replaces it";
    EXPECT_TRUE(LogSink::Contains("Save file unreadable")) << c.what;
    EXPECT_EQ(std::filesystem::exists(savePath() + ".corrupt"), c.keptAside) << c.what;
    if (c.keptAside) {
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
  std::filesystem::create_directory(savePath() + ".tmp");  // the save cannot write

  controller->playerData.PlayerGold = 123456;
  controller->Save();
  EXPECT_TRUE(LogSink::Contains("Save failed, the previous save is kept"));
  EXPECT_EQ(readBytes(savePath()), before);
  EXPECT_EQ(controller->playerData.PlayerGold, 123456) << "the change stays in memory for the next save";

  std::filesystem::remove(savePath() + ".tmp");
  controller->Save();
  EXPECT_EQ(recordOnDisk().PlayerGold, 123456);
}

TEST_F(PlayerDataControllerTest, DefaultsReplaceTheRecordInPlace) {
  // Other parts keep a reference to the record (the garage takes it when it opens).
  writeRecord(progress_test::fullRecord());
  const Template t = templateOf(3, 2);
  PlayerDataController* controller = makeController(makeTemplate(t));
  const PlayerDataSerializeable& kept = PlayerDataController::Instance->playerData;
  EXPECT_EQ(kept.PlayerGold, 1234);
  controller->LoadSaveDeafultData();
  EXPECT_EQ(kept, freshRecord(t));
  EXPECT_EQ(recordOnDisk(), freshRecord(t));
}

TEST_F(PlayerDataControllerTest, MissingTemplateStillStarts) {
  PlayerDataController* controller = makeController(nullptr);
  EXPECT_TRUE(LogSink::Contains("no PlayerData template"));
  EXPECT_EQ(controller->playerData.PlayerGold, 100);
  EXPECT_TRUE(controller->playerData.CarsList.empty());
  EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(PlayerDataControllerTest, ControllerOutlivesSceneChanges) {
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  PlayerDataController* controller = makeController(makeTemplate(templateOf(1, 1)));
  controller->playerData.Rank = 5;
  LoadScene("Elsewhere");
  ASSERT_TRUE(PlayerDataController::Instance.usable());
  EXPECT_EQ(PlayerDataController::Instance->playerData.Rank, 5);
}

TEST_F(PlayerDataControllerTest, SavesOffTheFrameEndWithTheNewestRecordAndNeverOvertakeALaterSave) {
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 2)));
  const auto writtenBefore = BackgroundSave::Shared().written();
  const auto droppedBefore = BackgroundSave::Shared().superseded();
  for (int gold = 1; gold <= 200; ++gold) {
    controller->playerData.PlayerGold = gold;
    controller->SaveInBackground();
  }
  controller->FlushSaves();
  EXPECT_EQ(recordOnDisk().PlayerGold, 200) << "the file ends with the last record handed over";
  EXPECT_EQ(BackgroundSave::Shared().written() - writtenBefore + BackgroundSave::Shared().superseded() - droppedBefore,
            200u)
      << "each record was written or replaced by a newer one";
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));

  // a normal save right after a background one is the one that stays
  controller->playerData.PlayerGold = 7;
  controller->SaveInBackground();
  controller->playerData.PlayerGold = 8;
  controller->Save();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(recordOnDisk().PlayerGold, 8);
}

TEST_F(PlayerDataControllerTest, AFailedBackgroundSaveIsLoggedOnTheGamesThread) {
  PlayerDataController* controller = makeController(makeTemplate(templateOf(2, 2)));
  const std::vector<std::uint8_t> before = readBytes(savePath());
  std::filesystem::create_directory(savePath() + ".tmp");
  controller->playerData.PlayerGold = 99;
  controller->SaveInBackground();
  controller->FlushSaves();
  EXPECT_TRUE(LogSink::Contains("Save failed, the previous save is kept"));
  EXPECT_EQ(readBytes(savePath()), before) << "the previous record is whole";
  std::filesystem::remove(savePath() + ".tmp");
}

TEST(BackgroundSaveTest, AWriterThatEndsWritesWhatItWasHandedFirst) {
  progress_test::TempDir dir;
  {
    BackgroundSave writer;
    writer.Submit(dir.file("a"), {1, 2, 3});
    writer.Submit(dir.file("a"), {4, 5});
  }
  EXPECT_EQ(readBytes(dir.file("a")), (std::vector<std::uint8_t>{4, 5}));
}

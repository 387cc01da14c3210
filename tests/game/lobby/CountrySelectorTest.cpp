/*
 * Drives the menu's country picker from the saved code through the dropdown to the record, the two
 * flags and the rival table. Open writes a code into the save record, builds the picker with its
 * widgets and runs one frame, in which the picker fills the list and selects the saved country.
 * Later changes go through the list's setValue or straight into the picker's change handler.
 * Because rows are found by name, countries that share a name resolve to the first of them.
 */
#include "game/lobby/CountrySelector.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/core/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/progress/PlayerDataController.h"
#include "tests/game/lobby/FlagImages.h"

namespace {

// Rows stand in table order, so a member's value doubles as its row number in the dropdown.
int IndexOf(CountriesFlags::CountriesNames country) { return static_cast<int>(country); }

// The menu's picker with its two widgets, the save controller and a rival table.
class CountrySelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lobbytest::RegisterFlags();
    // The test's name is part of the directory, so tests do not read each other's save files.
    dataDir = std::filesystem::temp_directory_path() /
              ("gm-country-selector-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an aborted earlier run may have left behind, since TearDown does not run after
    // a crash.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Set before the save controller is created, so that the controller comes up with the
    // temporary directory as its data path.
    engine::Application::setPersistentDataPath(dataDir.string());
    save = world.Create("PlayerDataController")->AddComponent<PlayerDataController>();

    for (const char* code : {"KP", "CD", "DE", "JP"}) {
      auto* entry = world.Create(std::string("country ") + code)->AddComponent<RivalCountryData>();
      entry->countryCode = code;
      countries.emplace_back(entry);
    }
    rivals = world.Create("rivals")->AddComponent<RivalsCountryController>();
    rivals->rivalCountryDataList = countries;
  }

  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Opens the picker with `savedCode` in the record, as the menu does on its first frame.
  CountrySelector* Open(const std::string& savedCode) {
    // Has to be in the record before the frame below, because that is where the picker reads it to
    // choose a row.
    save->playerData.countryCode = savedCode;
    // The widgets are assigned between BeginConstruction and EndConstruction, so the picker does
    // not wake with its fields still empty.
    world.scene().BeginConstruction();
    auto* object = world.Create("CountrySelector");
    selector = object->AddComponent<CountrySelector>();
    flag = world.Create("Flag", &object->transform())->AddComponent<engine::Image>();
    list = world.Create("CountryList", &object->transform())->AddComponent<engine::Dropdown>();
    menuFlag = world.Create("menu flag")->AddComponent<engine::MeshRenderer>();
    selector->Flag = flag;
    selector->CountryList = list;
    selector->flagMaterial = menuFlag;
    world.scene().EndConstruction();
    // Drops what was logged while the scene was built; the counts in the tests start with the
    // picker's first frame.
    engine::LogSink::Clear();
    world.Step();
    return selector;
  }

  // The flag beside the list, which the menu's flag must always match.
  std::string ShownFlag() const {
    // A mismatch between the two flags is recorded as a non-fatal failure here, so each test that
    // asks for the flag's name also checks the menu flag. It needs Open to have run, as both
    // widgets are null before that.
    const std::string shown = flag->sprite ? flag->sprite->name() : "(none)";
    EXPECT_EQ(menuFlag->material.texture, flag->sprite) << "menu flag differs from " << shown;
    return shown;
  }
  std::string RivalHome() const { return rivals->countryData ? rivals->countryData->countryCode : "(none)"; }

  // Declared first and so destroyed last: the references in the countries list are released while
  // the engine still exists.
  engine::EngineFixture world{11};
  std::filesystem::path dataDir;
  PlayerDataController* save = nullptr;
  RivalsCountryController* rivals = nullptr;
  std::vector<engine::Ref<RivalCountryData>> countries;
  CountrySelector* selector = nullptr;
  engine::Image* flag = nullptr;
  engine::MeshRenderer* menuFlag = nullptr;
  engine::Dropdown* list = nullptr;
};

TEST_F(CountrySelectorTest, ListsEveryCountryWithItsFlag) {
  Open("DE");
  ASSERT_EQ(list->options.size(), 249u);
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    const std::string code(CountriesFlags::CodeOf(i));
    EXPECT_EQ(list->options[i].text, CountriesFlags::GetNameOfCountry(code)) << code;
    EXPECT_EQ(list->options[i].image, CountriesFlags::LoadFlag(i)) << code;
  }
}

TEST_F(CountrySelectorTest, OpeningSelectsTheSavedCountrysFirstNamesake) {
  const struct {
    const char* saved;
    int selected;
    const char* savedAfter;
    const char* flagShown;
    const char* rivalHome;
  } cases[] = {
      {"DE", IndexOf(CountriesFlags::CountriesNames::DE), "DE", "de", "DE"},
      {"KR", IndexOf(CountriesFlags::CountriesNames::KP), "KP", "kp", "KP"},  // the first " Korea"
      {"CG", IndexOf(CountriesFlags::CountriesNames::CD), "CD", "cd", "CD"},  // the first " Congo"
      {"AD", 0, "AD", "ad", "(none)"},  // already the shown row: nothing changes, nothing runs
  };
  // Take KR: its name is " Korea", the first row with that text is KP, and selecting that row runs
  // the change handler, which stores KP over the saved KR. The record, the flag and the rivals
  // then all show KP.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // The rival table outlives the cases, so its last choice is cleared. Without this the AD case,
    // which runs no change handler, would still report CD from the case before.
    rivals->countryData.reset();
    Open(c.saved);
    EXPECT_EQ(list->value(), c.selected);
    EXPECT_EQ(save->playerData.countryCode, c.savedAfter);
    EXPECT_EQ(ShownFlag(), c.flagShown);
    EXPECT_EQ(RivalHome(), c.rivalHome);
    // Takes the picker's child widgets with it; the step lets the destruction finish before the
    // next case builds a new picker.
    engine::Destroy(&selector->gameObject());
    world.Step();
  }
}

TEST_F(CountrySelectorTest, EmptySavedCodeFindsNoOptionAndKeepsTheCodeEmpty) {
  // With no list to search the result is the same -1 as for a name that is not found.
  EXPECT_EQ(CountriesFlags::GetIndexByName(nullptr, ""), -1);
  // An empty code gets the fallback name, which logs one line and matches no row. The list stays
  // on row 0 without a change event, so neither the record nor the rivals are touched.
  Open("");
  // "United States" is not the table's name for US, so there is no row to select.
  EXPECT_EQ(engine::LogSink::Count("CountryShortCode "), 1u);
  EXPECT_EQ(list->value(), 0);  // the list cannot show "none": its first row stays
  EXPECT_EQ(save->playerData.countryCode, "");
  // The flag does not follow the row shown: row 0 is Andorra, but the flag is loaded by the empty
  // code, which gives the default picture.
  EXPECT_EQ(ShownFlag(), "us");
  EXPECT_EQ(RivalHome(), "(none)");
}

TEST_F(CountrySelectorTest, PickingACountryRewritesTheRecordInMemoryAndTheRivals) {
  Open("DE");
  // This overload of last_write_time throws if the file is missing, so the test also relies on the
  // save file existing by now.
  const auto onDisk = std::filesystem::last_write_time(save->savePath());
  list->setValue(IndexOf(CountriesFlags::CountriesNames::JP));
  EXPECT_EQ(save->playerData.countryCode, "JP");
  EXPECT_EQ(ShownFlag(), "jp");
  EXPECT_EQ(RivalHome(), "JP");
  EXPECT_EQ(std::filesystem::last_write_time(save->savePath()), onDisk);  // the next save writes it
}

TEST_F(CountrySelectorTest, IndexOutsideTheTableChangesNothing) {
  Open("DE");
  // Calls the handler directly with the values just outside 0 to 248.
  selector->OnCountriesListChange(-1);
  selector->OnCountriesListChange(249);
  EXPECT_EQ(save->playerData.countryCode, "DE");
  EXPECT_EQ(ShownFlag(), "de");
}

TEST_F(CountrySelectorTest, ListOutlivingTheSelectorNoLongerCallsIt) {
  Open("DE");
  auto listObject = engine::Ref<engine::GameObject>(world.Create("kept list"));
  // Moves the list out of the picker's hierarchy, since as a child it would be destroyed together
  // with the picker.
  list->transform().SetParent(&listObject->transform(), false);
  engine::Destroy(&selector->gameObject());
  world.Step();
  // Stops the test here if the list did not survive, before its raw pointer is used again.
  ASSERT_TRUE(static_cast<bool>(engine::Ref<engine::Dropdown>(list)));
  list->setValue(IndexOf(CountriesFlags::CountriesNames::JP));
  EXPECT_EQ(save->playerData.countryCode, "DE");
}

TEST_F(CountrySelectorTest, WorksWithoutSaveControllerOrRivals) {
  // After the step below both objects are gone, so the fixture's save and rivals pointers must not
  // be used in the rest of this test.
  engine::Destroy(&save->gameObject());
  engine::Destroy(&rivals->gameObject());
  world.Step();
  world.scene().BeginConstruction();
  auto* object = world.Create("CountrySelector");
  selector = object->AddComponent<CountrySelector>();
  list = world.Create("CountryList", &object->transform())->AddComponent<engine::Dropdown>();
  selector->CountryList = list;  // and no flag image
  world.scene().EndConstruction();
  world.Step();
  // The change handler now runs with no record, no rivals and no flag widgets to update, and has
  // to get through without them.
  list->setValue(IndexOf(CountriesFlags::CountriesNames::JP));
  EXPECT_EQ(list->options.size(), 249u);
}

}  // namespace

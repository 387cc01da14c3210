// The menus walked the two ways a match is reached: buttons pressed by name, as a headless run
// does, and clicked with the pointer at their place on the screen, as a player does in the
// window. Both must leave the game-wide flags and the save exactly alike; the gates stop the
// walk with the popup open and the reason given.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/gravelmaw/MenuWalk.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiNavigator.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "kits/rooms/RoomService.h"

namespace {

void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
}

// A tap at the middle of the button, through the pointer as the window delivers it.
bool Click(std::string_view name) {
    engine::Selectable* widget = engine::UiNavigator::FindByName(name);
    // An unknown name gives no widget and so no rectangle; both cases end in false before any
    // input is fed.
    auto rect = widget ? engine::RectTransform::ScreenRectOf(widget->gameObject()) : std::nullopt;
    if (!rect) return false;
    engine::Input::FeedMousePosition({rect->x + rect->width / 2, rect->y + rect->height / 2});
    // Press and release go into separate frames, so the UI sees the button down for one whole
    // frame and then up. Fed together, the press could be lost.
    engine::Input::FeedMouseButton(0, true);
    Tick();
    engine::Input::FeedMouseButton(0, false);
    Tick();
    return true;
}

// What a match reads of the menus' choices.
struct State {
    // Now() fills these fields by position, so a new field needs its value at the same place
    // there. The defaulted comparison takes in every field, including the raw save bytes.
    bool singlePlayer, lastMan, timeTrial, demolition, levelMode, timeStart;
    int levelNumber;
    MConstants::GAME_MODES gameMode;
    std::string levelsToLoad;
    bool offline;
    std::vector<std::uint8_t> record, saved;
    bool operator==(const State&) const = default;
};

// Each test starts from a fresh process state, save and menu scene. Tests that walk more than once
// call Fresh() again between walks.
class MenuPaths : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
    }
    // A new process with a new save.
    void Fresh() {
        // The order counts: process-wide state is put back first, then the data path points at an
        // empty directory, and only then is the menu scene loaded. Assigning the new directory
        // destroys the one from the walk before.
        ProcessStart::Restore(7);
        dir = std::make_unique<engine::TempDirectory>("gravelmaw-menu-paths");
        engine::Application::setPersistentDataPath(dir->path());
        rooms::RoomService::Instance().client().Reset();
        engine::UISystem::Install();
        content::RegisterGameContent();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        Tick(2);
    }

    // Walks the menus until the lobby has the match (or a gate stops it).
    MenuWalk::State Walk(const MenuWalk::Choice& choice, bool clicking) {
        // Only the last walk's lines are kept, so Output() and Printed() speak of that walk alone.
        lines.clear();
        MenuWalk walk(choice, [this](const std::string& line) { lines.push_back(line); });
        // Clicking swaps only the way a button is pressed; the steps of the walk are the same in
        // both runs. That is what makes their results comparable.
        if (clicking) walk.press = Click;
        // One engine frame runs after each step that leaves the walk going. The limit of 4000
        // makes a stuck walk return to the caller's check instead of hanging the test.
        for (int frame = 0; frame < 4000 && walk.Step() == MenuWalk::State::Walking; ++frame) Tick();
        return walk.state();
    }

    static State Now() {
        PlayerDataController& save = *PlayerDataController::Instance;
        // Pending saves must reach the disk before the file is read below, or the bytes could lag
        // behind the data in memory.
        save.FlushSaves();
        MultiLobbyPanel* lobby = MultiLobbyPanel::Instance.get();
        SaveFile::ReadResult file = SaveFile::Read(save.savePath());
        // The values follow the order of State's fields. A missing lobby counts as no scene and
        // not offline. The save is taken twice, serialized from memory and as bytes from the file.
        return {MultiPlayerGame::isSinglePlayer, MultiPlayerGame::isLastManStandingMode, MultiPlayerGame::isTimeTrial,
                MultiPlayerGame::isDemolition, MultiPlayerGame::isLevelMode, MConstants::isTimeStart,
                MConstants::CurrentLevelNumber, MConstants::CurrentGameMode, lobby ? lobby->levelsToLoad : "",
                lobby && lobby->isOffLine, PlayerDataSerializer::Serialize(save.playerData), file.bytes};
    }

    std::string Output() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    // The whole line must match, not a part of it.
    bool Printed(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }

    std::unique_ptr<engine::TempDirectory> dir;
    std::vector<std::string> lines;
};

// Modes, arenas and levels count from 1, so arena 2 is entry 1 of the saved list. The player's
// name is fixed because it goes into the save, and the saves of two walks are compared byte by
// byte.
MenuWalk::Choice Choose(int mode, int arena, int level, bool unlock) {
    MenuWalk::Choice c;
    c.mode = mode;
    c.arena = arena;
    c.level = level;
    c.playerName = "Tester";
    c.testUnlock = unlock;
    return c;
}

TEST_F(MenuPaths, ClicksInTheWindowAndPressesByNameLeaveTheSameFlagsAndSave) {
    struct Case {
        const char* what;
        MenuWalk::Choice choice;
        std::string scene;  // what the lobby loads ("" online: the lobby picks it)
    };
    // The unlock flag is set where a fresh save would be stopped: arena 2 costs more than its 2000
    // gold, and last man standing needs rank 3 where it has 1.
    const Case cases[] = {
        {"single race, arena 1", Choose(2, 1, 1, false), "StadiumRaceTrack"},
        {"single race, arena 2 bought on the way", Choose(2, 2, 1, true), "GreenRaceTrack"},
        {"time trial", Choose(4, 1, 1, true), "StadiumRaceTrack"},
        {"level 1", Choose(6, 1, 1, false), "LevelsMode"},
        {"multiplayer race", Choose(1, 1, 1, false), ""},
        {"last man standing", Choose(3, 1, 1, true), ""},
        {"demolition", Choose(5, 1, 1, false), ""},
    };
    for (const Case& c : cases) {
        State seen[2];
        for (bool clicking : {false, true}) {
            // Both walks must start from the same save. Without this, the second walk to arena 2
            // would find it already bought and end with different gold.
            Fresh();
            ASSERT_EQ(Walk(c.choice, clicking), MenuWalk::State::HandedOver) << c.what << (clicking ? ", clicked\n" : "\n")
                                                                             << Output();
            // The bool serves as index: seen[0] is the walk by name, seen[1] the walk by clicks.
            seen[clicking] = Now();
            if (!c.scene.empty()) {
                EXPECT_EQ(seen[clicking].levelsToLoad, c.scene) << c.what;
            }
            // An empty scene also marks the online cases, so the lobby must be offline exactly
            // when a scene is named.
            EXPECT_EQ(seen[clicking].offline, !c.scene.empty()) << c.what;
        }
        EXPECT_EQ(seen[0], seen[1]) << c.what;
    }
}

TEST_F(MenuPaths, AnArenaBoughtOnTheWayIsPaidSavedAndStarted) {
    ASSERT_EQ(Walk(Choose(2, 2, 1, true), false), MenuWalk::State::HandedOver) << Output();
    EXPECT_TRUE(Printed("popup: ENV_UNLOCK_POPUP \"UNLOCK ARENA\"")) << Output();
    EXPECT_TRUE(Printed("press UnlockButton (arena 2 for 2500 gold)")) << Output();
    // Read from the file and without a call to FlushSaves(), so the purchase must have reached the
    // disk through the walk itself.
    SaveFile::ReadResult file = SaveFile::Read(PlayerDataController::Instance->savePath());
    std::string error;
    std::optional<PlayerDataSerializeable> saved = PlayerDataSerializer::Deserialize(file.bytes, error);
    // Has to be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(saved) << error;
    EXPECT_FALSE(saved->envioronmentList[1].isLocked);
    // The arena's price must be taken exactly once, which leaves 47500.
    EXPECT_EQ(saved->PlayerGold, 50000 - 2500);
    EXPECT_EQ(saved->playerName, "Tester");
    EXPECT_EQ(saved->Rank, 10) << "the test spot's rank";
}

TEST_F(MenuPaths, GatesStopTheWalkWithTheirPopupOpenAndTheReason) {
    struct Case {
        const char* what;
        MenuWalk::Choice choice;
        bool online;
        const char* popup;   // the popup line, "" when the button is not even offered
        const char* reason;
    };
    // A fresh save explains the reasons: rank 1 is below 3, level 3 is above the open level 1, and
    // 2500 for arena 2 less the 2000 held leaves 500 missing.
    const Case cases[] = {
        {"rank", Choose(3, 1, 1, false), true, "popup: RANK_INFO \"RANK TOO LOW\"",
         "stopped: last man standing opens at rank 3, the player's rank is 1"},
        {"gold", Choose(2, 2, 1, false), true, "popup: OUT_OF_CASH \"NOT ENOUGH GOLD\"",
         "stopped: arena 2 is locked and costs more gold than the player has: 500 gold missing, 2000 held"},
        {"level", Choose(6, 1, 3, false), true, "", "stopped: level 3 is locked: the ladder is open up to level 1"},
        {"connection", Choose(1, 1, 1, false), false, "popup: NO_INTERNET \"NO INTERNET\"",
         "stopped: no internet connection: multiplayer race is played online"},
    };
    for (const Case& c : cases) {
        Fresh();
        // Cut after Fresh() has loaded the menus and before the walk begins, so the gate is met on
        // the way.
        if (!c.online) engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        EXPECT_EQ(Walk(c.choice, false), MenuWalk::State::Stopped) << c.what << "\n" << Output();
        // Guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(lines.empty());
        // The reason must be the very last line, so nothing may be printed once the walk has
        // stopped.
        EXPECT_EQ(lines.back(), c.reason) << Output();
        // Tests the first character: an empty string, as in the level case, means that no popup is
        // expected.
        if (*c.popup) {
            EXPECT_TRUE(Printed(c.popup)) << c.what << "\n" << Output();
        }
        // A started single player match leaves this flag true, as the cases of the first test
        // show.
        EXPECT_FALSE(MultiLobbyPanel::Instance->isOffLine) << "no match started";
    }
}

TEST_F(MenuPaths, TheNitroOfferBeforeAModeIsDeclinedAndTheModeGoesOn) {
    // Both settings come after SetUp() has built the fresh state and before the walk. The count of
    // 1 is also the value that must remain at the end.
    PlayerDataController::Instance->playerData.NitrosCount = 1;
    MenuServices::isRewardedVideoReady = [] { return true; };
    ASSERT_EQ(Walk(Choose(2, 1, 1, false), true), MenuWalk::State::HandedOver) << Output();
    EXPECT_TRUE(Printed("popup: NITROS \"FREE NITRO\"")) << Output();
    EXPECT_TRUE(Printed("press CloseButton (no nitro)")) << Output();
    EXPECT_EQ(MultiLobbyPanel::Instance->levelsToLoad, "StadiumRaceTrack");
    EXPECT_EQ(PlayerDataController::Instance->playerData.NitrosCount, 1) << "no video watched";
}

TEST_F(MenuPaths, TheWalkPrintsEachScreenAndStepAsItGoes) {
    ASSERT_EQ(Walk(Choose(2, 1, 1, false), false), MenuWalk::State::HandedOver);
    // Compares the full list, so an added, missing or reordered line fails. A change to what the
    // walk prints has to be made here too.
    EXPECT_EQ(lines, (std::vector<std::string>{"menu: MAIN_MENU", "press DriveButton", "menu: VEHICLE_MENU", "press RaceButton",
                                                "menu: MODE_SELCT_MENU", "popup: name panel", "name: Tester",
                                                "select mode 2 SingleRace", "menu: ENVIORNMENT_SELECTION",
                                                "select arena 1 StadiumRaceTrack", "popup: LOADING \"LOADING...\""}));
}

}  // namespace

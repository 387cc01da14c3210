// The pause panel in the match scenes as the game builds them: Escape opens and closes it
// during the match, a single race leaves through its room, a level offers Retry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/PauseControl.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/match/DemoGameManagers.h"
#include "game/menus/MainMenuManager.h"
#include "game/results/PauseMenuManager.h"
#include "kits/rooms/RoomService.h"

namespace {

using engine::GameObject;

// Drives the running game frame by frame: boots it into the menu scene, starts an offline match
// through the lobby panel, then works the pause panel by keys, gamepad and buttons. StartOffline
// has to run first in a test, since it fills control and panel, which the checks read. Both point
// into the loaded match scene, so they go stale once another scene replaces it. A race and a level
// leave differently: the race waits for its room to be left, while the level queues the menu at
// once.
class PauseInMatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Restoring the process comes first, so that the data path, room client and content set
        // below are laid over the start state.
        ProcessStart::Restore(7);
        dir = std::filesystem::temp_directory_path() / ("gravelmaw-pause-" + std::to_string(::getpid()));
        // The name holds the process id, which keeps parallel runs apart; tests in one process
        // share it, so leftovers are cleared before use.
        std::filesystem::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
        engine::UISystem::Install();
        // StartOffline takes MultiLobbyPanel::Instance from the menu, so the menu has to be loaded
        // and given its frames first.
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        Step(2);
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::filesystem::remove_all(dir);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // Press and release get a frame each; without the release frame, a second tap of the same key,
    // as with Escape below, would not count as a new press.
    static void Tap(engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        Step();
        engine::Input::FeedKey(key, false);
        Step();
    }
    static void TapStart() {
        engine::Input::FeedGamepadConnected(true);
        engine::Input::FeedGamepadButton(engine::GamepadButton::Start, true);
        Step();
        engine::Input::FeedGamepadButton(engine::GamepadButton::Start, false);
        Step();
    }
    // The offline start of the lobby, as the arena menu or the level ladder makes it, until
    // the match has started.
    void StartOffline(const std::string& scene, bool level) {
        MultiPlayerGame::isLevelMode = level;
        MultiLobbyPanel* lobby = MultiLobbyPanel::Instance.get();
        ASSERT_NE(lobby, nullptr);
        lobby->levelsToLoad = scene;
        lobby->OnOffLineButtonClicked();
        // Gives the countdown at most 3600 frames, so a match that does not start ends in the
        // failure below and not in an endless loop.
        for (int i = 0; i < 60 * 60 && !MConstants::isTimeStart; ++i) Step();
        ASSERT_TRUE(MConstants::isTimeStart) << "the match never started";
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), scene);
        // The ASSERT macros need a void function, so the results go out through the two fields.
        control = engine::FindObjectOfType<content::PauseControl>();
        ASSERT_NE(control, nullptr);
        panel = control->panel.get();
        ASSERT_NE(panel, nullptr);
    }
    static void Press(GameObject& parent, const std::string& name) {
        // The true takes in inactive children too, so a switched-off button is still found by name
        // and Press() decides the outcome; the first match ends the search.
        for (engine::Button* b : parent.GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject().name == name) {
                ASSERT_TRUE(b->Press()) << name;
                return;
            }
        FAIL() << "no button " << name;
    }

    // The button's height in its layout: a larger y is higher up, which the level test relies on
    // when it checks that Leave sits below Retry.
    static float Slot(const engine::Ref<GameObject>& button) {
        return button->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    }

    std::filesystem::path dir;
    content::PauseControl* control = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(PauseInMatch, EscapeOrStartOpensThePanelAndASingleRaceLeavesThroughItsRoom) {
    StartOffline("StadiumRaceTrack", false);
    EXPECT_FALSE(panel->activeSelf());
    Tap(engine::KeyCode::Escape);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), PauseMenuManager::kPausedTimeScale);
    EXPECT_FALSE(control->retryButton->activeSelf()) << "Retry restarts levels only";
    EXPECT_EQ(Slot(control->leaveButton), Slot(control->retryButton)) << "no gap where Retry would be";
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), MConstants::TIME_SCALE);
    // a gamepad's Start opens it; the focus rests on RESUME, which Enter presses
    TapStart();
    ASSERT_TRUE(panel->activeSelf());
    Tap(engine::KeyCode::Return);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), MConstants::TIME_SCALE);

    // the HUD's pause button, then leaving: the room is left, and the menu follows from the
    // leave and the disconnect, not from the panel
    Press(*engine::CurrentScene().Find("Pause Canvas"), "PauseButton");
    ASSERT_TRUE(panel->activeSelf());
    Press(*panel, "ContinueButton");
    // In a race the panel queues no scene load itself; the level test expects the opposite at this
    // point.
    EXPECT_FALSE(engine::SceneManager::loadPending());
    for (int i = 0; i < 30 && engine::SceneManager::GetActiveSceneName() != content::kMenuSceneName; ++i) Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), content::kMenuSceneName);
    EXPECT_FALSE(rooms::RoomService::Instance().InRoom());
    // The loop stops as soon as the menu scene is the active one; its menu manager gets one more
    // frame before its state is read.
    Step();
    EXPECT_TRUE(MainMenuManager::Instance && MainMenuManager::Instance->currentMenuName == MenuNames::VEHICLE_MENU)
        << "the garage opens";
}

TEST_F(PauseInMatch, ALevelOffersRetryWhichPlaysItAgainAndLeavesStraightForTheMenu) {
    StartOffline(MConstants::Env_1, true);
    // Kept just to compare addresses after the restart; it belongs to the scene that Retry
    // replaces, so it is not read through again.
    DemoGameManagers* first = DemoGameManagers::Instance.get();
    ASSERT_TRUE(control->Open());
    EXPECT_TRUE(control->retryButton->activeSelf());
    EXPECT_LT(Slot(control->leaveButton), Slot(control->retryButton)) << "Leave below Retry";
    Press(*panel, "RetryButton");
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), MConstants::Env_1);
    EXPECT_NE(DemoGameManagers::Instance.get(), first) << "the level was built again";
    // The paused scale must not carry over into the new run. Right after Retry the scale is 1, not
    // the MConstants::TIME_SCALE expected after a resume.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    // leaving a level gives up its local room and loads the menu at once
    for (int i = 0; i < 60 * 60 && !MConstants::isTimeStart; ++i) Step();
    // The earlier control and panel belonged to the replaced scene, so the new control is looked
    // up and its own panel is used below, not the panel field.
    control = engine::FindObjectOfType<content::PauseControl>();
    ASSERT_TRUE(control && control->Open());
    Press(*control->panel, "ContinueButton");
    EXPECT_TRUE(engine::SceneManager::loadPending());
    Step(3);
    EXPECT_TRUE(content::IsMenuScene(engine::SceneManager::GetActiveSceneName()));
    EXPECT_FALSE(rooms::RoomService::Instance().InRoom());
    EXPECT_TRUE(MainMenuManager::Instance && MainMenuManager::Instance->currentMenuName == MenuNames::VEHICLE_MENU)
        << "the garage opens";
}

}  // namespace

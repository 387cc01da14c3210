#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "game/menus/MenuNames.h"
#include "game/menus/SubMenuNames.h"

// Plays the menus the way a player does, by pressing their buttons by name, one step a frame:
// the main menu's DRIVE, the garage's RACE, the name panel when it opens (or the mode menu's
// CHANGE NAME for a name the save does not hold yet), the mode, then the arena card or the
// level button; the lobby takes over from there. It prints one line a step and every screen
// and popup that opens. A gate (rank too low, arena locked without the gold, level locked, no
// connection) stops the walk with the popup on screen and a one-line reason; a locked arena
// that the gold pays for is unlocked through its popup.
class MenuWalk {
public:
    struct Choice {
        int mode = 2;  // the mode menu's number: 1 multiplayer race ... 6 levels
        int arena = 1;
        int level = 1;
        std::string playerName;  // typed into the name panel ("" keeps the name it offers)
        bool testUnlock = false;  // the hidden test spot 51 times first
    };
    enum class State { Walking, HandedOver, Stopped, Failed };

    static constexpr int kTestUnlockTaps = 51;
    static constexpr double kStepPatience = 30;  // game seconds a step waits for its button

    MenuWalk(Choice choice, std::function<void(const std::string&)> print);

    // How a button is pressed: by default as the keys or a tap would (UiNavigator); a test may
    // click it with the pointer instead. Returns whether the button was there to press.
    std::function<bool(std::string_view buttonName)> press;

    // One frame of the walk.
    State Step();
    State state() const { return state_; }
    // Stopped: 2 (a gate); Failed: 1.
    int exitCode() const { return state_ == State::Stopped ? 2 : 1; }

private:
    enum class Stage { MainMenu, TestUnlock, Garage, Name, Mode, Arena, ArenaUnlock, Level, Done };

    void observe();
    void next(Stage stage);
    bool pressNamed(std::string_view name, const std::string& line);
    bool waiting(std::string_view what);
    void stop(const std::string& reason);
    void fail(const std::string& reason);

    void mainMenu();
    void testUnlock();
    void garage();
    void name();
    void mode();
    void afterMode();
    void arena();
    void arenaUnlock();
    void level();

    Choice choice_;
    std::function<void(const std::string&)> print_;
    State state_ = State::Walking;
    Stage stage_ = Stage::MainMenu;
    double stageSince_ = -1;
    bool nameTyped_ = false;
    // what the observer printed last
    int shownMenu_ = -1, shownPopup_ = -1;
    bool namePanelShown_ = false;
};

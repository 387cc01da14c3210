#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "kits/rooms/RoomCallbacks.h"

class DemoGameManagers;
class GameOverMenuManager;

// Plays one match without a window: makes the choices the mode and arena menus would make,
// enters the match through the offline room as the lobby's offline start does, lets the
// autopilot drive, prints a line per second of game time, then the results, and quits.
class HeadlessDirector : public rooms::RoomCallbacks {
public:
    enum class Mode { SingleRace, TimeTrial, Levels };
    static bool ParseMode(const std::string& text, Mode& mode);

    Mode mode = Mode::SingleRace;
    int arena = 1;
    int level = 1;
    std::function<void(const std::string&)> print;  // one line of output
    bool autopilot = true;  // false: the player drives (a window without --frames)

    void Start() override;
    void Update() override;
    void OnJoinedRoom() override;

    bool finished() const { return finished_; }
    // The run could not play what was asked (an arena or level that is not there).
    bool failed() const { return failed_; }
    double matchGameSeconds() const { return matchEnd_ - matchStart_; }

    // The scene of an arena number (1-4), or "" for another number.
    static std::string ArenaScene(int arena);

private:
    void chooseMode();
    void offlineStart();
    void loadMatchScene();
    void inMatchFrame();
    void printStatus();
    void printResults();
    void printSaved();
    void attachAutopilot();
    // Levels: the ladder's check, the race results panel and the gates passed.
    bool levelIsOpen();
    static GameOverMenuManager* shownRaceResults();
    void printLevelResults(GameOverMenuManager& raceResults);
    static std::string checkpointStatus();
    static int shownPosition(const DemoGameManagers& manager);
    static std::string countryShown(const std::string& code);

    std::string levelsToLoad_;
    bool inMatch_ = false;
    bool resultsPrinted_ = false;
    bool finished_ = false;
    bool failed_ = false;
    double matchStart_ = 0, matchEnd_ = 0;
    double nextStatus_ = 0;
    int goldBefore_ = 0, cashBefore_ = 0, xpBefore_ = 0, unlockedBefore_ = 0;
    bool autopilotOn_ = false;
};

#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/gravelmaw/MatchRecord.h"
#include "engine/core/Component.h"
#include "kits/rooms/RoomCallbacks.h"

class DemoGameManagers;
class GameOverMenuManager;
class MenuWalk;

// Plays one match without a window: walks the menus as a player would (garage, mode, arena or
// level, or the lobby for the online modes), lets the lobby panel take it from there (its
// offline start, or online its room and ready marks), lets the autopilot drive, prints a line
// per second of game time, then the results, and quits. A gate of the menus (rank, locked
// arena without the gold, locked level, no connection) ends the run with status 2.
class HeadlessDirector : public rooms::RoomCallbacks {
public:
    enum class Mode { SingleRace, TimeTrial, Levels, MultiplayerRace, LastMan, Demolition };
    // Exit statuses besides 0 (done) and 1 (did not finish).
    static constexpr int kStoppedByTheMenus = 2;
    static constexpr int kServerUnreachable = 3;
    static constexpr int kConnectionLost = 4;
    static bool ParseMode(const std::string& text, Mode& mode);

    Mode mode = Mode::SingleRace;
    int arena = 1;
    int level = 1;
    // A race scene by name instead of the arena's (the race tracks that are no arena card).
    std::string scene;
    std::function<void(const std::string&)> print;  // one line of output
    bool autopilot = true;  // false: the player drives (a window without --frames)
    bool statusLines = true;  // a line a second while the match runs (headless runs only)
    std::string playerName;  // typed into the name panel before the start ("" keeps the saved name)
    // For the match's record: the mode as the command line named it, the seed, and the file
    // the record is written to at the end ("" for none).
    std::string modeName = "single-race";
    std::optional<unsigned> seed;
    std::string recordFile;
    bool testUnlock = false;  // the hidden test spot 51 times before anything else
    bool quitWhenDone = true;  // false: the game stays in the menu after the match (a window)

    HeadlessDirector();
    ~HeadlessDirector() override;

    void Start() override;
    void Update() override;

    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    bool online() const { return IsOnline(mode); }
    static bool IsOnline(Mode mode) { return mode == Mode::MultiplayerRace || mode == Mode::LastMan || mode == Mode::Demolition; }
    // Game, wall and processor seconds over the same frames: the match scene's first frame to
    // the results. The processor time leaves out the time another program had the core.
    double matchGameSeconds() const { return matchEnd_ - matchStart_; }
    double matchWallSeconds() const;
    double matchCpuSeconds() const { return matchCpuEnd_ - matchCpuStart_; }
    // What happened in the match, truck by truck (filled while the match runs).
    const MatchRecord& record() const { return *record_; }
    static double CpuSeconds();  // of this thread so far
    // Whether a match scene was entered (a run the menus stopped has none).
    bool playedAMatch() const { return inMatch_; }
    // The mode menu's number of a mode (1 multiplayer race ... 6 levels).
    static int MenuNumber(Mode mode);

private:
    void walkTheMenus();
    void startNamedScene();
    void handedOver();
    void lobbyFrame();
    void printLobby();
    void backInMenu();
    void finish(int code);
    void endMatchClocks();
    void inMatchFrame();
    void printNotices();
    bool printLastManEnd();
    void printRankedResults();
    void printStatus();
    void printResults();
    void printSaved();
    void attachAutopilot();
    void attachRecorder();
    void printRecord();
    // Levels: the race results panel and the gates passed.
    static GameOverMenuManager* shownRaceResults();
    void printLevelResults(GameOverMenuManager& raceResults);
    static std::string checkpointStatus();
    static int shownPosition(const DemoGameManagers& manager);
    static std::string countryShown(const std::string& code);

    std::unique_ptr<MenuWalk> walk_;
    bool handedOver_ = false;
    std::string matchScene_;
    bool inMatch_ = false;
    int exitCode_ = 1;
    std::string lobbyRows_, noticeShown_;
    int botRowsPrinted_ = 0;
    bool joinedPrinted_ = false;
    std::uint64_t sentAtStart_ = 0, receivedAtStart_ = 0;
    bool resultsPrinted_ = false;
    bool finished_ = false;
    double matchStart_ = 0, matchEnd_ = 0;
    std::chrono::steady_clock::time_point matchWallStart_, matchWallEnd_;
    double matchCpuStart_ = 0, matchCpuEnd_ = 0;
    double nextStatus_ = 0;
    int goldBefore_ = 0, cashBefore_ = 0, xpBefore_ = 0, unlockedBefore_ = 0;
    bool autopilotOn_ = false;
    std::shared_ptr<MatchRecord> record_ = std::make_shared<MatchRecord>();
};

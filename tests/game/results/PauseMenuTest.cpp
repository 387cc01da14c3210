// The pause panel of a match: time all but stopped, sound off, and its three ways out.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/results/PauseMenuManager.h"
#include "kits/rooms/RoomService.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::GameObject;

namespace {

// Counts the calls of a delayed game-time call.
class Ticker : public engine::Component {
public:
    int fired = 0;
    void Fire() { ++fired; }
};

// Sets up a closed pause panel beside a HUD with a hidden loading screen. The scenes that can be
// loaded are replaced by entries that only note their names, and the garage hook is a counter, so
// each way out can be told by what it left in loads and toGarage.
class PauseMenuTest : public ::testing::Test, public results_test::World {
protected:
    PauseMenuTest() {
        CreateSaveController();
        engine::AudioListener::ResetForTests();
        GameObject* hudObject = Create("HUD");
        hud = hudObject->AddComponent<HudMenuManager>();
        loading = results_test::AddChild(*hudObject, "Loading", false);
        hud->loading = engine::Ref<GameObject>(loading);
        panel = Create("PausePanel");
        // The panel is inactive before the menu component is added, so the pause takes hold only
        // when Open() activates it.
        panel->SetActive(false);
        menu = panel->AddComponent<PauseMenuManager>();
        ResultsServices::setGoToGarage = [this] { ++toGarage; };
        // Two entries stand for the bots' names, giving Continue() something to drop.
        MultiPlayerGame::TempNamesList = std::vector<AIPlayerData>(2);
        engine::Time::setTimeScale(MConstants::TIME_SCALE);
        // the scenes the panel may load; what the test made stays through their loads
        for (const char* scene : {"UIScene", "LevelsMode"})
            engine::SceneManager::Register(scene, [this, scene](engine::Scene&) { loads.push_back(scene); });
        // The tests hold plain pointers to these objects, which would dangle if a scene load
        // destroyed them.
        for (GameObject* o : {hudObject, panel, &PlayerDataController::Instance->gameObject()}) engine::DontDestroyOnLoad(o);
        Step();
    }
    // Room client and listener volume are shared by the whole process, so they are put back for
    // the next test.
    ~PauseMenuTest() override {
        rooms::RoomService::Instance().client().Reset();
        engine::AudioListener::ResetForTests();
    }
    void Open() {
        panel->SetActive(true);
        Step();
    }
    // The local room a match against bots or a level runs in.
    static void EnterLocalRoom() {
        auto& rooms = rooms::RoomService::Instance();
        // Offline mode has to be on before joining, so that the join makes a local room.
        rooms.SetOfflineMode(true);
        rooms.JoinRandomRoom({}, 4);
    }

    HudMenuManager* hud = nullptr;
    GameObject* loading = nullptr;
    GameObject* panel = nullptr;
    PauseMenuManager* menu = nullptr;
    int toGarage = 0;
    std::vector<std::string> loads;
};

TEST_F(PauseMenuTest, OpeningRunsGameTimeAtAThousandthWithoutStoppingItAndSilencesTheGame) {
    auto* ticker = Create("Ticker")->AddComponent<Ticker>();
    // The call is set up before the pause, so it shows that a delay already running slows down
    // with game time.
    ticker->Invoke(&Ticker::Fire, 0.004f);
    Open();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), PauseMenuManager::kPausedTimeScale);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    const double before = engine::Time::timeAsDouble();
    // Two real seconds at a thousandth give about 0.002 seconds of game time; the bounds leave
    // room for whole frames. After 4.5 seconds in all, about 0.0045 have passed and the 0.004 call
    // is due.
    StepRealSeconds(2);
    const double passed = engine::Time::timeAsDouble() - before;
    EXPECT_GT(passed, 0.0015);
    EXPECT_LT(passed, 0.0025);
    EXPECT_EQ(ticker->fired, 0) << "4 ms of game time take 4 s";
    StepRealSeconds(2.5);
    EXPECT_EQ(ticker->fired, 1) << "but they do pass";
}

// The volume after resuming follows isSoundOn, so a muted player stays muted. Game time goes back
// to TIME_SCALE, unlike the other two ways out, which set it to 1.
TEST_F(PauseMenuTest, ResumeGivesBackTheMatchTimeAndTheSoundTheSettingsAllow) {
    for (bool soundOn : {true, false}) {
        record().isSoundOn = soundOn;
        Open();
        menu->Resume();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), MConstants::TIME_SCALE);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), soundOn ? 1 : 0) << "sound on: " << soundOn;
    }
}

// The loading screen, the garage request and the dropped names are common to all modes; only the
// scene load differs. The room is left whenever there is one, as in the level case, which both
// leaves its room and loads the menu.
TEST_F(PauseMenuTest, ContinueLeavesForTheMenuTheWayTheMatchRuns) {
    struct Case {
        MConstants::GAME_MODES mode;
        bool inRoom;
        bool loadsTheMenuItself;
    };
    for (const Case& c : {Case{MConstants::MULTI_PLAYER, true, false}, Case{MConstants::LEVEL, true, true},
                          Case{MConstants::FREE, false, true}}) {
        loads.clear();
        // Continue() leaves the panel active, so it must be closed here; otherwise Open() would
        // change nothing and the next case would start without a pause.
        panel->SetActive(false);
        toGarage = 0;
        loading->SetActive(false);
        MultiPlayerGame::TempNamesList = std::vector<AIPlayerData>(2);
        MConstants::CurrentGameMode = c.mode;
        if (c.inRoom) EnterLocalRoom();
        Step();
        Open();
        menu->Continue();
        EXPECT_TRUE(loading->activeSelf()) << c.mode;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
        EXPECT_EQ(toGarage, 1) << "the garage opens in the menu";
        EXPECT_FALSE(MultiPlayerGame::TempNamesList) << "the bots' names are dropped";
        // The leave and the load are checked only after two frames, which gives both time to go
        // through.
        Step(2);
        EXPECT_FALSE(rooms::RoomService::Instance().InRoom()) << c.mode;
        // a room match leaves only its room: the match manager's leave and disconnect
        // handling brings the menu; a level or a free match loads it now
        EXPECT_EQ(loads, c.loadsTheMenuItself ? std::vector<std::string>{"UIScene"} : std::vector<std::string>{}) << c.mode;
        EXPECT_TRUE(panel->activeSelf()) << "the panel stays while the next scene loads";
    }
}

// A level is loaded again whatever the mode's arena, and a multiplayer match only in the first of
// the two arenas tried. Where nothing loads, the loading screen still shows and time and sound are
// still restored.
TEST_F(PauseMenuTest, RetryPlaysTheLevelAgain) {
    struct Case {
        MConstants::GAME_MODES mode;
        int environment;
        bool loads;
    };
    for (const Case& c : {Case{MConstants::LEVEL, 2, true}, Case{MConstants::MULTI_PLAYER, 1, true},
                          Case{MConstants::MULTI_PLAYER, 3, false}}) {
        loads.clear();
        panel->SetActive(false);
        MConstants::CurrentGameMode = c.mode;
        record().CurrentEnvironment = c.environment;
        Open();
        menu->Retry();
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
        Step(3);  // an asynchronous load waits for a later frame's end
        EXPECT_EQ(loads, c.loads ? std::vector<std::string>{"LevelsMode"} : std::vector<std::string>{})
            << c.mode << " arena " << c.environment;
    }
}

}  // namespace

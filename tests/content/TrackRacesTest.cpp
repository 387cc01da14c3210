// Whole races on every race track, as `gravelmaw --headless` plays them: the menu, the offline
// start, the autopilot at the player's wheel and the bots, to the results. Over ten seeds a
// track, every truck keeps moving (no truck below 3 km/h for more than 5 s between the start
// and its finish), every bot's first lap comes within the track's time bound, and every race
// reaches the results. One test a track, so the tracks run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/DemolitionClock.h"
#include "content/scenes/MenuScene.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/HealthAndDamage.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/PlayerPositionController.h"
#include "game/race/Timer.h"
#include "game/results/EndGameModal.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"

using engine::GameObject;

namespace {

// Ten seeds a track; the sanitizer build, which looks for memory faults rather than for the
// luck of the draw and runs ten times slower, plays one of them (the Release suite plays all ten).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 1;
#else
constexpr int kSeeds = 10;
#endif
constexpr float kStuckSpeed = 3;      // km/h
constexpr double kStuckSeconds = 5;
constexpr double kStartGrace = 3;     // seconds after the lights to get rolling
constexpr float kSlowestLap = 11;     // m/s: a bot's first lap, start included, at 40 km/h or better

struct RaceTrack {
    const char* scene;
    const char* file;
};

// What one race showed.
struct RaceSeen {
    bool results = false;
    double longestStandstill = 0;  // seconds, the worst of all trucks
    std::string stuckTruck;
    double slowestBotLap = 0;      // seconds from the start to a bot's first lap
    int botLaps = 0;
    double gameSeconds = 0;        // from the start to the results
    float clock = -1;              // the match clock when the results showed
    bool timeOver = false;
};

class RaceRunner {
protected:
    void TearDown() {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
    }

    // One match with the given seed, watched frame by frame until the results show.
    // A demolition match is entered the way the lobby enters it once nobody has joined: offline,
    // with the demolition flag set, in its arena.
    RaceSeen Race(unsigned seed, const std::string& scene, bool demolition = false) {
        ProcessStart::Restore(seed);
        auto dir = std::filesystem::temp_directory_path() /
                   ("gravelmaw-races-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        std::filesystem::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        rooms::RoomService::Instance().client().Reset();
        content::RegisterGameContent();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        engine::Engine::get().Tick();
        GameObject* o = engine::CurrentScene().CreateGameObject("HeadlessDirector");
        engine::DontDestroyOnLoad(o);
        auto* director = o->AddComponent<HeadlessDirector>();
        director->scene = scene;
        director->print = [](const std::string&) {};
        engine::Engine::get().Tick();  // the director's choices
        MultiPlayerGame::isDemolition = demolition;

        RaceSeen seen;
        std::map<const vehicle::CarController*, double> slowSince;
        double started = -1;
        const double limit = engine::Time::timeAsDouble() + 600;
        while (!engine::Application::quitRequested() && engine::Time::timeAsDouble() < limit && !seen.results) {
            engine::Engine::get().Tick();
            const double now = engine::Time::timeAsDouble();
            if (started < 0 && MConstants::isTimeStart && DemoGameManagers::Instance) started = now;
            if (DemoGameManagers* m = DemoGameManagers::Instance.get(); m && m->endGameModal() &&
                                                                        m->endGameModal()->gameObject().activeInHierarchy())
                seen.results = true;
            if (started < 0 || MConstants::isRaceOver) continue;
            for (vehicle::CarController* car : vehicle::CarController::Enabled()) watch(*car, now, started, slowSince, seen);
        }
        seen.gameSeconds = started < 0 ? 0 : engine::Time::timeAsDouble() - started;
        seen.clock = Timer::Instance ? Timer::Instance->tempTime : -1;
        seen.timeOver = MConstants::isTimeOver;
        engine::Destroy(o);
        engine::Engine::get().Tick();
        engine::Application::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return seen;
    }

    // A truck counts as stuck while it is below walking pace, racing, alive and not finished.
    void watch(vehicle::CarController& car, double now, double started, std::map<const vehicle::CarController*, double>& slowSince,
               RaceSeen& seen) {
        auto* progress = car.gameObject().GetComponent<PlayerPositionController>();
        auto* health = car.gameObject().GetComponent<HealthAndDamage>();
        if (progress && progress->isAI && progress->lap >= 1 && !firstLapSeen_[&car]) {
            firstLapSeen_[&car] = true;
            seen.slowestBotLap = std::max(seen.slowestBotLap, now - started);
            ++seen.botLaps;
        }
        const bool racing = now - started > kStartGrace && progress && progress->playerPoisition == 7 &&
                            (!health || health->health > 0);
        if (!racing || car.speed() >= kStuckSpeed) {
            slowSince.erase(&car);
            return;
        }
        auto [it, fresh] = slowSince.emplace(&car, now);
        (void)fresh;
        if (now - it->second > seen.longestStandstill) {
            seen.longestStandstill = now - it->second;
            seen.stuckTruck = (progress ? progress->PlayerName : car.gameObject().name) + " near " +
                              std::to_string(static_cast<int>(car.transform().position().x)) + "," +
                              std::to_string(static_cast<int>(car.transform().position().z));
        }
    }

    std::map<const vehicle::CarController*, bool> firstLapSeen_;
};

class TrackRaces : public RaceRunner, public ::testing::TestWithParam<RaceTrack> {
protected:
    void TearDown() override { RaceRunner::TearDown(); }
};

TEST_P(TrackRaces, TenSeededRacesReachTheResultsWithNoTruckStuck) {
    std::string error;
    content::TrackLayout layout = content::TrackLayout::FromFile(content::ContentDataDir() + "/" + GetParam().file, error);
    ASSERT_EQ(error, "");
    const double lapBound = layout.lapLength() / kSlowestLap;
    std::ostringstream summary;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        firstLapSeen_.clear();
        RaceSeen seen = Race(seed, GetParam().scene);
        EXPECT_TRUE(seen.results) << "no results after " << seen.gameSeconds << " s";
        EXPECT_LE(seen.longestStandstill, kStuckSeconds) << seen.stuckTruck;
        EXPECT_GE(seen.botLaps, 2) << "both bots complete a lap";
        EXPECT_LT(seen.slowestBotLap, lapBound);
        summary << " " << static_cast<int>(seen.gameSeconds) << "s/" << static_cast<int>(seen.slowestBotLap) << "s";
    }
    std::cout << "[ races    ] " << GetParam().scene << " (race/slowest bot lap, bound " << static_cast<int>(lapBound)
              << " s):" << summary.str() << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryRaceTrack, TrackRaces,
                         ::testing::Values(RaceTrack{"StadiumRaceTrack", "stadium.json"}, RaceTrack{"GreenRaceTrack", "green.json"},
                                           RaceTrack{"Track01_Mobile", "mobile.json"}, RaceTrack{"Race_Track_02-2", "canyon.json"},
                                           RaceTrack{"Race_Track_01", "docks.json"},
                                           RaceTrack{"Race_Track_03_Final", "summit.json"}),
                         [](const ::testing::TestParamInfo<RaceTrack>& info) {
                             std::string name = info.param.scene;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

namespace {

class DemolitionMatch : public RaceRunner, public ::testing::Test {
protected:
    void TearDown() override { RaceRunner::TearDown(); }
};

// The demolition arena is fought against the clock: when it runs out the match ends and the
// results come up, a few seconds later, for every seed.
TEST_F(DemolitionMatch, EndsWhenTheClockRunsOutWithTheResults) {
    const float seconds = 90;  // a short match (the setting; three minutes unless changed)
    content::SetDemolitionSeconds(seconds);
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RaceSeen seen = Race(seed, content::kDemolitionScene, true);
        EXPECT_TRUE(seen.results);
        EXPECT_TRUE(seen.timeOver);
        EXPECT_EQ(seen.clock, 0.0f) << "the clock shows 00 : 00";
        // the clock counts game time from the start; the results follow the match's end by 4 s
        EXPECT_GE(seen.gameSeconds, seconds);
        EXPECT_LT(seen.gameSeconds, seconds + 8);
    }
    content::SetDemolitionSeconds(180);
}

}  // namespace

// What each truck costs: the game's headless single race (the menu's offline start, the
// autopilot, two bots) with 0 to 4 more bot trucks put on the race line once the race runs,
// against the floor (the same track and trucks on bare Bullet) with as many trucks. The time
// is processor time per 50 Hz physics step; the game's frames (60 a second at the match's time
// scale) are counted in. At the end, from the best of the repetitions: the time per step at each count,
// and the growth per extra truck in both (least squares over 3 to 7 trucks) and their ratio.
//
//   race_trucks_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "FloorRace.h"
#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/TruckTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/ProcessStart.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace {

constexpr int kBaseTrucks = 3;  // the player's and two bots
constexpr int kMeasuredFrames = 3000;  // 50 s of the race: it runs on past them

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::get().Tick();
}

// The match as `gravelmaw --headless --mode single-race --arena 1` plays it, up to 10 s after
// the start countdown.
HeadlessDirector* StartRace(const std::filesystem::path& dataDir) {
    ProcessStart::Restore(11);
    std::filesystem::remove_all(dataDir);
    engine::Application::setPersistentDataPath(dataDir.string());
    rooms::RoomService::Instance().client().Reset();
    content::RegisterGameContent();  // again after the reset: layers, templates and scenes
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Frames(1);
    engine::GameObject* o = engine::CurrentScene().CreateGameObject("HeadlessDirector");
    engine::DontDestroyOnLoad(o);
    auto* director = o->AddComponent<HeadlessDirector>();
    director->print = [](const std::string&) {};
    for (int i = 0; i < 60 * 60 && !(MConstants::isTimeStart && DemoGameManagers::Instance); ++i) Frames(1);
    Frames(60 * 20);  // the countdown, then the race under way
    return director;
}

// Another bot truck on the race line, `metres` behind the start, driving the race.
void AddTruck(int index, float metres) {
    DemoGameManagers* manager = DemoGameManagers::Instance.get();
    vehicle::WaypointsContainer* line = manager->waypointsContainer.get();
    const vehicle::WaypointPath& path = line->path();
    auto place = path.Advance(path.Project(path.point(0)), path.length() - metres);
    engine::Vector3 heading = path.Direction(place.segment);
    engine::GameObject* truck = engine::Prefabs::Instantiate(
        content::kBotTrucks[index % std::size(content::kBotTrucks)], place.point + engine::Vector3{0, 1, 0},
        engine::Quaternion::LookRotation(heading));
    auto* driver = truck->GetComponent<vehicle::AIController>();
    driver->waypointsContainer = manager->waypointsContainer;
    driver->setEnabled(true);
    auto* progress = truck->GetComponent<PlayerPositionController>();
    progress->waypointsContainer = manager->waypointsContainer;
    progress->PlayerName = "Extra " + std::to_string(index);
    manager->addAiPlayer(progress);
}

void GameRace(benchmark::State& state) {
    const int trucks = static_cast<int>(state.range(0));
    auto dataDir = std::filesystem::temp_directory_path() / ("gravelmaw-race-bench-" + std::to_string(::getpid()));
    StartRace(dataDir);
    for (int i = 0; i < trucks - kBaseTrucks; ++i) AddTruck(i, 40.0f + 25.0f * static_cast<float>(i));
    Frames(120);
    const float before = engine::Time::fixedTime();
    const double start = HeadlessDirector::CpuSeconds();
    for (auto _ : state) engine::Engine::get().Tick();
    const double cpu = HeadlessDirector::CpuSeconds() - start;
    double steps = std::round((engine::Time::fixedTime() - before) / engine::Time::fixedDeltaTime());
    state.counters["us_per_step"] = cpu * 1e6 / steps;
    if (MConstants::isRaceOver) state.SkipWithError("the race ended while it was timed");
    ProcessStart::Restore();
    std::filesystem::remove_all(dataDir);
}

void FloorRace(benchmark::State& state) {
    std::string error;
    content::TrackLayout layout = content::TrackLayout::FromFile(content::ContentDataDir() + "/stadium.json", error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench_race::FloorRace floor(layout, static_cast<int>(state.range(0)));
    for (int i = 0; i < 500; ++i) floor.Step();  // under way, as the game's race is
    const double start = HeadlessDirector::CpuSeconds();
    for (auto _ : state) floor.Step();
    const double cpu = HeadlessDirector::CpuSeconds() - start;
    state.counters["us_per_step"] = cpu * 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(GameRace)->DenseRange(3, 7)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorRace)->DenseRange(3, 7)->Iterations(kMeasuredFrames * 50 / 60)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step, by family and truck count, for the growth at the end.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;  // (repetitions: each one counts)
            std::string name = run.benchmark_name();
            auto slash = name.find('/');
            int trucks = std::stoi(name.substr(slash + 1));
            double microseconds = run.counters.at("us_per_step").value;
            perStep[name.substr(0, slash)][trucks].push_back(microseconds);
        }
    }

    // The best time per step of each truck count: on a shared machine the best run is the one
    // least disturbed.
    std::map<int, double> Best(const std::string& family) const {
        std::map<int, double> best;
        if (auto it = perStep.find(family); it != perStep.end())
            for (const auto& [trucks, times] : it->second) best[trucks] = *std::min_element(times.begin(), times.end());
        return best;
    }

    // Least squares over the truck counts.
    static double Slope(const std::map<int, double>& perTrucks) {
        if (perTrucks.size() < 2) return 0;
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [trucks, y] : perTrucks) {
            double x = trucks;
            n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    }

private:
    std::map<std::string, std::map<int, std::vector<double>>> perStep;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<int, double> game = reporter.Best("GameRace"), floor = reporter.Best("FloorRace");
    for (const auto& [trucks, us] : game)
        if (floor.count(trucks))
            std::printf("%d trucks: game %.1f us a step, floor %.1f us, ratio %.2f\n", trucks, us, floor[trucks],
                        us / floor[trucks]);
    double g = GrowthReporter::Slope(game), f = GrowthReporter::Slope(floor);
    if (g > 0 && f > 0) std::printf("per extra truck: game %.1f us a step, floor %.1f us, ratio %.2f\n", g, f, g / f);
    return 0;
}

// Opens one of the game's scenes in the window for a number of frames and writes what it
// shows, for looking at scenes while they are built and for timing them:
//   render_scene_preview [SCENE | --race[N] | --race=SCENE] [FRAMES] [PNG]   (default: the menu, 120 frames, preview.png)
// --race starts from the menu and plays a single race in arena N (1-4, default 1), or in the
// race scene named, with the autopilot. Timing a race: the last `GM_MEASURE_FRAMES` frames (default 300) are timed on
// their own and reported as the racing frame rate; GM_EXTRA_TRUCK=1 puts a fourth truck on the
// road once the race runs (an online room's four), GM_NO_SHADOWS=1 draws without shadows,
// GM_PROFILE=1 times each drawing pass.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/TruckTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/SpawnManager.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/CarController.h"
#include "render/RenderSystem.h"
#include "render/WindowedRunner.h"

#include "FrameWork.h"
#include "ProcessCpu.h"

namespace {

// A bot truck on the grid place beside the player's, driving the first bot line.
void addFourthTruck() {
    auto* spawns = SpawnManager::s_Instance();
    auto* bots = MultiPlayerEnemyCreator::Instance.get();
    if (!spawns || spawns->spawnPoints.size() < 2 || !spawns->spawnPoints[1] || !bots || bots->waypointsContainer.empty()) return;
    const engine::Transform& at = spawns->spawnPoints[1]->transform();
    engine::GameObject* truck = engine::Prefabs::Instantiate(content::kBotTrucks[2], at.position() + engine::Vector3{0, 1, 0}, at.rotation());
    if (!truck) return;
    if (auto* driver = truck->GetComponent<vehicle::AIController>()) {
        driver->waypointsContainer = bots->waypointsContainer[0];
        driver->setEnabled(true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = argc > 1 ? argv[1] : content::kMenuSceneName;
    render::WindowOptions o;
    o.frames = argc > 2 ? std::atoll(argv[2]) : 120;
    o.screenshot = argc > 3 ? argv[3] : "preview.png";
    o.sound = false;
    o.vsync = false;
    o.realClock = false;  // the same frames every run
    o.shadows = std::getenv("GM_NO_SHADOWS") == nullptr;
    o.timePasses = std::getenv("GM_PROFILE") != nullptr;
    const long long measured = std::getenv("GM_MEASURE_FRAMES") ? std::atoll(std::getenv("GM_MEASURE_FRAMES")) : 300;
    const bool extraTruck = std::getenv("GM_EXTRA_TRUCK") != nullptr;
    content::RegisterGameContent();
    CountriesFlags::RegisterFlagImages(GM_ASSETS_DIR "/flags");
    if (scene.rfind("--race", 0) == 0) {
        engine::Engine& eng = engine::Engine::get();
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        eng.Tick();
        engine::GameObject* o2 = eng.scene().CreateGameObject("HeadlessDirector");
        engine::DontDestroyOnLoad(o2);
        auto* director = o2->AddComponent<HeadlessDirector>();
        director->print = [](const std::string&) {};
        // --race2: arena 2 of the arena menu; --race=Race_Track_01: a race scene by name
        if (scene.size() > 7 && scene[6] == '=') director->scene = scene.substr(7);
        else if (scene.size() > 6) director->arena = std::atoi(scene.c_str() + 6);
        director->testUnlock = true;  // arenas 2-4 cost more gold than a new save holds
    } else {
        engine::SceneManager::LoadScene(scene);
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point from;
    bool truckAdded = false;
    render::RenderSystem::FrameStats sum;
    long long timedFrames = 0;
    double cpuFrom = 0, cpuTo = 0;
    // the demolition arena as the lobby enters it once nobody joins: offline, the flag set
    const bool demolition = scene == std::string("--race=") + content::kDemolitionScene;
    o.afterFrame = [&](long long frame) {
        if (demolition && frame == 1) MultiPlayerGame::isDemolition = true;
        if (extraTruck && !truckAdded && MConstants::isTimeStart) truckAdded = true, addFourthTruck();
        if (frame == o.frames - measured) from = Clock::now(), cpuFrom = ProcessCpuMs();
        cpuTo = ProcessCpuMs();
        if (frame <= o.frames - measured) return;
        ++timedFrames;
        if (auto* system = engine::Engine::get().FindSystem<render::RenderSystem>()) AddFrame(sum, system->lastFrame());
    };
    render::WindowedStats stats;
    int result = render::RunWindowed(o, &stats);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const double n = static_cast<double>(timedFrames ? timedFrames : 1);
    std::printf("%s: %lld frames, %.1f fps overall; last %lld frames %.1f fps, %.2f ms drawing, %d draw calls%s; picture %s\n",
                scene.c_str(), stats.frames, stats.framesPerSecond, timedFrames, n / seconds, sum.milliseconds / n,
                sum.drawCalls, truckAdded ? ", a fourth truck" : "", stats.screenshotWritten ? o.screenshot.c_str() : "not written");
    std::printf("CPU time (all threads): %.2f ms a frame\n", (cpuTo - cpuFrom) / n);
    if (o.timePasses)
        std::printf("passes (ms a frame): shadows %.2f, solid %.2f, sky %.2f, see-through %.2f, interface %.2f\n",
                    sum.shadows / n, sum.opaque / n, sum.sky / n, sum.overlays / n, sum.interface / n);
    if (o.timePasses) PrintWork(sum, n);
    return result;
}

// The game. A window when a display exists (and the renderer is built in), otherwise a
// headless match against bots.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/gravelmaw/CommandLine.h"
#include "app/gravelmaw/GameSettings.h"
#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/lobby/CountriesFlags.h"
#include "game/menus/OutsideLinks.h"
#include "game/progress/PlayerDataController.h"
#include "kits/ads/AdSettings.h"
#include "kits/rooms/RoomService.h"
#ifdef GM_HAS_WINDOW
#include "render/WindowedRunner.h"
#endif

namespace {

double wallSeconds() {
    using clock = std::chrono::steady_clock;
    static const auto start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

// The menu scene: the save controller loads or writes the save.
void EnterMenu() {
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    engine::Engine::get().Tick();
}

// The menu scene, then the director that makes the menus' choices and enters the match.
HeadlessDirector* StartMatch(const CommandLine& cl) {
    engine::Engine& eng = engine::Engine::get();
    EnterMenu();

    engine::GameObject* directorObject = eng.scene().CreateGameObject("HeadlessDirector");
    engine::DontDestroyOnLoad(directorObject);
    auto* director = directorObject->AddComponent<HeadlessDirector>();
    HeadlessDirector::ParseMode(cl.mode.empty() ? "single-race" : cl.mode, director->mode);
    director->arena = cl.arena;
    director->level = cl.level;
    director->playerName = cl.name;
    director->modeName = cl.mode.empty() ? "single-race" : cl.mode;
    director->seed = cl.seed;
    director->recordFile = cl.record;
    director->scene = cl.scene;
    director->testUnlock = cl.testUnlock;
    director->print = [](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); };
    return director;
}

#ifdef GM_HAS_WINDOW
// The game in a window, on the real clock: the main menu, from which the player drives; with a
// mode, that match first. Matches end back in the menu, and the window stays open until the
// player quits (or the frames of a scripted run are done).
int RunInWindow(const CommandLine& cl) {
    ads::AdSettings::current().onScreen = true;  // adverts are drawn and watched in the window
    if (cl.mode.empty()) {
        EnterMenu();
    } else {
        HeadlessDirector* director = StartMatch(cl);
        // a scripted run (a number of frames) lets the autopilot drive; otherwise the player does
        director->autopilot = cl.frames >= 0;
        director->quitWhenDone = false;
        director->statusLines = false;  // the window shows the match; stdout keeps only the results
    }
    // a desktop opens the maker's pages in its browser
    engine::Application::setOpensSystemBrowser(true);
    render::WindowOptions options;
    options.frames = cl.frames;
    options.screenshot = cl.screenshot;
    render::WindowedStats stats;
    int result = render::RunWindowed(options, &stats);
    std::printf("window: %lld frames, %.1f fps on %s%s\n", stats.frames, stats.framesPerSecond, stats.renderer.c_str(),
                stats.screenshotWritten ? ", screenshot written" : "");
    return result == render::kScreenshotFailed ? 1 : 0;
}
#endif

// Online frames keep to the real clock at 60 a second, sleeping between frames.
void PaceFrame(std::chrono::steady_clock::time_point& next) {
    next += std::chrono::microseconds(16667);
    auto now = std::chrono::steady_clock::now();
    if (next > now)
        std::this_thread::sleep_until(next);
    else
        next = now;  // a slow frame: no catching up in a burst
}

// One headless match from the menu scene to its results: on the virtual clock (as fast as the
// machine goes) offline; on the real clock online, where the other players set the pace.
int RunHeadless(const CommandLine& cl) {
    engine::Engine& eng = engine::Engine::get();
    const bool online = CommandLine::IsOnlineMode(cl.mode);
    if (online) eng.useRealClock(true);
    HeadlessDirector* director = StartMatch(cl);

    // a match takes minutes of game time; stop runaway runs after an hour of it
    const long long limit = cl.frames >= 0 ? cl.frames : static_cast<long long>(3600 / eng.virtualFrameSeconds());
    long long frame = 0;
    auto next = std::chrono::steady_clock::now();
    while (!engine::Application::quitRequested() && frame < limit) {
        eng.Tick();
        ++frame;
        if (online) PaceFrame(next);
    }
    // a run the menus stopped before any match ends on its reason
    if (director->finished() && !director->playedAMatch()) return director->exitCode();
    // a finished match counts both over its own frames; a run cut short, everything so far
    const bool counted = director->finished();
    double game = counted ? director->matchGameSeconds() : engine::Time::timeAsDouble();
    double wall = counted ? director->matchWallSeconds() : wallSeconds();
    double cpu = counted ? director->matchCpuSeconds() : HeadlessDirector::CpuSeconds();
    std::printf("match over: game time %.2f s, wall time %.3f s, cpu time %.3f s\n", game, wall, cpu);
    if (director->finished()) return director->exitCode();
    return cl.frames >= 0 ? 0 : 1;
}

// Saves still on their way to the disk are written before the game ends.
int Finished(int result) {
    if (auto* save = PlayerDataController::Instance.get()) save->FlushSaves();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    wallSeconds();
    CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "gravelmaw: %s\n%s", cl.error.c_str(), CommandLine::Usage());
        return 2;
    }

    engine::Application::setProductName("gravelmaw");
    if (!cl.dataDir.empty()) engine::Application::setPersistentDataPath(cl.dataDir);
    engine::Random::InitState(cl.seed.value_or(static_cast<unsigned>(std::random_device{}())));
    engine::LogSink::setEcho(std::getenv("GRAVELMAW_LOG") != nullptr);
    std::string settingError;
    if (!ApplyGameSettings(settingError)) {
        std::fprintf(stderr, "gravelmaw: %s\n", settingError.c_str());
        return 2;
    }
    std::vector<std::string> roomArgs = {"gravelmaw"};
    roomArgs.insert(roomArgs.end(), cl.passThrough.begin(), cl.passThrough.end());
    if (!rooms::RoomService::Instance().ConfigureFromArguments(roomArgs)) {
        std::fprintf(stderr, "gravelmaw: --server takes HOST:PORT\n");
        return 2;
    }
    // The country is detected from an outside service; a setting, off unless asked for.
    const char* geo = std::getenv("GRAVELMAW_GEOLOCATION_URL");
    CountriesFlags::geolocationEndpoint = geo ? geo : "";
    OutsideLinks::ReadEnvironment();

    content::RegisterGameContent();
    CountriesFlags::RegisterFlagImages(GM_ASSETS_DIR "/flags");
    if (!cl.headless) {
#ifdef GM_HAS_WINDOW
        std::string why;
        if (render::DisplayAvailable(&why)) return Finished(RunInWindow(cl));
        std::printf("no display found (%s): playing headless\n", why.c_str());
#else
        std::puts("this build has no window: playing headless");
#endif
    }
    return Finished(RunHeadless(cl));
}

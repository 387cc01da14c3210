// Opens one of the game's scenes in the window for a number of frames and writes what it
// shows, for looking at scenes while they are built:
//   render_scene_preview [SCENE | --race[N]] [FRAMES] [PNG]   (default: the menu, 120 frames, preview.png)
// --race starts from the menu and plays a single race in arena N (1-4, default 1) with the
// autopilot.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/lobby/CountriesFlags.h"
#include "render/WindowedRunner.h"

int main(int argc, char** argv) {
    std::string scene = argc > 1 ? argv[1] : content::kMenuSceneName;
    render::WindowOptions o;
    o.frames = argc > 2 ? std::atoll(argv[2]) : 120;
    o.screenshot = argc > 3 ? argv[3] : "preview.png";
    o.sound = false;
    o.realClock = false;  // the same frames every run
    o.shadows = std::getenv("GM_NO_SHADOWS") == nullptr;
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
        if (scene.size() > 6) director->arena = std::atoi(scene.c_str() + 6);
    } else {
        engine::SceneManager::LoadScene(scene);
    }
    render::WindowedStats stats;
    int result = render::RunWindowed(o, &stats);
    std::printf("%s: %lld frames, %.1f fps, picture %s\n", scene.c_str(), stats.frames, stats.framesPerSecond,
                stats.screenshotWritten ? o.screenshot.c_str() : "not written");
    return result;
}

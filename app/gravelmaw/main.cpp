// The game. A window when a display exists (and the renderer is built in), otherwise headless.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/gravelmaw/CommandLine.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

int main(int argc, char** argv) {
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

    if (!cl.headless) {
        const char* display = std::getenv("DISPLAY");
        std::puts(display && *display ? "this build has no window yet: playing headless"
                                      : "no display found: playing headless");
    }

    content::RegisterGameContent();
    engine::Engine& eng = engine::Engine::get();
    engine::SceneManager::LoadScene(content::kMenuSceneName);

    // Until the menus can drive a match by themselves, a headless run without --frames shows
    // the menu scene for ten seconds.
    if (cl.frames < 0) cl.frames = 600;
    long long frame = 0;
    while (!engine::Application::quitRequested() && (cl.frames < 0 || frame < cl.frames)) {
        eng.Tick();
        ++frame;
    }
    std::printf("ran %lld frames, game time %.2f s, scene \"%s\"\n", frame, engine::Time::time(),
                engine::SceneManager::GetActiveSceneName().c_str());
    return 0;
}

// Frames per second of the windowed view: three trucks driving down the arena sketch with a
// race HUD and their engines heard (four looping layers each, through the mixer), at
// 1280 x 720, vsync off, on the real clock. Run under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" render_fps_bench [frames] [--no-shadows] [--no-sound] [--profile]
//   [--shot=PNG]
// Without a sound card: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null. Prints the mean and
// the median of the frame rates of each second; --profile also times each pass and counts the
// work given to the card (pixels shaded, triangles), which does not swing with the machine's load.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "FrameWork.h"
#include "ProcessCpu.h"
#include "render/RenderSystem.h"
#include "render/WindowedRunner.h"
#include "tests/render/ArenaSketch.h"

using namespace engine;

namespace {

// The rest of a race HUD: speed, weapons, the rivals' list, a minimap frame, the nitro bar.
void AddHudDetail(Scene& scene, rendertest::Arena& a) {
    GameObject& hud = a.hud->gameObject();
    const char* rows[] = {"1. Ann <color=#ffcc00>+0.0</color>", "2. Bob +1.3", "3. You +2.9"};
    for (int i = 0; i < 3; ++i)
        rendertest::AddLabel(scene, hud, rows[i], {0, 1}, {30, -170 - 34.0f * i}, {260, 30}, Color::white(), 22,
                             TextAnchor::MiddleLeft);
    rendertest::AddLabel(scene, hud, "128 km/h", {1, 0}, {-40, 40}, {260, 60}, Color::white(), 44, TextAnchor::LowerRight);
    rendertest::AddLabel(scene, hud, "MISSILES 3   GUN 100%", {0.5f, 0}, {-200, 30}, {400, 30}, Color::yellow(), 24,
                         TextAnchor::MiddleCenter);
    GameObject* map = scene.CreateGameObject("Minimap", &hud.transform());
    map->AddComponent<RectTransform>()->Place({1, 1}, {-30, -130}, {200, 200});
    map->AddComponent<Image>()->color = {0, 0, 0, 0.45f};
    GameObject* nitro = scene.CreateGameObject("Nitro", &hud.transform());
    nitro->AddComponent<RectTransform>()->Place({0, 0}, {180, 80}, {300, 16});
    auto* bar = nitro->AddComponent<Image>();
    bar->color = {1, 0.5f, 0, 1};
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Radial360;
    bar->setFillAmount(0.7f);
}

// Four looping engine layers on each truck, as the game's trucks carry them.
void AddEngineSounds(Scene& scene, rendertest::Arena& a) {
    for (int layer = 0; layer < 4; ++layer) {
        const float hz = 34.0f + 30.0f * static_cast<float>(layer);
        auto clip = AudioClip::FromRecipe("Engine" + std::to_string(layer), 1.0f, [hz](int rate) {
            std::vector<float> s(static_cast<size_t>(rate));
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = 0.2f * static_cast<float>(std::sin(6.2831853 * hz * static_cast<double>(i) / rate));
            return s;
        });
        for (GameObject* truck : a.trucks) {
            auto* source = scene.CreateGameObject("Engine", &truck->transform())->AddComponent<AudioSource>();
            source->setClip(clip);
            source->setLoop(true);
            source->setSpatialBlend(1);
            source->minDistance = 10;
            source->setVolume(0.5f);
            source->Play();
        }
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = 600;
    bool shadows = true, profile = false, sound = true;
    std::string shot;  // a picture of the last frame
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-shadows") == 0)
            shadows = false;
        else if (std::strcmp(argv[i], "--no-sound") == 0)
            sound = false;
        else if (std::strcmp(argv[i], "--profile") == 0)
            profile = true;
        else if (std::strncmp(argv[i], "--shot=", 7) == 0)
            shot = argv[i] + 7;
        else
            frames = std::atoll(argv[i]);
    }
    Engine::get().ResetForTests();
    rendertest::Arena arena = rendertest::BuildArena(Engine::get().scene());
    AddHudDetail(Engine::get().scene(), arena);
    if (sound) AddEngineSounds(Engine::get().scene(), arena);

    render::WindowOptions o;
    o.frames = frames;
    o.vsync = false;
    o.sound = sound;
    o.shadows = shadows;
    o.timePasses = profile;
    o.screenshot = shot;
    render::RenderSystem::FrameStats passes;
    std::vector<double> perSecond;  // frames drawn in each whole second
    auto secondStart = std::chrono::steady_clock::now();
    int framesThisSecond = 0;
    constexpr long long kWarmUp = 30;  // shaders built, clips synthesised
    double cpuFrom = 0, cpuTo = 0;
    o.afterFrame = [&](long long frame) {
        if (frame == kWarmUp) cpuFrom = ProcessCpuMs();
        cpuTo = ProcessCpuMs();
        ++framesThisSecond;
        auto now = std::chrono::steady_clock::now();
        double elapsed = std::chrono::duration<double>(now - secondStart).count();
        if (elapsed >= 1.0) {
            perSecond.push_back(framesThisSecond / elapsed);
            framesThisSecond = 0;
            secondStart = now;
        }
        // The trucks drive on, the camera follows the player.
        float dt = Time::deltaTime();
        for (size_t i = 0; i < arena.trucks.size(); ++i)
            arena.trucks[i]->transform().Translate({0, 0, (18.0f + 2.0f * static_cast<float>(i)) * dt});
        Vector3 player = arena.trucks[0]->transform().position();
        arena.camera->transform().setPosition(player + Vector3{0, 5, -12});
        arena.camera->transform().LookAt(player + Vector3{0, 1.2f, 8});
        if (auto* system = Engine::get().FindSystem<render::RenderSystem>()) AddFrame(passes, system->lastFrame());
    };
    render::WindowedStats stats;
    int result = render::RunWindowed(o, &stats);
    if (result != render::kWindowedOk) return result;
    std::printf("renderer: %s\n", stats.renderer.c_str());
    std::printf("1280x720, 3 trucks + HUD, shadows %s, sound %s: %lld frames in %.2f s = %.1f fps (median of each "
                "second %.1f); %.2f ms drawing a frame, %d draw calls\n",
                shadows ? "on" : "off", sound ? "on" : "off", stats.frames, stats.seconds, stats.framesPerSecond,
                Median(perSecond), passes.milliseconds / static_cast<double>(stats.frames ? stats.frames : 1), passes.drawCalls);
    if (stats.frames > kWarmUp)
        std::printf("CPU time (all threads): %.2f ms a frame\n", (cpuTo - cpuFrom) / static_cast<double>(stats.frames - kWarmUp));
    if (profile) {
        double n = static_cast<double>(stats.frames ? stats.frames : 1);
        std::printf("passes (ms a frame, each waited for): shadows %.2f, clear %.2f, solid %.2f, sky %.2f, "
                    "see-through and particles %.2f, interface %.2f\n",
                    passes.shadows / n, passes.clear / n, passes.opaque / n, passes.sky / n, passes.overlays / n,
                    passes.interface / n);
        PrintWork(passes, n);
    }
    return 0;
}

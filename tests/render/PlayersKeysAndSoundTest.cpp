// A race in the window driven by the player's keys, pressed as SDL key events through the
// window's input bridge, with the sound recorded by SDL's disk driver: every key of the
// README's list does what it says, and the recording has the engine while driving, more when
// the gun fires, and not one clipped sample.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/combat/PlayerManager.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/LevelsManager.h"
#include "game/progress/PlayerDataController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;

namespace {

class PlayersKeys : public WindowFixture {};

constexpr long long kMaxFrames = 6000;
constexpr int kRate = 48000;
constexpr size_t kFrameBytes = 2 * sizeof(float);  // stereo floats, as the mixer opens the device

vehicle::CarController* PlayerCar() {
    auto* registry = vehicle::VehicleSceneManager::Instance();
    return registry ? registry->activePlayerVehicle.get() : nullptr;
}

void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

int NitroCharges() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    return save ? save->playerData.NitrosCount : -1;
}

bool Borderless() {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) != 0;
}

struct Recording {
    std::vector<float> samples;  // interleaved left, right
    double Rms(size_t fromFrame, size_t toFrame) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = 2 * fromFrame; i < 2 * toFrame && i < samples.size(); ++i, ++n) sum += samples[i] * samples[i];
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    }
    // The loudest twentieth of a second in the stretch: a burst of shots stands out there however
    // few of them a slow frame rate lets through.
    double LoudestRms(size_t fromFrame, size_t toFrame, size_t window) const {
        double loudest = 0;
        for (size_t at = fromFrame; at + window <= toFrame; at += window / 2) loudest = std::max(loudest, Rms(at, at + window));
        return loudest;
    }
};

// One key of the list: held for a few frames, then what it changed is checked.
struct KeyCase {
    const char* what;
    SDL_Scancode key;
    std::function<void()> before;       // remembers the state the key should change
    std::function<bool()> changed;      // checked while the key is still held (or just after a press)
};

TEST_F(PlayersKeys, EveryKeyDoesWhatItSaysAndTheRaceIsHeard) {
    const std::string recording = (std::filesystem::temp_directory_path() /
                                   ("gravelmaw-keys-" + std::to_string(::getpid()) + ".raw")).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    auto written = [&] {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(recording, ec);
        return ec ? size_t{0} : static_cast<size_t>(bytes) / kFrameBytes;
    };

    content::RegisterGameContent();
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Step();
    engine::GameObject* directorObject = Create("HeadlessDirector");
    engine::DontDestroyOnLoad(directorObject);
    auto* director = directorObject->AddComponent<HeadlessDirector>();
    director->print = [](const std::string&) {};
    director->autopilot = false;  // the keys drive
    director->statusLines = false;

    int missilesBefore = 0, cameraBefore = 0, nitrosBefore = 0;
    bool borderlessBefore = false;
    auto car = [] { return PlayerCar(); };
    auto combat = [] { return PlayerCar() ? PlayerCar()->gameObject().GetComponent<PlayerManager>() : nullptr; };
    std::vector<KeyCase> cases = {
        {"Up accelerates", SDL_SCANCODE_UP, {}, [&] { return car()->throttleInput() > 0.5f; }},
        {"W accelerates", SDL_SCANCODE_W, {}, [&] { return car()->throttleInput() > 0.5f; }},
        {"Left steers left", SDL_SCANCODE_LEFT, {}, [&] { return car()->steerInput() < -0.3f; }},
        {"A steers left", SDL_SCANCODE_A, {}, [&] { return car()->steerInput() < -0.3f; }},
        {"Right steers right", SDL_SCANCODE_RIGHT, {}, [&] { return car()->steerInput() > 0.3f; }},
        {"D steers right", SDL_SCANCODE_D, {}, [&] { return car()->steerInput() > 0.3f; }},
        {"Ctrl pulls the handbrake", SDL_SCANCODE_LCTRL, {}, [&] { return car()->appliedInputs().handbrake > 0.5f; }},
        // the brakes (the anti-lock system eases them in pulses), or at a standstill reverse
        {"Down brakes", SDL_SCANCODE_DOWN, {}, [&] { return car()->brakeInput() > 0.1f || car()->appliedInputs().reverse; }},
        {"S brakes", SDL_SCANCODE_S, {}, [&] { return car()->brakeInput() > 0.1f || car()->appliedInputs().reverse; }},
        {"Shift boosts", SDL_SCANCODE_LSHIFT, {}, [&] { return vehicle::MobileButtons::Instance()->boostRunning(); }},
        {"N fires a nitro charge", SDL_SCANCODE_N, [&] { nitrosBefore = NitroCharges(); },
         [&] { return NitroCharges() == nitrosBefore - 1; }},
        {"Space fires a missile from the stock", SDL_SCANCODE_SPACE, [&] { missilesBefore = combat()->missileCollected(); },
         [&] { return combat()->missileCollected() == missilesBefore - 1; }},
        {"F holds the machine gun", SDL_SCANCODE_F, {}, [&] { return HudMenuManager::instance && HudMenuManager::instance->startShoot; }},
        {"C changes the camera", SDL_SCANCODE_C,
         [&] { cameraBefore = vehicle::VehicleSceneManager::Instance()->activePlayerCamera->cameraMode(); },
         [&] { return vehicle::VehicleSceneManager::Instance()->activePlayerCamera->cameraMode() != cameraBefore; }},
        {"F11 goes full screen", SDL_SCANCODE_F11, [&] { borderlessBefore = Borderless(); },
         [&] { return Borderless() != borderlessBefore; }},
        {"F11 comes back", SDL_SCANCODE_F11, [&] { borderlessBefore = Borderless(); },
         [&] { return Borderless() != borderlessBefore; }},
    };
    std::vector<bool> passed(cases.size(), false);

    // Frame by frame: wait for the start, drive a while (the engine window of the recording),
    // then go through the keys; F is the gun (the shot window).
    enum class Phase { Waiting, Driving, Keys, Done } phase = Phase::Waiting;
    size_t driveFrom = 0, driveTo = 0, shotFrom = 0, shotTo = 0;
    size_t caseIndex = 0;
    long long pressedAt = 0;
    render::WindowOptions o = Options(kMaxFrames);
    o.sound = true;
    o.realClock = true;  // the recording runs in real time; so does the game
    o.afterFrame = [&](long long frame) {
        vehicle::CarController* truck = car();
        switch (phase) {
            case Phase::Waiting:
                if (truck && truck->canControl && LevelsManager::instance && LevelsManager::instance->startTime > 0) {
                    Key(SDL_SCANCODE_UP, true);
                    phase = Phase::Driving;
                    pressedAt = frame;
                }
                return;
            case Phase::Driving:
                if (driveFrom == 0 && truck->speed() > 15) driveFrom = written();
                if (driveFrom > 0 && written() >= driveFrom + kRate) {
                    driveTo = written();
                    Key(SDL_SCANCODE_UP, false);
                    phase = Phase::Keys;
                    pressedAt = -1;
                }
                return;
            case Phase::Keys: {
                if (caseIndex >= cases.size()) {
                    phase = Phase::Done;
                    engine::Application::Quit();
                    return;
                }
                KeyCase& c = cases[caseIndex];
                if (pressedAt < 0) {
                    if (c.before) c.before();
                    Key(c.key, true);
                    pressedAt = frame;
                    return;
                }
                if (!passed[caseIndex]) passed[caseIndex] = c.changed();
                // the gun's sound: from the frame it starts firing, a fifth of a second of the
                // recording (while its charge lasts)
                const bool gun = c.key == SDL_SCANCODE_F;
                if (gun && shotFrom == 0 && passed[caseIndex]) shotFrom = written();
                const bool shotHeard = shotFrom > 0 && written() >= shotFrom + kRate / 5;
                // held for 15 frames, or up to 90 until its effect shows
                const long long held = frame - pressedAt;
                if (held < 15 || (!passed[caseIndex] && held < 90) || (gun && !shotHeard && held < 600)) return;
                if (gun) shotTo = written();
                Key(c.key, false);
                pressedAt = -1;
                ++caseIndex;
                return;
            }
            case Phase::Done:
                return;
        }
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    engine::Application::ResetForTests();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(phase, Phase::Waiting) << "the race never started";
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(passed[i]) << cases[i].what;

    Recording rec;
    {
        std::ifstream in(recording, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rec.samples.resize(bytes.size() / sizeof(float));
        std::memcpy(rec.samples.data(), bytes.data(), rec.samples.size() * sizeof(float));
    }
    std::filesystem::remove(recording);
    ASSERT_GT(rec.samples.size(), static_cast<size_t>(kRate) * 2) << "hardly anything recorded";
    float peak = 0;
    for (float s : rec.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.999f) << "a clipped sample";
    EXPECT_GT(peak, 0.05f) << "silent";
    const double engine = rec.Rms(driveFrom, driveTo), shots = rec.LoudestRms(shotFrom, shotTo, kRate / 20);
    std::printf("recorded %.1f s: engine while driving %.3f rms, with the gun %.3f rms, peak %.3f\n",
                static_cast<double>(rec.samples.size() / 2) / kRate, engine, shots, peak);
    EXPECT_GT(engine, 0.01) << "the engine while driving";
    EXPECT_GT(shots, engine * 1.3) << "louder while the gun fires: " << shots << " against " << engine;
}

}  // namespace

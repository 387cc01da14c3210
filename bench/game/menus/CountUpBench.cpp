// Frames of the menu scene while the cash counts up: each frame moves the figure and saves the
// whole record, written crash-safely (temporary file, flush to disk, rename, flush the
// directory) beside the frame. Frames come at the game's 60 a second. The goal: a frame stays
// under 4 ms. Reported: the mean, the
// slowest 1 % and the slowest frame; the records written and those a newer one replaced
// before the disk took them; the same frames waiting for the disk after each save (what a
// save on the frame itself would cost); and frames without a count-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TempDirectory.h"
#include "game/core/ProcessStart.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/BackgroundSave.h"
#include "game/progress/PlayerDataController.h"

namespace {

enum class Run { Idle, CountingUp, WaitingForTheDisk };

void MenuFrames(benchmark::State& state, Run run) {
    const bool countingUp = run != Run::Idle;
    engine::TempDirectory dir("gravelmaw-countup-bench");
    ProcessStart::Restore(1);
    engine::Application::setPersistentDataPath(dir.path());
    content::RegisterGameContent();
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    engine::Engine& eng = engine::Engine::get();
    eng.Tick();
    eng.Tick();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (!menu) {
        state.SkipWithError("no menu scene");
        return;
    }
    std::vector<double> frames;
    const auto writtenBefore = BackgroundSave::Shared().written();
    const auto replacedBefore = BackgroundSave::Shared().superseded();
    auto nextFrame = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // frames at the game's pace, so the disk has the time between them that it has in play
        nextFrame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextFrame);
        // a count-up that always has a second to go
        if (countingUp && !menu->_startAddingCash) {
            menu->coinsAnimationTime = 1;
            menu->AddCash(300);
        }
        auto start = std::chrono::steady_clock::now();
        eng.Tick();
        if (run == Run::WaitingForTheDisk) PlayerDataController::Instance->FlushSaves();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    state.counters["mean_ms"] = sum / static_cast<double>(frames.size());
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["max_ms"] = frames.back();
    PlayerDataController::Instance->FlushSaves();
    state.counters["written"] = static_cast<double>(BackgroundSave::Shared().written() - writtenBefore);
    state.counters["replaced"] = static_cast<double>(BackgroundSave::Shared().superseded() - replacedBefore);
    ProcessStart::Restore();
}

void BM_MenuFrameCountingUp(benchmark::State& state) { MenuFrames(state, Run::CountingUp); }
void BM_MenuFrameCountingUpWaitingForTheDisk(benchmark::State& state) { MenuFrames(state, Run::WaitingForTheDisk); }
void BM_MenuFrameIdle(benchmark::State& state) { MenuFrames(state, Run::Idle); }

BENCHMARK(BM_MenuFrameCountingUp)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameCountingUpWaitingForTheDisk)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameIdle)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Resets process-wide static state: the fixed holders first, then the registered callbacks in the
 * order they were added, which stay registered for the next call.
 */
#include "game/core/ProcessStart.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/core/MultiPlayerGame.h"

namespace {
// Built on first use, so static initialisers in other source files can register whatever order
// they run in.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void ProcessStart::Register(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ProcessStart::Restore(unsigned seed) {
    engine::Engine::get().ResetForTests(seed);
    engine::Application::ResetForTests();
    MConstants::ResetToStartValues();
    MultiPlayerGame::ResetToStartValues();
    MatchHooks::Clear();
    for (auto& r : resets()) r();
}

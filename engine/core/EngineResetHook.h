#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace engine {

// Runs `reset` whenever the engine is reset for tests: for services whose state must go back to
// the start with it. Call once per service (each call adds a hook).
inline void AddEngineResetHook(std::function<void()> reset) {
    class Hook : public EngineSystem {
    public:
        explicit Hook(std::function<void()> fn) : fn_(std::move(fn)) {}
        void OnEngineReset() override { fn_(); }

    private:
        std::function<void()> fn_;
    };
    Engine::get().AddSystem(std::make_shared<Hook>(std::move(reset)));
}

}  // namespace engine

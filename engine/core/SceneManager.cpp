/*
 * Maps scene names to builders and holds at most one requested load. LoadScene and LoadSceneAsync
 * only record the request; TakePendingLoad hands name and builder to its caller once the load may
 * go ahead. The caller has to run the builder, as nothing here creates or destroys objects. For an
 * asynchronous load, the shared AsyncOperation carries progress back to the requester.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
    // Read only for asynchronous loads.
    long long requestedFrame = 0;
};
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Pending> pending;
    Event<const std::string&> loaded;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { st().builders[name] = std::move(builder); }

void SceneManager::Unregister(const std::string& name) { st().builders.erase(name); }

bool SceneManager::Has(const std::string& name) { return st().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Replaces a request that is still waiting, so the last one wins.
    st().pending = std::make_unique<Pending>(Pending{name, nullptr, Time::frameCount()});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Has(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings");
        // Marked done at once, so code waiting on isDone does not wait for a load that will not
        // come.
        op->isDone = true;
        return op;
    }
    op->progress = 0.1f;
    st().pending = std::make_unique<Pending>(Pending{name, op, Time::frameCount()});
    return op;
}

const std::string& SceneManager::GetActiveSceneName() { return Engine::get().scene().name(); }

bool SceneManager::loadPending() { return st().pending != nullptr; }

Event<const std::string&>& SceneManager::sceneLoaded() { return st().loaded; }

bool SceneManager::TakePendingLoad(std::string& name, Builder& builder) {
    auto& p = st().pending;
    if (!p) return false;
    if (p->op) {
        // With a request at frame count 10, counts 10 and 11 are refused and 12 is the first to
        // pass.
        if (Time::frameCount() <= p->requestedFrame + 1) return false;  // at the end of the next frame
        // The request stays pending and is tested again at the next call.
        if (!p->op->allowSceneActivation) {
            p->op->progress = 0.9f;
            return false;
        }
    }
    name = p->name;
    builder = st().builders[name];
    // Name, builder and op are copied out first, because reset destroys the Pending that p refers
    // to.
    auto op = p->op;
    p.reset();
    if (op) {
        // The operation reads as done at the hand-over, before the caller has run the builder.
        op->progress = 1;
        op->isDone = true;
    }
    return true;
}

void SceneManager::ClearPending() { st().pending.reset(); }

}  // namespace engine

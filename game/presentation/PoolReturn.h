#pragma once
#include <functional>

namespace engine {
class GameObject;
}

// Where timed effects go when they belong to the object pool. The scene's object pool
// installs its return here when it is created and uninstalls it when it goes, so the small
// effect components need not know the pool itself.
class PoolReturn {
public:
    using Handler = std::function<void(engine::GameObject&)>;

    static void Install(Handler handler, const void* owner);
    // Removes the handler only if `owner` installed it (a newer pool may have replaced it).
    static void Uninstall(const void* owner);
    static bool installed();

    // Hands the object to the pool; false when no pool is installed.
    static bool Return(engine::GameObject& object);
};

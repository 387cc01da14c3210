#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Scene;

// Progress of an asynchronous scene load; the load happens at the end of a later frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
};

// Scenes registered by name with a builder that creates their objects.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    // Takes a scene out of the build again (tests that stand in for a scene put it back).
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);
    // Loads at the end of this frame: every object not kept across loads is destroyed, then the
    // builder creates the new scene's objects in order. An unknown name logs an error and the
    // current scene stays.
    static void LoadScene(const std::string& name);
    // Loads at the end of the next frame (or later, while allowSceneActivation is false).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& GetActiveSceneName();
    static bool loadPending();
    // Raised after a scene's objects were created, with its name.
    static Event<const std::string&>& sceneLoaded();

    // Internal: called by the engine at the end of each frame.
    static bool TakePendingLoad(std::string& name, Builder& builder);
    static void ClearPending();
};

}  // namespace engine

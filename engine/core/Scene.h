#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The world of live objects: the loaded scene's objects plus those kept across scene loads.
// It runs the component life cycle and the per-frame lists.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Queries skip objects marked for destruction. Find and the tag queries see active objects
    // only; the type queries take includeInactive.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o && !o->isPendingDestroy() && (includeInactive || o->activeInHierarchy()))
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && !o->isPendingDestroy() && (includeInactive || o->activeInHierarchy()))
                for (auto* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    size_t objectCount() const;

    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* comp, float delay = 0);
    void DontDestroyOnLoad(GameObject* obj);

    // Objects created between Begin and End are woken (Awake, OnEnable) together at the end,
    // in creation order, so builders can set every field first.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    bool constructing() const { return constructionDepth_ > 0; }

    // Frame phases, called by the engine.
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    // Destroys every object not kept across loads, then names the world after the new scene.
    void Unload(const std::string& nextSceneName);
    // Destroys everything, persistent objects too.
    void Clear();

private:
    friend class GameObject;
    friend class Component;

    void wake(Component& c);
    void enableLive(Component& c);
    void disableLive(Component& c);
    void stopUpdates(Component& c);
    void activateTree(GameObject& o);
    void deactivateTree(GameObject& o);
    void destroyTreeNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void markTree(GameObject& o);
    void stopCoroutinesOf(Component& c);
    void onComponentAttached(Component& c);
    void componentEnabledChanged(Component& c);

    // Components of one per-frame hook, in the order they joined. Leaving leaves a hole that
    // is closed after the next run, so joining and leaving are O(1).
    struct UpdateList {
        std::vector<Component*> items;
        bool holes = false;
    };
    static void addSlot(UpdateList& list, int& slot, Component* c);
    static void removeSlot(UpdateList& list, int& slot);
    static void compact(UpdateList& list, int Component::*slot);
    template <class F>
    void runList(UpdateList& list, int Component::*slot, F&& call);

    std::string name_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    UpdateList updates_, fixedUpdates_, lateUpdates_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Component>> toWake_;
    int constructionDepth_ = 0;
    bool objectsDirty_ = false;
};

}  // namespace engine

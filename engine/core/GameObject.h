/*
 * Defines the scene object that owns its components and embeds its transform, with typed lookups
 * over both. AddComponent builds a component, records which per-frame hooks it overrides and
 * passes it to attach, which stores it and notifies the scene. Lookups match by dynamic_cast, so a
 * base class or interface finds derived components too, and the tree searches walk the Transform
 * links.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// An object in the scene: name, tag, layer, active flag, transform and components.
class GameObject : public EngineObject {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto c = std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
        // Stays valid after the shared pointer is moved into components_, which then keeps the
        // component alive.
        T* raw = c.get();
        // Only components that override a per-frame hook join that hook's list.
        if constexpr (requires { &T::Update; })
            raw->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            raw->hasUpdate_ = true;
        // An inherited hook keeps the type void (Component::*)(), while an override in T or a
        // class between names that class instead. If the address cannot be taken, for example
        // because T overloads the name, the flag falls back to true, so the hook is not missed.
        if constexpr (requires { &T::FixedUpdate; })
            raw->hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        else
            raw->hasFixedUpdate_ = true;
        if constexpr (requires { &T::LateUpdate; })
            raw->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else
            raw->hasLateUpdate_ = true;
        // The flags are set before this call because attaching hands the component to the scene at
        // once.
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Components awaiting destruction are skipped; among several matches the one added first
        // wins.
        for (auto& c : components_)
            if (!c->isPendingDestroy())
                if (auto p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isPendingDestroy())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // The search starts with this object and goes depth first. An inactive object ends its
        // whole branch unless includeInactive is set, since nothing below it can be active in the
        // hierarchy.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (Transform* child : transform_.children())
            if (auto p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Begins at this object itself and, unlike the search in children, ignores whether objects
        // are active.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto p = t->gameObject().GetComponent<T>()) return p;
        return nullptr;
    }
    // The raw list, which may still hold components awaiting destruction that GetComponent would
    // skip.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    bool dontDestroyOnLoad() const { return persistent_; }

    // Internal: called by Transform when re-parenting may change activity in the hierarchy.
    void hierarchyActivityMayHaveChanged(bool wasActiveInHierarchy);

    GameObject(Scene& scene, std::string name);

private:
    friend class Scene;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // One vector is passed down the recursion, so parents' components come before those of
        // their children.
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto p : GetComponents<T>()) out.push_back(p);
        for (Transform* child : transform_.children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::shared_ptr<Component> c);

    Scene* scene_;
    Transform transform_{*this};
    std::vector<std::shared_ptr<Component>> components_;
    // This object's own wish only; an inactive ancestor still makes activeInHierarchy false.
    bool activeSelf_ = true;
    bool persistent_ = false;
    size_t sceneIndex_ = 0;
};

}  // namespace engine

#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineObject.h"
#include "engine/core/MethodKey.h"
#include "engine/core/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to an object. Life cycle: Awake (when the object is first active) ->
// OnEnable -> Start (once, before the first Update) -> Update / FixedUpdate / LateUpdate ->
// OnDisable -> OnDestroy.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool isPendingDestroy() const override;

    // Life cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, after each physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Delayed calls in game time, by method.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        schedule(MethodKey::Of(method), &callMethod<T>, delay, 0, false);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval) {
        schedule(MethodKey::Of(method), &callMethod<T>, delay, interval, true);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        cancel(MethodKey::Of(method), true);
    }
    void CancelInvoke() { cancel({}, false); }
    template <class T>
    bool IsInvoking(void (T::*method)()) {
        return invoking(MethodKey::Of(method), true);
    }
    bool IsInvoking() { return invoking({}, false); }

    // Waiting sequences.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Scene;

    // Calls the member function a MethodKey holds on a component of type T.
    template <class T>
    static void callMethod(Component* target, const MethodKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes.data(), sizeof(method));
        (static_cast<T*>(target)->*method)();
    }
    void schedule(MethodKey key, Scheduler::MethodThunk thunk, float delay, float interval, bool repeating);
    void cancel(const MethodKey& key, bool byKey);
    bool invoking(const MethodKey& key, bool byKey);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;     // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool pendingWake_ = false;
    bool dying_ = false;        // it or its object is marked for destruction: no more updates  // attached while its object was being built
    bool hasUpdate_ = false, hasFixedUpdate_ = false, hasLateUpdate_ = false;
    int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    std::vector<std::shared_ptr<Scheduler::Entry>> invokes_;
    size_t invokesPruneAt_ = 16;  // prune spent entries only as the list doubles: O(1) amortised
    std::vector<std::weak_ptr<CoroutineState>> coroutines_;
};

}  // namespace engine

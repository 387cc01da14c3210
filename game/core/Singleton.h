#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Base of scene components that exist once: the first to be created registers itself, any
// later one destroys its own object. Subclasses with their own Awake/OnDestroy call these first
// (and stop when Awake destroyed the object: check isPendingDestroy()).
template <class T>
class Singleton : public engine::Component {
public:
    static T* s_Instance() { return s_instance.get(); }
    static bool s_InstanceExists() { return static_cast<bool>(s_instance); }
    static inline engine::Event<> InstanceSet;

protected:
    void Awake() override {
        if (s_instance) {
            engine::Destroy(&gameObject());
            return;
        }
        s_instance = engine::Ref<T>(static_cast<T*>(this));
        if (InstanceSet.hasListeners()) InstanceSet.Invoke();
    }
    void OnDestroy() override {
        if (s_instance.get() == static_cast<T*>(this)) s_instance.reset();
    }
    static void setInstance(T* t) { s_instance = engine::Ref<T>(t); }

private:
    static inline engine::Ref<T> s_instance;
};

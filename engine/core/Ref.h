#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/EngineObject.h"

namespace engine {

// Weak handle to an object or component. Reads as empty once its target has been destroyed
// (at the end of the frame in which Destroy was called), so "missing" references can be tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(static_cast<EngineObject*>(target)->shared_from_this());
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    // The target, or nullptr when it is gone.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool alive() const { return !ptr_.expired(); }
    // Alive and not marked for destruction.
    bool usable() const {
        auto p = ptr_.lock();
        return p && !static_cast<const EngineObject*>(p.get())->isPendingDestroy();
    }
    void reset() { ptr_.reset(); }

    bool operator==(std::nullptr_t) const { return ptr_.expired(); }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return !ptr_.owner_before(o.weak()) && !o.weak().owner_before(ptr_) && (alive() == o.alive());
    }
    bool operator==(const T* p) const { return get() == p; }

    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

// Looks up the live target of a handle when the handle's type is a base class.
template <class To, class From>
To* ref_cast(const Ref<From>& r) {
    return dynamic_cast<To*>(r.get());
}

}  // namespace engine

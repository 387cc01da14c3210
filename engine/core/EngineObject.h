#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Base of everything the engine owns (objects and components). The engine holds the only
// owning pointer; everybody else refers through Ref<T>, which reads empty once the target is
// destroyed at the end of a frame.
class EngineObject : public std::enable_shared_from_this<EngineObject> {
public:
    EngineObject();
    virtual ~EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    std::uint64_t instanceId() const { return instanceId_; }
    // True from the moment Destroy is asked for: the target has left every query already.
    // (A component also counts as pending once its object is.)
    virtual bool isPendingDestroy() const { return pendingDestroy_; }

protected:
    friend class Scene;
    friend class GameObject;
    bool pendingDestroy_ = false;

private:
    std::uint64_t instanceId_;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/SkidmarksManager.h"

namespace engine {
class MeshRenderer;
}

// Shows the vehicle kit's tyre marks (the menus' skid-mark manager on the same object)
// through the engine mesh of the renderer there: after every frame in which marks were added
// the manager's triangles are copied into it, into the room the mesh already has.
class SkidmarksManagerView : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // Marks the mesh shows (the manager's count when it was last copied).
    int shownMarks() const { return shown_; }

private:
    engine::Ref<vehicle::SkidmarksManager> manager_;
    engine::Ref<engine::MeshRenderer> renderer_;
    int shown_ = 0;
};

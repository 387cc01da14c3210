#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The one holder of the reset point: where a stuck player's truck is put back. The race
// progress, the checkpoints and the level spawner move it along as the player drives.
class CheckPointController : public engine::Component {
public:
    static inline engine::Ref<CheckPointController> instance;

    engine::Ref<engine::GameObject> resetPoint;

    void Awake() override { instance = engine::Ref<CheckPointController>(this); }
    void OnDestroy() override;

    void setResetPoint(engine::GameObject* point) { resetPoint = engine::Ref<engine::GameObject>(point); }
    // Sets the scene's reset point when the scene has a checkpoint controller.
    static void SetSceneResetPoint(engine::GameObject* point);
};

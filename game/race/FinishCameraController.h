#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The finish sequence on the finish camera rig, run each time the rig is shown: the player's
// camera stops, the game goes into slow motion, the rig's cameras are shown one after another
// (half a second of game time each, the last one stays), and after 1.5 s of game time the
// finished truck is frozen and the game runs at normal speed again.
class FinishCameraController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> CamerasList;
    int index = 0;  // the next camera to show

    float slowTimeScale = 0.5f;
    float secondsPerCamera = 0.5f;  // game time
    float freezeAfter = 1.5f;       // game time

    void OnEnable() override;
    void ActiveNextCamera();
    void FreezVehicle();
};

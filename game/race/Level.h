#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vehicle {
class WaypointsContainer;
}

// One numbered level (or the arena record of a multiplayer scene): start point, intro
// cameras, rival cars, track and bot spawn points.
class Level : public engine::Component {
public:
    static inline engine::Ref<Level> instance;

    // The rival cars' AI driver components (enabled one by one when the race starts).
    std::vector<engine::Ref<engine::Component>> smartCarList;
    engine::Ref<engine::GameObject> LastKnownPosition;
    std::vector<engine::Ref<engine::GameObject>> CamerasList;
    int index = 0;
    bool isTimedMission = false;
    float time = 0;
    engine::Ref<vehicle::WaypointsContainer> myWayPointsContainerForLevelsMode;
    std::vector<engine::Ref<engine::GameObject>> aiCarsSpawnPoints;

    // Every rival car slows the game down when it crashes into the player.
    void Awake() override;
    // Becomes the current level; its own rival cars stay parked in room matches and when the
    // save record's mode is 1 (the bots of the bot creator race there instead).
    void OnEnable() override;

    // Hides every intro camera, then shows camera number `cameraNumber` (from 1).
    void ActiveCamera(int cameraNumber);
    // Hides the intro cameras and switches the rival cars on one by one.
    void DeActiveCameras();
    // Switches on the next rival car.
    void activeCars();
};

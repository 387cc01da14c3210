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

    void OnEnable() override { instance = engine::Ref<Level>(this); }

    // Hides every intro camera, then shows camera number `cameraNumber` (from 1).
    void ActiveCamera(int cameraNumber);
    // Hides the intro cameras and switches the rival cars on one by one.
    void DeActiveCameras();
    // Switches on the next rival car.
    void activeCars();
};

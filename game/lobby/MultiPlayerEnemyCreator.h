#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace vehicle {
class AIController;
class WaypointsContainer;
}

// The bot spawner of a match scene: creates one bot truck per identity of the line-up.
class MultiPlayerEnemyCreator : public engine::Component {
public:
    static inline engine::Ref<MultiPlayerEnemyCreator> Instance;

    std::vector<std::string> eneyVehicle;  // bot truck template names
    std::vector<engine::Ref<engine::GameObject>> spawnPositions;
    std::vector<engine::Ref<vehicle::WaypointsContainer>> waypointsContainer;
    std::vector<int> aIType;  // 0 follow the waypoints, 1 chase a target
    std::vector<engine::Ref<vehicle::AIController>> AiList;
    // How hard the bots drive (the track's): their trucks' top speed and engine pull and their
    // drivers' cornering grip are the templates' times this.
    float botPace = 1;

    void Awake() override;
    void CreatAIPlayer();
    void StartAI();

private:
    void applyPace(engine::GameObject& bot, vehicle::AIController* driver) const;
};

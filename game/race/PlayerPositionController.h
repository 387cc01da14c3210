#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vehicle {
class WaypointsContainer;
}
namespace rooms {
class NetworkView;
}
class PlayerManager;

// Race progress of one vehicle along the track's waypoints; TotalDistanecPoints is the
// ranking value the match manager sorts by, playerPoisition the finishing place (7 while not
// finished).
class PlayerPositionController : public engine::Component {
public:
    engine::Ref<vehicle::WaypointsContainer> waypointsContainer;
    int currentWaypoint = 0;
    int lap = 0;
    int totalWaypointPassed = 0;
    int nextWaypointPassRadius = 40;
    float lastWavePointDistance = 0;
    int WrongWayThreshHold = 5;
    int GrandTalWaypointPassed = 0;
    float percentAhead = 0;
    float TotalDistanecPoints = 0;
    std::string PlayerName;
    std::string playerCountry;
    bool isLocalPlayer = false;
    engine::Ref<rooms::NetworkView> networkView;
    int playerPoisition = 5;
    engine::Ref<PlayerManager> networkPlayer;
    bool isAI = false;

    static constexpr int kNotFinished = 7;  // playerPoisition until the truck crosses the finish
    // Through the finish (the place before the first frame is only the field's default).
    bool finished() const { return started_ && playerPoisition != kNotFinished; }

    // First frame: finishing place "not finished", the track of the mode, registration with
    // the match manager and the driver's country.
    void Start() override;
    // Every physics step: waypoints passed, laps, the progress value and the wrong-way sign.
    void FixedUpdate() override;
    // Whether TotalDistanecPoints is about to be set again (racing, not demolition): from the
    // waypoints where this client counts the truck's progress, from the owner's state for
    // another player's truck. A bonus added meanwhile would only be seen by a ranking that
    // happens to run before then.
    bool recomputesProgress() const;

    // Assigns the track and starts counting on it afresh (the waypoint being driven to, the
    // lap and the waypoints passed since the truck appeared are kept).
    void setWavePoint(vehicle::WaypointsContainer* container);

private:
    void chooseTrack();
    void takeCountry();
    void passWaypoint(const vehicle::WaypointsContainer& track);
    void showWrongWay(float distance);
    void setResetPointToWaypoint(const vehicle::WaypointsContainer& track, int index);

    bool started_ = false;
};

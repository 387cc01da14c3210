#include "game/race/PlayerPositionController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/CheckPointController.h"
#include "game/race/LevelsManager.h"
#include "game/race/RaceHooks.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/Player.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace {
HudMenuManager* hud() { return HudMenuManager::instance.get(); }
}  // namespace

// --- first frame ---------------------------------------------------------------------------

void PlayerPositionController::Start() {
    playerPoisition = kNotFinished;
    started_ = true;
    networkView = engine::Ref<rooms::NetworkView>(gameObject().GetComponent<rooms::NetworkView>());
    chooseTrack();
    if (networkView && MatchHooks::addAiPlayer) MatchHooks::addAiPlayer(this);
    networkPlayer = RaceHooks::CombatControllerOf(gameObject());
    takeCountry();
}

void PlayerPositionController::chooseTrack() {
    if (MConstants::CurrentGameMode == MConstants::MULTI_PLAYER && !MultiPlayerGame::isDemolition) {
        setWavePoint(RaceHooks::MatchWaypoints());
    } else if (MConstants::CurrentGameMode == MConstants::LEVEL) {
        LevelsManager* levels = LevelsManager::instance.get();
        Level* level = levels ? levels->CurrentLevel() : nullptr;
        setWavePoint(level ? level->myWayPointsContainerForLevelsMode.get() : nullptr);
    }
    // Any other mode assigns nothing here: a bot keeps the track its creator gave it.
}

void PlayerPositionController::takeCountry() {
    if (!isAI && networkView) {
        if (const rooms::Player* owner = networkView->Owner()) {
            auto it = owner->customProperties.find(MultiPlayerGame::PLAYER_COUNTRY);
            // Another client's property: only a text is taken as a country code.
            if (it != owner->customProperties.end())
                if (const std::string* code = it->second.get<std::string>()) playerCountry = *code;
        }
    }
    if (isLocalPlayer)
        if (auto* save = PlayerDataController::Instance.get()) playerCountry = save->playerData.countryCode;
}

void PlayerPositionController::setWavePoint(vehicle::WaypointsContainer* container) {
    waypointsContainer = engine::Ref<vehicle::WaypointsContainer>(container);
    if (!container || container->count() == 0) return;
    // A track with fewer waypoints than the one before starts again at its first.
    if (currentWaypoint >= container->count()) currentWaypoint = 0;
    GrandTalWaypointPassed = 0;
    lastWavePointDistance = engine::Vector3::Distance(transform().position(), container->position(currentWaypoint));
    TotalDistanecPoints = 0;
    if (isLocalPlayer) setResetPointToWaypoint(*container, currentWaypoint);
}

// --- every physics step ----------------------------------------------------------------------

bool PlayerPositionController::recomputesProgress() const {
    if (MConstants::isRaceOver || MultiPlayerGame::isDemolition || !waypointsContainer) return false;
    // counted here, or (another player's truck) counted by its owner, whose value comes with
    // each of the truck's states
    return MultiPlayerGame::isSinglePlayer || (networkView && networkView->isNetworked());
}

void PlayerPositionController::FixedUpdate() {
    if (MConstants::isRaceOver || MultiPlayerGame::isDemolition) return;
    // A finisher's progress is its score on the results: a truck blown up past the line (and
    // parked at the world's origin until it respawns) keeps what it had when it finished.
    if (finished()) return;
    vehicle::WaypointsContainer* track = waypointsContainer.get();
    if (!track) {
        engine::Debug::LogError("Waypoints Container Couldn't Found!");
        return;
    }
    if (track->count() == 0) {
        engine::Debug::LogError("Waypoints Container Doesn't Have Any Waypoints!");
        return;
    }
    if (currentWaypoint < 0 || currentWaypoint >= track->count()) currentWaypoint = 0;

    const engine::Vector3 here = transform().position();
    float d = engine::Vector3::Distance(here, track->position(currentWaypoint));
    float r = lastWavePointDistance;
    if (d < static_cast<float>(nextWaypointPassRadius)) {
        passWaypoint(*track);
        r = engine::Vector3::Distance(here, track->position(currentWaypoint));
        lastWavePointDistance = r;
    }
    // A leg of no length (the truck stood on the waypoint when it became current) has
    // nothing covered yet, rather than a share that is not a number.
    percentAhead = r > 0 ? 1 - d / r : 0;

    bool ownsProgress = MultiPlayerGame::isSinglePlayer || (networkView && networkView->IsMine());
    if (ownsProgress) TotalDistanecPoints = static_cast<float>(GrandTalWaypointPassed) + percentAhead;

    if (isLocalPlayer) showWrongWay(d);
}

void PlayerPositionController::passWaypoint(const vehicle::WaypointsContainer& track) {
    if (isLocalPlayer) setResetPointToWaypoint(track, currentWaypoint);
    ++currentWaypoint;
    ++totalWaypointPassed;
    ++GrandTalWaypointPassed;
    // The ranking sees the values of the previous step: it runs before the lap wraps.
    if (MatchHooks::updatePosition) MatchHooks::updatePosition();
    if (currentWaypoint < track.count()) return;
    currentWaypoint = 0;
    ++lap;
    LevelsManager* levels = LevelsManager::instance.get();
    int raceLaps = levels ? levels->PlayerLaps : 1;
    // No banner for the final lap: the race is finishing.
    if (isLocalPlayer && !MultiPlayerGame::isLastManStandingMode && lap < raceLaps)
        if (auto* h = hud()) h->LapComplete();
}

void PlayerPositionController::showWrongWay(float distance) {
    auto* h = hud();
    if (!h) return;
    bool goingAway = distance > lastWavePointDistance + static_cast<float>(WrongWayThreshHold);
    if (goingAway && !RaceHooks::IsCombatDead(networkPlayer.get()))
        h->WrongWay();
    else
        h->RightWay();
}

void PlayerPositionController::setResetPointToWaypoint(const vehicle::WaypointsContainer& track, int index) {
    CheckPointController::SetSceneResetPoint(track.waypoint(index));
}

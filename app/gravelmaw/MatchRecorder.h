#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gravelmaw/MatchRecord.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PlayerManager;
class PlayerPositionController;
namespace vehicle {
class CarController;
}

// Keeps the record of the match in its scene, frame by frame: every ranked truck's finish or
// elimination, kills, deaths, damage dealt, pickups taken and the time it stood stuck, and
// the race's start, length, winner and margin. The record it fills outlives the scene.
class MatchRecorder : public engine::Component {
public:
    // A truck counts as stuck below this speed for longer than this, between its start and
    // its finish (or the end of the race), while it is not a wreck.
    static constexpr float kStuckKmh = 3;
    static constexpr double kStuckSeconds = 5;
    // A truck destroyed within this time of a hit is the hitter's kill.
    static constexpr double kKillWindow = 1;

    std::shared_ptr<MatchRecord> record;  // filled every frame

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Truck {
        engine::Ref<engine::GameObject> object;
        // looked up once: a frame's look-ups would cost more than the rest of the record
        engine::Ref<PlayerPositionController> raceProgress;
        engine::Ref<PlayerManager> combat;
        engine::Ref<vehicle::CarController> car;
        TruckRecord record;
        double finishedAt = -1, eliminatedAt = -1;
        double slowFor = 0;  // seconds of the current slow spell
        float progress = 0;  // the ranking value, last seen
        std::optional<double> behind;  // seconds behind the winner when the race closed
        bool wasDead = false;
        std::uint64_t lastHitter = 0;
        double lastHitAt = -1e9;
    };

    Truck* truckOf(const engine::GameObject& object);
    void findTrucks();
    void watchStart(double now);
    void watch(Truck& t, double now, double dt);
    void closeSlowSpell(Truck& t);
    void onHit(engine::GameObject& attacker, engine::GameObject& victim, float damage);
    void onPickup(PlayerManager& taker);
    void noteTheClose(double now);
    void fill();
    void rank(std::vector<const Truck*>& order) const;

    std::map<std::uint64_t, Truck> trucks_;  // by the truck object's instance id
    double raceStart_ = -1, raceEnd_ = -1;
    bool wasRaceOver_ = false;
    bool closeNoted_ = false;
};

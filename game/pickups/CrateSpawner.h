#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/pickups/PowerupDefinition.h"

// The arena's missile crates: on the master client it creates one at every spawn point when
// the match scene starts, and puts a new one where a crate was taken 2 seconds later (first
// in, first out; a place already waiting is not queued twice). Where the arena uses drop-ins,
// a drop-in (`m_DropInTemplate`) shows the new crate falling in from the sky meanwhile.
class CrateSpawner : public engine::Component {
public:
    static inline engine::Ref<CrateSpawner> Instance;

    std::vector<PowerupDefinition> m_PowerupsToSpawn;
    std::vector<engine::Ref<engine::GameObject>> powerSpawnPoints;
    std::vector<engine::Vector3> positionToSpawn;  // places waiting for their refill
    std::string m_DropInTemplate;                  // empty: refills just appear

    static constexpr float kRefillSeconds = 2;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Queues a refill at the position (ignored when it is already waiting).
    void spawnPowerUp(const engine::Vector3& position);
    // Creates the refill for the first waiting position.
    void spawnNow();

private:
    const std::string* templateName() const;
    void create(const engine::Vector3& position) const;
};

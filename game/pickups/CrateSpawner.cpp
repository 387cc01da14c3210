/*
 * Creates the crates through the room service and refills the places where they were taken. Start
 * fills the spawn points on the master client; later, spawnPowerUp queues a position and schedules
 * spawnNow, which takes the oldest one and creates its crate.
 */
#include "game/pickups/CrateSpawner.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "kits/rooms/RoomService.h"

namespace {
rooms::RoomService& room() { return rooms::RoomService::Instance(); }

// Exact: a refill goes back to the very place its crate stood.
bool samePlace(const engine::Vector3& a, const engine::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void CrateSpawner::Awake() { Instance = engine::Ref<CrateSpawner>(this); }

void CrateSpawner::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void CrateSpawner::Start() {
    if (!room().IsMasterClient()) return;
    for (const auto& point : powerSpawnPoints)
        if (engine::GameObject* p = point.get()) create(p->transform().position());
}

// Just the first entry of the list is used; nullptr means there is none or its template is empty.
// The pointer refers into m_PowerupsToSpawn, so it must not be kept across a change to that list.
const std::string* CrateSpawner::templateName() const {
    if (m_PowerupsToSpawn.empty() || m_PowerupsToSpawn.front().powerupTemplate.empty()) return nullptr;
    return &m_PowerupsToSpawn.front().powerupTemplate;
}

void CrateSpawner::create(const engine::Vector3& position) const {
    const std::string* name = templateName();
    if (!name) {
        engine::Debug::LogWarning("CrateSpawner on \"" + gameObject().name + "\" has no power-up to spawn");
        return;
    }
    room().Instantiate(*name, position, engine::Quaternion::identity());
}

void CrateSpawner::spawnPowerUp(const engine::Vector3& position) {
    if (std::any_of(positionToSpawn.begin(), positionToSpawn.end(),
                    [&](const engine::Vector3& waiting) { return samePlace(waiting, position); }))
        return;
    // Each queued position gets one delayed call, and since the delays are equal, calls and
    // positions stay in step: places queued at 0 s and 0.5 s are refilled at about 2 s and 2.5 s.
    positionToSpawn.push_back(position);
    Invoke(&CrateSpawner::spawnNow, kRefillSeconds);
    if (!m_DropInTemplate.empty()) room().Instantiate(m_DropInTemplate, position, engine::Quaternion::identity());
}

void CrateSpawner::spawnNow() {
    if (positionToSpawn.empty()) return;
    const engine::Vector3 position = positionToSpawn.front();
    // Once removed, the same place can be queued again when its new crate is taken.
    positionToSpawn.erase(positionToSpawn.begin());
    create(position);
}

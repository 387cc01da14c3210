#include "game/combat/PlayerManager.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/Homing.h"
#include "game/combat/MissileExploder.h"
#include "game/combat/ObjectPool.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "game/race/RaceHooks.h"
#include "kits/rooms/MessageInfo.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/NetworkSync.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kMissileDamageFallback = 100;  // a truck without health component: full health

vehicle::VehicleCamera* kitCamera() {
    auto* registry = vehicle::VehicleSceneManager::Instance();
    return registry ? registry->activePlayerCamera.get() : nullptr;
}

// By index: a child switched on may re-parent itself (and change the list) as it wakes.
void activateWithChildren(GameObject& object) {
    object.SetActive(true);
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i) activateWithChildren(children[i]->gameObject());
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A rotation from another client: usable only when it is a real, non-zero quaternion.
bool usableRotation(const Quaternion& q, Quaternion& normalised) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!std::isfinite(length) || length < 1e-4f) return false;
    normalised = {q.x / length, q.y / length, q.z / length, q.w / length};
    return true;
}

PlayerPositionController* progressOf(GameObject& truck) { return truck.GetComponent<PlayerPositionController>(); }

// Hit bonuses count where nothing sets the truck's progress value again (demolition). During a
// race the next physics step (or the owner's next state) drops the bonus again, and the only
// one to see it would be a ranking that ran in between - opening the finish line for a truck
// that is laps from it.
void addHitBonus(GameObject& truck, float points) {
    if (auto* progress = progressOf(truck); progress && !progress->recomputesProgress())
        progress->TotalDistanecPoints += points;
}

// One of the arena's respawn points, drawn by each client for itself (null when there is none).
GameObject* randomRespawnPoint() {
    LevelsManager* levels = LevelsManager::instance.get();
    if (!levels || levels->randomRespawnPoints.empty()) return nullptr;
    const auto& points = levels->randomRespawnPoints;
    return points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].get();
}

// Tests put the process back to its start; the announcement hook goes with it.
const bool registered = [] {
    ProcessStart::Register([] {
        PlayerManager::announceKill = nullptr;
        PlayerManager::onTruckHit.Clear();
    });
    return true;
}();

}  // namespace

// ---- set-up ----

// Race progress asks through its hooks which combat controller a truck has and whether it
// is destroyed (the wrong-way sign stays off while it is).
void PlayerManager::ConnectRaceHooks() {
    RaceHooks::combatControllerOf = [](GameObject& truck) {
        return engine::Ref<PlayerManager>(truck.GetComponent<PlayerManager>());
    };
    RaceHooks::isCombatDead = [](const PlayerManager& combat) { return combat.isDead; };
}

void PlayerManager::Awake() {
    ConnectRaceHooks();
    auto* view = gameObject().GetComponent<rooms::NetworkView>();
    networkView = engine::Ref<rooms::NetworkView>(view);
    controllerV3 = engine::Ref<vehicle::CarController>(gameObject().GetComponent<vehicle::CarController>());
    health = engine::Ref<HealthAndDamage>(gameObject().GetComponent<HealthAndDamage>());
    if (!view) return;
    view->RegisterRpc(kFireDummyMissile, this, &PlayerManager::RPCFireDummyMissile);
    view->RegisterRpc(kFireDummyBullets, this, &PlayerManager::RPCFireDummyBullets);
    view->RegisterRpc(kAddMissilePickup, this, &PlayerManager::RPCAddMissilePickup);
    view->RegisterRpc(kPickupCollected, this, &PlayerManager::PickupCollected);
    view->RegisterRpc(kRespawnPlayer, this, &PlayerManager::RespawnPlayerCall);
    view->RegisterRpc(kAnnounceKill, this, &PlayerManager::RpcAnnounceKill);
}

// The local player's truck starts each match with two missiles.
void PlayerManager::Start() {
    if (ownedHere()) AddMissilePickup(2);
}

bool PlayerManager::networked() const {
    rooms::NetworkView* view = networkView.get();
    return view && view->isNetworked();
}

bool PlayerManager::ownedHere() const {
    rooms::NetworkView* view = networkView.get();
    return view && view->IsMine();
}

std::int32_t PlayerManager::creditedPlayer() const {
    if (isAI) return player;
    std::int32_t owner = networked() ? networkView->ownerActorNumber() : 0;
    return owner > 0 ? owner : -1;
}

const engine::Transform& PlayerManager::muzzle() const { return gun ? gun->transform() : transform(); }

// ---- every frame ----

// The player's missile key is the HUD's missile button (the match's keyboard controls), which
// fires from the stock like the touch button.
void PlayerManager::Update() {
    if (isDead || MConstants::isRaceOver) return;
    BotFiringDecision();
}

void PlayerManager::BotFiringDecision() {
    const float now = engine::Time::time();
    if (!isAI || m_MissileCollected < 1 || now < missileCheckTime + kBotDecisionSeconds) return;
    missileCheckTime = now;
    target.reset();
    RayCast();
    if (!target) return;  // nothing ahead: decide again in 5 seconds
    if (engine::Random::Range(0, 2) == 1) {
        Fire();
        --m_MissileCollected;
    } else {
        StartCoroutine(BulletsShootAI(kBotBurst));
    }
}

engine::Task PlayerManager::BulletsShootAI(int count) {
    for (; count > 0; --count) {
        FireBullet();
        co_await engine::WaitForSeconds{kBotBurstInterval};
    }
}

// ---- targets and shots ----

void PlayerManager::RayCast() {
    const auto mode = MConstants::CurrentGameMode;
    const bool trucksCount = mode == MConstants::MULTI_PLAYER || mode == MConstants::LEVEL;
    const float radius = trucksCount ? 12.0f : 5.0f;
    const engine::Transform& from = muzzle();
    const vehicle::CarController* own = controllerV3.get();
    static std::vector<engine::RaycastHit> hits;  // reused from call to call
    engine::Physics::SphereCastAll(from.position(), radius, from.forward(), hits, engine::Physics::Infinity,
                                   targetLayers);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        GameObject& struck = hit.collider->gameObject();
        bool aiCar = struck.CompareTag("AICarCollider") && hit.distance > 5;
        bool truck = false;
        if (!aiCar && trucksCount && hit.distance > 4) {
            auto* car = struck.GetComponentInParent<vehicle::CarController>();
            truck = car && car != own;
        }
        if (aiCar || truck) {
            target = engine::Ref<GameObject>(&struck);
            return;
        }
    }
}

GameObject* PlayerManager::Launch(const char* entry, const char* tag, const Vector3& position,
                                  const Quaternion& rotation, float lag, bool real) {
    ObjectPool* pool = ObjectPool::instance.get();
    GameObject* shot = pool ? pool->GetObjectForType2(entry, false) : nullptr;
    if (!shot) return nullptr;
    shot->tag = tag;
    if (auto* exploder = shot->GetComponent<MissileExploder>()) {
        exploder->setOwner(creditedPlayer());
        // A look-alike leaves the shooter as its latest real shot set it.
        if (real) exploder->controllerV3 = controllerV3;
    }
    target.reset();
    RayCast();
    if (auto* homing = shot->GetComponent<Homing>()) {
        homing->target = target;
        homing->lag = lag;
    }
    shot->transform().SetPositionAndRotation(position, rotation);
    activateWithChildren(*shot);
    return shot;
}

void PlayerManager::Fire() { Launch("Missile", "Missile", muzzle().position(), muzzle().rotation(), 1, true); }

void PlayerManager::FireBullet() { Launch("Bullet", "Bullet", muzzle().position(), muzzle().rotation(), 1, true); }

void PlayerManager::FireMissile() {
    if (m_MissileCollected < 1) return;
    Fire();
    if (networked())
        networkView->RPC(kFireDummyMissile, rooms::RpcTarget::Others, transform().position(), transform().rotation());
    --m_MissileCollected;
    onMissileChanged.Invoke(m_MissileCollected);
}

void PlayerManager::FireBullets() {
    FireBullet();
    if (networked())
        networkView->RPC(kFireDummyBullets, rooms::RpcTarget::Others, transform().position(), transform().rotation());
}

void PlayerManager::FireDummy(const char* entry, const char* tag, const char* call, Vector3 position,
                              Quaternion rotation, const rooms::MessageInfo& info) {
    if (refuseUnlessFrom(info, call, false)) return;
    Quaternion facing;
    if (!finite(position) || !usableRotation(rotation, facing)) {
        engine::Debug::LogError(std::string(call) + " on \"" + gameObject().name + "\" refused: no usable pose");
        return;
    }
    // The shot left the other client a while ago: it flies faster to make up for it.
    double delay = std::fabs(rooms::RoomService::Instance().Time() - info.SentServerTime);
    float lag = std::isfinite(delay) ? static_cast<float>(delay) + 1.0f : 1.0f;
    Launch(entry, tag, position, facing, lag, false);
}

void PlayerManager::RPCFireDummyMissile(Vector3 position, Quaternion rotation, const rooms::MessageInfo& info) {
    FireDummy("Missile", "DummyMissile", kFireDummyMissile, position, rotation, info);
}

void PlayerManager::RPCFireDummyBullets(Vector3 position, Quaternion rotation, const rooms::MessageInfo& info) {
    FireDummy("Bullet", "DummyBullet", kFireDummyBullets, position, rotation, info);
}

// ---- stock, pickups and currency ----

void PlayerManager::addMissiles(int count) {
    // Saturating: a flood of pickups must not wrap the stock round to a negative number.
    m_MissileCollected = count > INT_MAX - m_MissileCollected ? INT_MAX : m_MissileCollected + count;
    onMissileChanged.Invoke(m_MissileCollected);
}

void PlayerManager::AddMissilePickup(int missileCount) {
    if (missileCount < 0) {
        engine::Debug::LogError("AddMissilePickup: " + std::to_string(missileCount) + " missiles is not a pickup");
        return;
    }
    if (isAI || !networked()) {
        addMissiles(missileCount);
        return;
    }
    networkView->RPC(kAddMissilePickup, rooms::RpcTarget::AllViaServer, missileCount);
}

void PlayerManager::RPCAddMissilePickup(int missileCount, const rooms::MessageInfo& info) {
    if (refuseUnlessFrom(info, kAddMissilePickup, true)) return;
    if (missileCount < 0) {
        engine::Debug::LogError(std::string(kAddMissilePickup) + " on \"" + gameObject().name + "\" refused: " +
                                std::to_string(missileCount) + " missiles");
        return;
    }
    addMissiles(missileCount);
}

void PlayerManager::AddPickupCurrency(int addCurrency) {
    m_RoundCurrencyCollected += addCurrency;
    onCurrencyChanged.Invoke(m_RoundCurrencyCollected);
}

void PlayerManager::AddPickupName(const std::string& pickupName) {
    if (networked()) networkView->RPC(kPickupCollected, rooms::RpcTarget::AllViaServer, pickupName);
}

void PlayerManager::PickupCollected(const std::string& pickupName, const rooms::MessageInfo& info) {
    if (refuseUnlessFrom(info, kPickupCollected, true)) return;
    onPickupCollected.Invoke(pickupName);
}

void PlayerManager::RpcAnnounceKill(const std::string& message, const rooms::MessageInfo&) {
    if (announceKill)
        announceKill(message);
    else
        engine::Debug::Log(message);
}

// The server names the real sender of every call; only the clients entitled to a call are
// heard: the truck's owner, and for pickups the master client that decides them.
bool PlayerManager::refuseUnlessFrom(const rooms::MessageInfo& info, const char* call, bool masterMayCall) const {
    rooms::NetworkView* view = networkView.get();
    const std::int32_t owner = view ? view->ownerActorNumber() : 0;
    if (owner != 0 && info.senderActor == owner) return false;
    if (masterMayCall) {
        const rooms::Player* master = rooms::RoomService::Instance().MasterClient();
        if (master && master->actorNumber == info.senderActor) return false;
    }
    engine::Debug::LogError(std::string(call) + " on \"" + gameObject().name + "\" refused: actor " +
                            std::to_string(info.senderActor) + " may not make this call");
    return true;
}

// ---- hits ----

void PlayerManager::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (auto* otherCar = other->GetComponent<vehicle::CarController>()) {
        Ram(collision, *otherCar);
        return;
    }
    if (other->CompareTag("Missile"))
        ProjectileHit(*other, health ? static_cast<float>(health->maxHP) : kMissileDamageFallback,
                      health ? static_cast<float>(health->maxHP) : kMissileDamageFallback);
    else if (other->CompareTag("Bullet"))
        ProjectileHit(*other, kBulletDamage, kBulletHitPoints);
}

// Of two trucks that meet hard enough, the faster one deals the damage, at most once a second.
void PlayerManager::Ram(const engine::Collision& collision, vehicle::CarController& otherCar) {
    if (collision.contactCount() == 0 || collision.relativeVelocity.magnitude() < minimumCollisionForce) return;
    const float ownSpeed = controllerV3 ? controllerV3->speed() : 0.0f;
    if (&otherCar == controllerV3.get() || otherCar.speed() <= ownSpeed) return;
    auto* rammer = otherCar.transform().root().gameObject().GetComponent<PlayerManager>();
    const float now = engine::Time::time();
    if (!rammer || now <= rammer->lastHitTime + 1) return;
    rammer->lastHitTime = now;
    const float damage = rammer->hitDamage * 1.5f;
    rammer->CmdHitPlayer(&gameObject(), damage, rammer->player);
    onTruckHit.Invoke(otherCar.gameObject(), gameObject(), damage);
    addHitBonus(otherCar.gameObject(), damage);
}

// A damaging projectile (a real shot; look-alikes carry other tags). The first hit is taken,
// anything else in the next 0.2 seconds is ignored; the shooter earns ranking points.
void PlayerManager::ProjectileHit(GameObject& projectile, float damage, float shooterBonus) {
    auto* exploder = projectile.GetComponent<MissileExploder>();
    vehicle::CarController* shooter = exploder ? exploder->controllerV3.get() : nullptr;
    if (!isDamageEnabled || (shooter && shooter == controllerV3.get())) return;
    if (projectile.CompareTag("Missile")) engine::Debug::Log("Missile.IsMin");
    isDamageEnabled = false;
    Invoke(&PlayerManager::ResetDamage, 0.2f);
    CmdHitPlayer(&gameObject(), damage, exploder ? exploder->Owner() : -1);
    if (shooter) {
        onTruckHit.Invoke(shooter->gameObject(), gameObject(), damage);
        addHitBonus(shooter->gameObject(), shooterBonus);
    }
}

void PlayerManager::CmdHitPlayer(GameObject* hitTruck, float Damage, std::int32_t attacker) {
    if (!hitTruck) return;
    auto* victim = hitTruck->GetComponent<PlayerManager>();
    auto* victimHealth = hitTruck->GetComponent<HealthAndDamage>();
    auto* view = hitTruck->GetComponent<rooms::NetworkView>();
    const float now = engine::Time::time();
    if ((victim && victim->isAI) || !view || !view->isNetworked()) {
        // Bots live on this client only; so does a truck that is not networked.
        if (victimHealth) victimHealth->TakeDamageAI(Damage, now, attacker);
        return;
    }
    rooms::Value credited = attacker > 0 ? rooms::Value(rooms::PlayerRef{attacker}) : rooms::Value();
    view->RPCWithValues(HealthAndDamage::kTakeDamage, rooms::RpcTarget::All,
                        {rooms::Value(Damage), rooms::Value(now), credited});
}

// ---- death and respawn ----

void PlayerManager::playerDead() {
    isDead = true;
    if (!isAI) {
        if (controllerV3) controllerV3->canControl = false;
        if (auto* sync = gameObject().GetComponent<vehicle::NetworkSync>()) sync->isDead = true;
        // Out of the hood view when the local player's own truck blows up; other trucks' deaths
        // (a truck this client took over from a player who left among them) leave it alone.
        if (isLocalPlayer)
            if (auto* camera = kitCamera(); camera && camera->cameraMode() != 0) camera->ChangeCamera();
    }
    Invoke(&PlayerManager::resetPos, 0.01f);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
}

void PlayerManager::resetPos() {
    if (isLocalPlayer)
        if (auto* camera = kitCamera()) camera->isFollowing = false;
    transform().setPosition(Vector3::zero());
}

void PlayerManager::RespawnPlayerCall(const rooms::MessageInfo& info) {
    if (refuseUnlessFrom(info, kRespawnPlayer, false)) return;
    RespawnPlayer();
}

void PlayerManager::RespawnPlayer() {
    isDead = false;
    HealthAndDamage* hp = health.get();
    Vector3 position = hp ? hp->tempPos : transform().position();
    Quaternion rotation = hp ? hp->quaternion : transform().rotation();
    if (isAI) {
        if (controllerV3) controllerV3->canControl = true;
    } else {
        if (MultiPlayerGame::isDemolition)
            if (GameObject* point = randomRespawnPoint()) {
                position = point->transform().position();
                rotation = point->transform().rotation();
            }
        if (auto* sync = gameObject().GetComponent<vehicle::NetworkSync>()) sync->isDead = false;
        if (isLocalPlayer)
            if (auto* camera = kitCamera()) camera->isFollowing = true;
    }
    Quaternion facing;
    transform().SetPositionAndRotation(position, usableRotation(rotation, facing) ? facing : Quaternion::identity());
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->setIsKinematic(false);
    if (hp) hp->setDefaultValues();
}

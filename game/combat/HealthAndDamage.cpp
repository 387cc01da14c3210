#include "game/combat/HealthAndDamage.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/combat/ExplosionController.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PlayerManager.h"
#include "game/hud/HudMenuManager.h"
#include "kits/rooms/MessageInfo.h"
#include "kits/rooms/NetworkView.h"

void HealthAndDamage::Awake() {
    // Registered at creation: a hit may arrive in the same frame as the truck itself.
    auto* view = gameObject().GetComponent<rooms::NetworkView>();
    networkView = engine::Ref<rooms::NetworkView>(view);
    if (view) view->RegisterRpc(kTakeDamage, this, &HealthAndDamage::TakeDamage);
    health = static_cast<float>(maxHP);
}

void HealthAndDamage::Start() {
    if (!networkView) networkView = engine::Ref<rooms::NetworkView>(gameObject().GetComponent<rooms::NetworkView>());
    networkPlayer = engine::Ref<PlayerManager>(gameObject().GetComponent<PlayerManager>());
    if (!damaged_) health = static_cast<float>(maxHP);
}

bool HealthAndDamage::ownedHere() const {
    rooms::NetworkView* view = networkView.get();
    return view && view->IsMine();
}

// The local player's own truck: the one the HUD shows. Owning a view is not enough, since the
// master client also owns the trucks of players who left.
bool HealthAndDamage::localPlayersTruck() const {
    PlayerManager* controller = networkPlayer.get();
    return controller && controller->isLocalPlayer;
}

bool HealthAndDamage::controllerDead() const {
    PlayerManager* controller = networkPlayer.get();
    return controller && controller->isDead;
}

void HealthAndDamage::showOnHud() const {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->DisplayHealth(health, static_cast<float>(maxHP));
}

void HealthAndDamage::TakeDamage(float damage, float lastTime, const rooms::Player* playerNumber,
                                 const rooms::MessageInfo& info) {
    // Any client in the room may report a hit, but not a heal or a number that is no number.
    if (!std::isfinite(damage) || damage < 0 || !std::isfinite(lastTime)) {
        engine::Debug::LogError("TakeDamage on \"" + gameObject().name + "\" from actor " +
                                std::to_string(info.senderActor) + " refused: damage " + std::to_string(damage) +
                                " at " + std::to_string(lastTime) + " is not a hit");
        return;
    }
    if (!networkPlayer) networkPlayer = engine::Ref<PlayerManager>(gameObject().GetComponent<PlayerManager>());
    damaged_ = true;
    mLastTime = lastTime;
    m_LastDamagedByPlayerNumber = playerNumber ? playerNumber->actorNumber : -1;
    health -= damage;
    if (localPlayersTruck()) showOnHud();
    if (health <= 0 && networkPlayer && !controllerDead()) {
        ExplodeTruck();
        respawnScheduled_ = false;
        scheduleRespawnIfOwned();
    }
}

void HealthAndDamage::Update() {
    // The owner left while the truck was down and it passed to this client: nobody else will
    // bring it back now.
    if (!respawnScheduled_ && controllerDead() && networkView && networkView->isNetworked()) scheduleRespawnIfOwned();
}

void HealthAndDamage::scheduleRespawnIfOwned() {
    if (!ownedHere()) return;
    respawnScheduled_ = true;
    StartCoroutine(ExplodeTank());
}

void HealthAndDamage::TakeDamageAI(float damage, float lastTime, std::int32_t playerNumber) {
    if (!networkPlayer) networkPlayer = engine::Ref<PlayerManager>(gameObject().GetComponent<PlayerManager>());
    damaged_ = true;
    mLastTime = lastTime;
    m_LastDamagedByPlayerNumber = playerNumber;
    health -= damage;
    if (health <= 0 && networkPlayer && !controllerDead()) StartCoroutine(ExplodeTankAI());
}

void HealthAndDamage::setDefaultValues() {
    health = static_cast<float>(maxHP);
    respawnScheduled_ = false;
    if (localPlayersTruck()) showOnHud();
}

engine::Task HealthAndDamage::ExplodeTank() {
    co_await engine::WaitForSeconds{kRespawnDelay};
    if (rooms::NetworkView* view = networkView.get()) view->RPC(PlayerManager::kRespawnPlayer, rooms::RpcTarget::All);
}

engine::Task HealthAndDamage::ExplodeTankAI() {
    ExplodeTruck();
    co_await engine::WaitForSeconds{kRespawnDelay};
    if (PlayerManager* controller = networkPlayer.get()) controller->RespawnPlayer();
}

void HealthAndDamage::ExplodeTruck() {
    ObjectPool* pool = ObjectPool::instance.get();
    engine::GameObject* wreck = pool ? pool->GetObjectForType2("ExplosionController", false) : nullptr;
    tempPos = transform().position();
    quaternion = transform().rotation();
    if (PlayerManager* controller = networkPlayer.get()) controller->playerDead();
    if (!wreck) return;  // no wreck effect in this scene: the truck still dies and respawns

    auto* explosion = wreck->GetComponent<ExplosionController>();
    if (!explosion) {
        pool->PoolObject(wreck);
        return;
    }
    wreck->transform().SetParent(nullptr);
    wreck->transform().SetPositionAndRotation(tempPos, quaternion);
    wreck->SetActive(true);
    explosion->ExplodeButNotParent();
}

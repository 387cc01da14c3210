#include "game/hud/HealthUIKit.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudHooks.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/Player.h"

void HealthUIKit::Start() {
    if (HealthAndDamage* health = HudHooks::HealthAmongParents(gameObject()))
        healthAndDamage = engine::Ref<HealthAndDamage>(health);
    setPlayerName();
}

void HealthUIKit::setPlayerName() {
    rooms::NetworkView* view = gameObject().GetComponentInParent<rooms::NetworkView>();
    PlayerPositionController* racer = HudHooks::RaceProgressAmongParents(gameObject());

    // A bot, or a truck that is not on the network: the name and country it was given.
    if (!view || (racer && racer->isAI)) {
        if (!racer) return;
        if (enemyName) enemyName->text = racer->PlayerName;
        showFlag(racer->playerCountry);
        return;
    }

    // A player's truck: nobody sees a plate over their own.
    gameObject().SetActive(!view->IsMine());
    const rooms::Player* owner = view->Owner();
    if (!owner) return;
    if (enemyName) enemyName->text = owner->nickName;
    if (racer) racer->PlayerName = owner->nickName;
    auto country = owner->customProperties.find(MultiPlayerGame::PLAYER_COUNTRY);
    if (country == owner->customProperties.end()) return;
    // Another client's property: only a text counts as a country code.
    if (const std::string* code = country->second.get<std::string>()) showFlag(*code);
}

void HealthUIKit::showFlag(const std::string& countryCode) {
    if (countryFlagImg) countryFlagImg->sprite = HudHooks::LoadFlag(countryCode);
}

void HealthUIKit::setPlayerUI(bool visible) { gameObject().SetActive(visible); }

void HealthUIKit::Update() {
    if (HealthAndDamage* health = healthAndDamage.get(); health && healthSlider && health->maxHP != 0)
        healthSlider->setValue(health->health / static_cast<float>(health->maxHP));
    // Turned to the camera whose picture is on screen (the intro and finish cameras draw over
    // the main one), so the plate never shows its back, mirrored.
    engine::Camera* camera = engine::Camera::shown();
    if (camera && healthPanel) healthPanel->transform().LookAt(camera->transform().position(), engine::Vector3::up());
}

#include "game/hud/HUDController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/hud/HudHooks.h"
#include "game/hud/HudMenuManager.h"

void HUDController::Start() {
    if (m_PickupInfoText) m_BaseInfoTextColor = m_PickupInfoText->color;
    m_AudioSource = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
    UpdateAmmo(0);
}

void HUDController::InitHudPlayer(PlayerManager* player) {
    // A second truck (a new spawn) replaces the first: never listen to two at once.
    stopListening();
    m_PlayerManager = engine::Ref<PlayerManager>(player);
    if (!player) return;
    // The handlers hold the HUD weakly: a truck that outlives the HUD calls nobody.
    engine::Ref<HUDController> self(this);
    player->onMissileChanged.Subscribe(
        [self](int missiles) {
            if (auto* hud = self.get()) hud->UpdateAmmo(missiles);
        },
        this);
    player->onPickupCollected.Subscribe(
        [self](const std::string& name) {
            if (auto* hud = self.get()) hud->OnPickupTextChanged(name);
        },
        this);
    player->onCurrencyChanged.Subscribe(
        [self](int currency) {
            if (auto* hud = self.get()) hud->UpdatePickUpCurrency(currency);
        },
        this);
}

void HUDController::stopListening() {
    if (PlayerManager* player = m_PlayerManager.get()) {
        player->onMissileChanged.UnsubscribeOwner(this);
        player->onPickupCollected.UnsubscribeOwner(this);
        player->onCurrencyChanged.UnsubscribeOwner(this);
    }
}

void HUDController::OnDestroy() {
    stopListening();
    Singleton<HUDController>::OnDestroy();
}

void HUDController::ShootMissile() { HudHooks::FireMissile(m_PlayerManager.get()); }

void HUDController::UpdateAmmo(int missiles) {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->updateMissile(missiles);
}

void HUDController::OnPickupTextChanged(const std::string& pickupName) {
    if (m_PickupInfoText) {
        m_PickupInfoText->text = pickupName + " collected.";
        m_PickupInfoText->color = m_BaseInfoTextColor;
        setNoticeShown(true);
    }
    if (m_PickupSound) PlayInterfaceAudio(m_PickupSound);
    const float now = engine::Time::time();
    m_NextPickupInfoTimeout = now + m_PickupInfoTimeout;
    m_PickupFadeTime = now + m_PickupFadeStartTime;
}

void HUDController::UpdatePickUpCurrency(int currencyThisMatch) {
    if (currencyThisMatch > 0) PlayInterfaceAudio(m_CurrencyPickupSound);
}

void HUDController::PlayInterfaceAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* source = m_AudioSource.get(); source && clip) source->PlayOneShot(clip);
}

// The notice is hidden by switching its label off, so a notice that shares this object never
// switches the controller off with it. Showing it also wakes a label object that the scene
// keeps switched off until the first pickup.
bool HUDController::noticeShown() const { return m_PickupInfoText && m_PickupInfoText->enabled(); }

void HUDController::setNoticeShown(bool shown) {
    engine::Text* label = m_PickupInfoText.get();
    if (!label) return;
    label->setEnabled(shown);
    if (shown && !label->gameObject().activeSelf()) label->gameObject().SetActive(true);
}

void HUDController::Update() {
    if (!noticeShown()) return;
    const float now = engine::Time::time();
    if (now >= m_PickupFadeTime) {
        // From full colour to transparent over the last part of the notice's time.
        const float fadeLength = m_NextPickupInfoTimeout - m_PickupFadeTime;
        const float t = fadeLength > 0 ? std::clamp((m_NextPickupInfoTimeout - now) / fadeLength, 0.0f, 1.0f) : 0.0f;
        engine::Color transparent = m_BaseInfoTextColor;
        transparent.a = 0;
        m_PickupInfoText->color = engine::Color::Lerp(transparent, m_BaseInfoTextColor, t);
    }
    if (now >= m_NextPickupInfoTimeout) setNoticeShown(false);
}

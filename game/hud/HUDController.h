#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerManager.h"
#include "game/core/Singleton.h"

// Only held here for the parts of the match that make announcements; its home is the
// results folder, which sits above the HUD.
class AnnouncerModal;

// Bridge between the local player's combat controller and the HUD: the missile counter, the
// "collected" notice with its fade, the interface sounds, and the announcer panel.
class HUDController : public Singleton<HUDController> {
public:
    std::shared_ptr<engine::AudioClip> m_CurrencyPickupSound;
    std::shared_ptr<engine::AudioClip> m_PickupSound;
    engine::Ref<engine::AudioSource> m_AudioSource;  // the source on this object, taken on the first frame
    engine::Ref<PlayerManager> m_PlayerManager;
    engine::Ref<AnnouncerModal> announcerModal;
    engine::Ref<engine::Text> m_PickupInfoText;
    float m_PickupInfoTimeout = 2;       // seconds the notice stays
    float m_PickupFadeStartTime = 1.5f;  // seconds at full colour before it fades
    float m_NextPickupInfoTimeout = 0;   // game time when the notice goes
    float m_PickupFadeTime = 0;          // game time when its fade starts
    engine::Color m_BaseInfoTextColor;   // the notice's full colour, read on the first frame

    // Takes the local player's combat controller (called once its truck exists) and listens
    // to its missile, pickup and currency events.
    void InitHudPlayer(PlayerManager* player);
    // Fires a missile from the held combat controller (for a button).
    void ShootMissile();

    // Event handlers.
    void UpdateAmmo(int missiles);
    void OnPickupTextChanged(const std::string& pickupName);
    void UpdatePickUpCurrency(int currencyThisMatch);
    // Plays a clip once on the interface's audio source.
    void PlayInterfaceAudio(const std::shared_ptr<engine::AudioClip>& clip);

    void Start() override;
    void Update() override;

protected:
    void OnDestroy() override;

private:
    void stopListening();
    bool noticeShown() const;
    void setNoticeShown(bool shown);
};

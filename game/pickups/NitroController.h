#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A nitro pad on the track. The local player's truck driving over a charged pad gets a boost
// (the touch controls' free boost) and hears the nitro sound; the pad then shows empty for
// 10 seconds. Bots and other players' trucks pass over it without effect.
class NitroController : public engine::Component {
public:
    engine::Ref<engine::GameObject> nitroInner;  // the pad's visible charge
    bool isNitrosEnabled = true;

    static constexpr float kRechargeSeconds = 10;

    void OnTriggerEnter(engine::Collider& other) override;
    void ReEnableNitros();
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace content {

// The match scene's control for the pause panel: Escape or a gamepad's Start opens it while
// the match runs (from the start until the race is over, and not while loading or an advert
// covers the screen); the same keys resume when it is open. The HUD's pause button calls
// Open. Retry is offered only in a level, the one match it restarts.
class PauseControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> retryButton;
    // Moves up into Retry's place when Retry is not offered.
    engine::Ref<engine::GameObject> leaveButton;

    void Update() override;
    // Opens the panel when the match allows it; returns whether it is open.
    bool Open();
    bool CanPause() const;

private:
    void OfferRetry(bool offer);
    bool slotsKnown_ = false;
    engine::Vector2 retrySlot_, leaveSlot_;
};

}  // namespace content

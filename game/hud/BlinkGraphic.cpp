#include "game/hud/BlinkGraphic.h"

void BlinkGraphic::OnEnable() { StartCoroutine(Blink()); }

// Disabling only the component leaves its object's sequences running: end this one here, so
// enabling it again never runs two.
void BlinkGraphic::OnDisable() { StopAllCoroutines(); }

engine::Task BlinkGraphic::Blink() {
    while (true) {
        if (engine::Graphic* g = flashing()) g->setEnabled(true);
        co_await engine::WaitForSeconds{kHalfPeriod};
        if (engine::Graphic* g = flashing()) g->setEnabled(false);
        co_await engine::WaitForSeconds{kHalfPeriod};
    }
}

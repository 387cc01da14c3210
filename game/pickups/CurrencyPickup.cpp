/*
 * Draws a coin amount at the moment of pickup, names the pickup after it and credits the
 * collector.
 */
#include "game/pickups/CurrencyPickup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Random.h"
#include "game/combat/PlayerManager.h"

std::int32_t CurrencyPickup::DrawCurrency() const {
    // In 64 bits: a scene may set a range wider than half of the 32-bit one.
    const std::int64_t span = static_cast<std::int64_t>(m_MaximumCurrency) - m_MinimumCurrency;
    // Whole increments that fit in the span: 10 to 50 by 10 gives 4, and k = 2 then yields 30. A
    // zero increment, or a span smaller than one increment, yields the minimum.
    const std::int64_t steps = std::min<std::int64_t>(m_CurrencyIncrement != 0 ? span / m_CurrencyIncrement : 0,
                                                      std::numeric_limits<int>::max());
    const std::int64_t k = steps > 0 ? engine::Random::Range(0, static_cast<int>(steps)) : 0;
    return static_cast<std::int32_t>(m_MinimumCurrency + k * m_CurrencyIncrement);
}

void CurrencyPickup::OnPickupCollected(engine::GameObject& collector) {
    const std::int32_t amount = DrawCurrency();
    // Set before the base class runs, so that it finds the drawn amount in the name.
    m_PickupName = std::to_string(amount) + " Coins";
    if (PlayerManager* combat = CombatControllerOf(collector)) combat->AddPickupCurrency(amount);
    PickupBase::OnPickupCollected(collector);
}

#pragma once
#include <cstdint>

#include "game/pickups/PickupBase.h"

// Coins: an amount between the minimum and the maximum in steps of the increment (the
// maximum itself is never drawn), credited to the collecting truck and announced as
// "<amount> Coins".
class CurrencyPickup : public PickupBase {
public:
    std::int32_t m_MinimumCurrency = 20;
    std::int32_t m_MaximumCurrency = 200;
    std::int32_t m_CurrencyIncrement = 5;

    // One draw: minimum + k x increment, k uniform in [0, steps) with steps = (maximum -
    // minimum) / increment (0 when the increment is 0); the minimum when there are no steps.
    std::int32_t DrawCurrency() const;

protected:
    void OnPickupCollected(engine::GameObject& collector) override;
};

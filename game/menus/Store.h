#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The store's exchange of gold for cash: goldForPurchase gold buys cashPurchased cash, which
// counts up in the header.
class Store : public engine::Component {
public:
    static inline engine::Ref<Store> instance;
    std::int32_t goldForPurchase = 500;
    std::int32_t cashPurchased = 2500;

    void Awake() override;
    void OnDestroy() override;

    // The exchange button: the confirmation, or the not-enough-gold popup.
    void BuyCashFromGold();
    // The confirmation's button.
    void OkayCashButton();
};

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The not-enough-gold popup: the gold held and the gold still missing. Its two flags say what
// the shortfall is about: a truck's unlock (set by the main menu each time, cleared by the
// arena menu, which is short for an arena) or the store's gold-to-cash exchange (cleared when
// shown).
class OutOfCashMenu : public engine::Component {
public:
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;

    static inline bool isCarBuy = false;
    static inline bool isStoreBuy = false;
    // The gold price of the store's exchange; the store connects it. Cleared at process start.
    static inline std::function<int()> exchangeGoldPrice;

    void OnEnable() override;
};

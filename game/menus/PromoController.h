#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/AdsList.h"

// The maker's other games, for the promotion buttons of the menu.
class PromoController : public engine::Component {
public:
    static inline engine::Ref<PromoController> instance;
    std::vector<AdsList> adsList;

    void Awake() override;
    void OnDestroy() override;
};

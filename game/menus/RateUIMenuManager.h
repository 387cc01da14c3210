#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The rating popup: page one asks whether the player enjoys the game, page two asks for a
// rating on the store. Rating, or declining for good, stops further prompts (the flag reaches
// the file with the next save).
class RateUIMenuManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> UI1;
    engine::Ref<engine::GameObject> UI2;

    void OnEnable() override;
    void enjoyingGame();
    void closeRateUs();
    void RateUSURL();
    void NeverShoRateUS();
};

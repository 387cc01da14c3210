#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// On a screen from which the back key leaves the game: while it is enabled the object `back`
// is hidden, and the back key quits.
class OnBack : public engine::Component {
public:
    engine::Ref<engine::GameObject> back;
    bool isStartCalled = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { isStartCalled = true; }
    void Update() override;
};

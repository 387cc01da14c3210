#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Removes the listed behaviours when its object is created.
class MobileDisable : public engine::Component {
public:
    std::vector<engine::Ref<engine::Component>> m_ObjectsToDisable;
    void Awake() override;
};

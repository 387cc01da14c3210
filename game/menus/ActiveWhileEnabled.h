#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Keeps scene objects switched on exactly while this component is enabled: on a screen, the
// part of the 3-D scene behind it (the garage's truck hall and its camera) shows only while
// the screen does.
class ActiveWhileEnabled : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;

    void OnEnable() override { setActive(true); }
    void OnDisable() override { setActive(false); }

private:
    void setActive(bool on) {
        for (auto& o : objects)
            if (engine::GameObject* object = o.get()) object->SetActive(on);
    }
};

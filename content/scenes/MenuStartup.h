#pragma once
#include "engine/core/Component.h"

namespace content {

// What the menu controller does first when the menu scene starts: create the persistent advert
// manager and save controller from their templates unless they already exist (the save
// controller loads the save file at once or writes a default one), kept across scene loads.
class MenuStartup : public engine::Component {
public:
    void Awake() override;
};

}  // namespace content

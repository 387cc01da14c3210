#pragma once
#include "engine/core/Component.h"

namespace content {

// What the menu controller does first when the menu scene starts: create the persistent save
// controller from its template unless one already exists (it loads the save file at once or
// writes a default one), and keep it across scene loads.
class MenuStartup : public engine::Component {
public:
    void Awake() override;
};

}  // namespace content

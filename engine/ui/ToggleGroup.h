#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Toggles of which at most one is on (radio buttons). Toggles join with Toggle::setGroup.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    // Called by toggles.
    void Register(Toggle& t);
    void Unregister(const Toggle& t);
    void NotifyToggleOn(const Toggle& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

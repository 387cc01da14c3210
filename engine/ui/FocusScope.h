#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Selectable;

// A part of the interface that the keyboard and the gamepad move through: a screen, a popup,
// a dialog. Only one scope is navigated at a time, the current one: of the enabled scopes, the
// one on the highest canvas (sorting order), and among equals the one enabled last. So a popup
// opened over a menu takes the focus, and the menu gets it back when the popup closes; a popup
// with nothing to press (a loading screen) leaves the keys nothing to do beneath it.
class FocusScope : public Component {
public:
    // The widgets in focus order (Tab, and arrows with nothing further in their direction).
    // Empty: every widget below the scope's object, in hierarchy order.
    std::vector<Ref<Selectable>> order;

    // The widgets the focus can reach now: operable ones, in focus order.
    std::vector<Selectable*> Reachable() const;
    bool Contains(const Selectable* widget) const;

    // The scope the keys go to now, or nullptr when no scope is enabled.
    static FocusScope* Current();

    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long enabledSerial_ = 0;  // when it was last enabled (later wins among equals)
};

}  // namespace engine

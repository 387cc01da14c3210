#pragma once

namespace vehicle {

// Implemented by a component on a truck that changes the truck's look for the hood
// (cockpit) view. The kit camera calls it on the truck it follows whenever its view mode
// changes: showHoodCamera on entering the hood view, HideHoodCamera on entering any other.
class HoodViewReceiver {
public:
    virtual ~HoodViewReceiver() = default;
    virtual void showHoodCamera() = 0;
    virtual void HideHoodCamera() = 0;
};

}  // namespace vehicle

#pragma once

namespace engine {
class Scene;
}

namespace content {

// The truck hall behind the garage screen: a concrete hall open to the yard, lamps, the five
// garage trucks as display trucks (built like their match templates) parked one at a time on
// the bay, the point beyond the door that a truck being left drives off to, the hall's camera
// and the floor's tyre marks. Built switched off, before the menu's interface (its padlock
// picture is registered here).
void BuildGarageSet(engine::Scene& scene);

// Once the interface is built: hands the display trucks and the drive-off point to the garage
// screen's controller, and shows the hall exactly while the garage screen shows.
void ConnectGarageSet(engine::Scene& scene);

}  // namespace content

/*
 * Tracks member toggles through Refs and turns the others off when one goes on. The switching runs
 * through Toggle::setIsOn, so listeners hear of it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(const Toggle& t) {
    // Refs whose toggle is gone are dropped on the way.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Otherwise Toggle::set would refuse to turn off the last one.
    allowSwitchOff = true;
    for (auto r : std::vector<Ref<Toggle>>(toggles_))
        if (r) r->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(const Toggle& t) {
    // Listeners may join or leave during the loop, hence the copy.
    for (auto r : std::vector<Ref<Toggle>>(toggles_))
        if (r && r.get() != &t && r->isOn()) r->setIsOn(false);
}

}  // namespace engine

#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (auto* old = group_.get()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(group);
    if (!group) return;
    group->Register(*this);
    // Joining a group that already has one on: this one gives way.
    if (isOn_ && group->ActiveToggles().size() > 1) set(false, true);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // The only toggle on in a group that must keep one on stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    if (on && g) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::OnPointerClick() { setIsOn(!isOn_); }

void Toggle::Start() { showGraphic(); }

void Toggle::OnDestroy() {
    if (auto* g = group_.get()) g->Unregister(*this);
}

}  // namespace engine

#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch. Setting isOn to a new value raises onValueChanged once; setting the value it
// already has raises nothing. In a group, turning one on turns the others off, and the last one
// on cannot be turned off unless the group allows it.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark: shown exactly while on

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    void OnPointerClick() override;
    void Start() override;
    void OnDestroy() override;

private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine

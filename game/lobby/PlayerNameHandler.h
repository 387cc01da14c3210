#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

// The name panel: shows the saved name (empty while it is still the default "Player"), offers
// its confirm control after two seconds, and stores, saves and publishes the confirmed name.
class PlayerNameHandler : public engine::Component {
public:
    static constexpr float kConfirmDelay = 2;

    engine::Ref<engine::InputField> m_NameInput;
    engine::Ref<engine::GameObject> okButton;

    void OnEnable() override;
    // The confirm control: the typed name, or a "Guest" name for an empty input.
    void OnNameChanged();
    void showOkBtn();
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// A button that the back key presses (a match screen's "Continue", a panel's "Close"). Every
// enabled back button joins one stack in the order it was enabled; when the back key goes
// down, only the last one acts, and only when its button is interactable and enabled. So a
// panel opened over another takes the key, and gives it back when it closes.
class BackButton : public engine::Component {
public:
    static inline std::vector<engine::Ref<BackButton>> s_buttonStack;
    engine::Ref<engine::Button> m_BackButton;  // the button on the same object

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // What the back key does here: the button's click.
    virtual void OnBackPressed();

private:
    static inline int handledFrame_ = -1;  // one press acts once, whoever joins the stack meanwhile
};

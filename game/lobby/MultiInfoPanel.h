#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The lobby's message popup. Its close control appears only ten seconds after each message,
// so a message that no event takes away can always be dismissed.
class MultiInfoPanel : public engine::Component {
public:
    static constexpr float kCloseControlDelay = 10;

    engine::Ref<engine::Text> msgTextView;
    engine::Ref<engine::GameObject> cancelBtn;

    void ShowMessage(const std::string& msg);
    void HideInfo();
    void showCrossBtn();
    // The text on show ("" while hidden).
    std::string message() const;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

// Until a menu controller takes the lobby's menu calls, the lobby screen shows itself when a
// room is joined and hides itself when the lobby goes back a menu.
class LobbyScreenToggle : public engine::Component {
public:
    engine::Ref<engine::GameObject> screen;
    void Awake() override;
    void OnDestroy() override;

private:
    bool ownsOpen_ = false, ownsBack_ = false;
};

}  // namespace content

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The bots' rows in the lobby: when the bots take over an empty room, the line-up's bots
// appear one by one, a quarter of a second apart, as if they had joined.
class DumyLobbyPlayerList : public engine::Component {
public:
    static constexpr float kRowInterval = 0.25f;

    engine::Ref<engine::GameObject> PlayerLIstObject;  // container of the bot rows
    int index = 0;                                     // the next bot to show
    std::string rowTemplate;                           // the lobby's row template

    void DrawDummyPlayerList();
    void setData();
};

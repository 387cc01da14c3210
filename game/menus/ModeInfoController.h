#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The rank popup of the mode menu: the rank a mode needs beside the player's own.
class ModeInfoController : public engine::Component {
public:
    engine::Ref<engine::Text> requiredRank;
    engine::Ref<engine::Text> currentRank;

    void setRankInfo(int requiredInfo);
};

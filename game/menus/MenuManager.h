#pragma once
#include "engine/core/Component.h"

// A simple start screen: two buttons that load a track at once, and the back key quits.
class MenuManager : public engine::Component {
public:
    static constexpr const char* kCarScene = "Race_Track_01";
    static constexpr const char* kBikeScene = "Race_Track_02-2";

    void playCarScene();
    void playBikeScene();
    void Update() override;
};

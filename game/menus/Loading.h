#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hud/UITextTypeWriter.h"

// The loading popup's hint: each time the popup opens, one hint chosen at random is typed out.
class Loading : public engine::Component {
public:
    std::vector<std::string> instructions;
    engine::Ref<UITextTypeWriter> textTypeWriter;

    void OnEnable() override;
};

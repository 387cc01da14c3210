#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// A button that shows one of the maker's other games, chosen at random (wide pictures on a
// button that asks for them), and opens its store page when pressed; two seconds later it
// shows another. Hidden for players who removed the adverts.
class PromoButton : public engine::Component {
public:
    engine::Ref<engine::Image> myIconImage;
    std::string bundleID;
    engine::Ref<engine::Button> button;
    std::int32_t randomIndex = 0;
    bool RectangleIcon = false;

    static constexpr float kNextGameDelay = 2;

    void OnEnable() override;
    void Setup();
    void OnButtonClick();

    // The store page of a package.
    static std::string StorePage(const std::string& bundle);

private:
    bool listening_ = false;
};

#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the lobby's player list: name, picture (normally the country flag), ready text
// and ready mark. The local player's own row publishes the player's ready mark and country and
// turns the player ready two seconds after it appears; bot rows show their bot as ready.
class PlayerListEntry : public engine::Component {
public:
    static constexpr const char* kReadyText = "Ready!";
    static constexpr const char* kWaitingText = "Waiting..";

    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Image> PlayerColorImage;
    engine::Ref<engine::Text> PlayerReadyButton;  // the ready text
    engine::Ref<engine::Image> PlayerReadyImage;  // the ready mark
    engine::Color readyColor = engine::Color::green();
    std::int32_t ownerId = 0;  // the actor number, or bot index x 2505 for a bot row
    bool isPlayerReady = false;
    bool isDummy = false;

    void Start() override;

    void Initialize(std::int32_t playerId, const std::string& playerName);
    void SetPlayerReady(bool playerReady);
    void SetCountry(const std::string& country);

    // The local player's row: flips the ready mark and publishes it.
    void setReady();

private:
    bool isLocalRow() const;
    void showSavedCountry();
};

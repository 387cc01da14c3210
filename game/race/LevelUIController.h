#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;
class PlayerDataController;

// One button of the level grid: its number, and whether the level is open (marked when it is
// the selected one), locked, or locked but open to unlock by watching a rewarded advert (only
// the level right after the last unlocked one, and only while such an advert is ready).
class LevelUIController : public engine::Component {
public:
    int levelID = 1;
    engine::Ref<engine::GameObject> currentImage;
    engine::Ref<engine::GameObject> freeLockedImage;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::Button> levelButton;
    engine::Ref<engine::Text> levelNoText;
    // The save record; taken from the save controller when the button is shown.
    PlayerDataSerializeable* playerData = nullptr;

    void OnEnable() override;
    // Recomputes the look from the save record (also after the menu unlocks a level).
    void RefreshState();

    // What the button shows.
    enum class State { Unlocked, AdvertLocked, Locked };
    State state() const { return state_; }

private:
    void takeRecord();
    void showLocked(bool unlockableByAdvert);
    void showUnlocked(bool selected);

    engine::Ref<PlayerDataController> recordOwner_;
    State state_ = State::Locked;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/MConstants.h"
#include "game/menus/MenuNames.h"
#include "game/menus/SubMenuNames.h"

struct PlayerCar;
struct PlayerDataSerializeable;
// The online lobby panel of the menu scene; its home is the lobby folder.
class MultiLobbyPanel;

// The menu scene's controller: the full-screen menus, which replace one another and are
// remembered on a stack for the back key, and the popups that lie over them one at a time.
// It shows the balances, creates the persistent save and advert controllers on first entry,
// applies the sound, quality and steering settings, detects the player's country, runs the
// currency count-up (saving every frame), opens the maker's pages, shares the game, and carries
// a hidden test unlock.
class MainMenuManager : public engine::Component {
public:
    engine::Ref<engine::Text> PlayerGoldText, PlayerCashText, PlayerRankText, PlayerNitrosText, playerName;
    MenuNames currentMenuName = MenuNames::MAIN_MENU;
    MenuNames previousMenuName = MenuNames::MAIN_MENU;
    SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;
    std::vector<engine::Ref<engine::GameObject>> menusList;     // indexed by MenuNames
    std::vector<engine::Ref<engine::GameObject>> subMenusList;  // indexed by SubMenuNames
    std::vector<MenuNames> menusStack;                          // top at the end
    std::vector<std::shared_ptr<engine::Sprite>> helmetsSpriteList;

    static inline engine::Ref<MainMenuManager> Instance;
    // Set during a match, consumed on the next entry to the menu: the rank-up popup, the garage.
    static inline bool isRankUp = false;
    static inline bool isGoToGrage = false;

    bool isSubMenuVisible = false;
    bool isLeaveEnable = true;  // the back key is honoured
    std::string adsManager;     // template of the advert manager
    std::string PlayerData;     // template of the save controller
    engine::Ref<engine::GameObject> customAdButton;
    engine::Ref<engine::GameObject> exitDialog;
    engine::Ref<MultiLobbyPanel> multiLobbyPanel;
    engine::Ref<engine::MeshRenderer> flagMaterial;  // its texture shows the player's flag
    std::shared_ptr<engine::AudioClip> coinSound;
    engine::Ref<engine::AudioSource> _audioSource;
    float coinsAnimationTime = 1;  // a count-up lasts 1 / coinsAnimationTime seconds
    float _initialNumber = 0, _currentNumber = 0, _desiredNumber = 0;
    bool _startAddingCoins = false, _startAddingCash = false;
    std::string subject = "Quarrowfen";
    std::string body = "Free Download Gravelmaw from Google Play Store. " + MConstants::RATE_US;
    std::int32_t clickCount = 0;

    // The balances header's picture of the flag on flagMaterial (hidden while there is none).
    engine::Ref<engine::Image> flagImage;
    // The short notice that the share text is on the clipboard.
    engine::Ref<engine::GameObject> shareNotice;
    float shareNoticeSeconds = 2.5f;

    // Screens and popups.
    void showMenu(MenuNames menu);
    void showSubMenu(SubMenuNames popup);
    void CloseSubMenu();
    // The back key: closes the popup, or goes back one menu, or asks whether to quit.
    void handleBackMenu();
    void ExitYes();
    void ExitNo();
    void RefreshData();
    void ToggleSound(bool isOn);
    void ChangeController(int index);

    // Buttons of the menus.
    void StartMenuDrive();
    void openGameModesMenu();
    void openCarUnlockPopup();
    void openCarUpGradePopup();
    void BackToStartMenu();
    void openSettings();
    void ShowStore();
    void AdGold();
    void AdNitros();
    void ShowRewardedAddForNitros();
    void ShowLeaderBoard();
    void RateUs();
    void MoreGames();
    void youtubeSub();
    void FB();
    void ShareGame();
    void OnTestBuildUnlockClick();
    void AddGold(int goldAmount);
    void AddCash(int cashAmount);
    void SetCountryCode();

    // A lobby player's picture: the entry for the player's number, or a random one.
    std::shared_ptr<engine::Sprite> GetSprite(int colorChoice) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static PlayerDataSerializeable* record();
    // The vehicle selected in the garage (logged and nothing when there is no such vehicle).
    static const PlayerCar* selectedVehicle();
    static void save();
    engine::GameObject* menuObject(MenuNames menu) const;
    engine::GameObject* popupObject(SubMenuNames popup) const;
    void showFlag(const std::string& countryCode);
    void showHeaderFlag(const std::shared_ptr<engine::Sprite>& flag);
    void startCountUp(int balance, int amount, bool& flag);
    void countUp(bool& flag, std::int32_t& balance, engine::Text* label);
    void hideShareNotice();
    void connectLobby();
};

/*
 * Runs the menu scene: it switches screens and popups, shows the save's balances, counts up
 * rewards and connects the lobby to the menus. Screens form a stack with the shown one last, while
 * a single popup lies over them, tracked by isSubMenuVisible and currentSubMenu. The back key
 * closes the popup first, then unwinds the stack, then opens the exit dialog. Awake sets up the
 * instance, the hooks and the save controller that OnEnable and Start rely on. The header labels
 * are copies of the save record, redrawn by RefreshData or by a running count-up.
 */
#include "game/menus/MainMenuManager.h"

#include <cctype>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/graphics/QualitySettings.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/LobbyHooks.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/menus/BackKey.h"
#include "game/menus/CosmeticRandom.h"
#include "game/menus/MenuServices.h"
#include "kits/ads/AdOverlay.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/OutsideLinks.h"
#include "game/progress/PlayerDataController.h"
#include "kits/analytics/Analytics.h"
#include "kits/vehicle/VehicleSettings.h"

namespace {
// The flags outlive scenes; tests put them back to their start values.
const bool registered = [] {
    ProcessStart::Register([] {
        MainMenuManager::isRankUp = false;
        MainMenuManager::isGoToGrage = false;
        MainMenuManager::Instance.reset();
        OutOfCashMenu::isCarBuy = false;
        OutOfCashMenu::isStoreBuy = false;
        // (the hooks' own registration sits in a file nothing else may pull into a program)
        MenuServices::Clear();
    });
    return true;
}();

constexpr int kTestUnlockTaps = 51;
}  // namespace

PlayerDataSerializeable* MainMenuManager::record() {
    auto* controller = PlayerDataController::Instance.get();
    return controller ? &controller->playerData : nullptr;
}

void MainMenuManager::save() {
    if (auto* controller = PlayerDataController::Instance.get()) controller->Save();
}

// The enum value is the index into menusList, so the list's order must match the enum. A missing
// object is logged and returned as null; showMenu then skips it, but the menu state still moves
// on.
engine::GameObject* MainMenuManager::menuObject(MenuNames menu) const {
    auto i = static_cast<size_t>(menu);
    engine::GameObject* o = i < menusList.size() ? menusList[i].get() : nullptr;
    if (!o) engine::Debug::LogError("no menu object for menu " + std::to_string(static_cast<int>(menu)));
    return o;
}

engine::GameObject* MainMenuManager::popupObject(SubMenuNames popup) const {
    auto i = static_cast<size_t>(popup);
    engine::GameObject* o = i < subMenusList.size() ? subMenusList[i].get() : nullptr;
    if (!o) engine::Debug::LogError("no popup object for popup " + std::to_string(static_cast<int>(popup)));
    return o;
}

// --- entering the menu scene -------------------------------------------------------------

void MainMenuManager::Awake() {
    (void)registered;
    Instance = engine::Ref<MainMenuManager>(this);
    connectLobby();
    // The advert manager and the save controller live for the whole run: made once, here.
    if (!MenuServices::AdvertManagerExists() && engine::Prefabs::Has(adsManager))
        if (engine::GameObject* ads = engine::Prefabs::Instantiate(adsManager)) engine::DontDestroyOnLoad(ads);
    if (!PlayerDataController::Instance && !PlayerData.empty())
        if (engine::GameObject* data = engine::Prefabs::Instantiate(PlayerData)) engine::DontDestroyOnLoad(data);
    PlayerDataSerializeable* data = record();
    // The button is hidden only for a record with isRemoveAds set; with no record it shows.
    if (auto* button = customAdButton.get()) button->SetActive(!(data && data->isRemoveAds));
    showHeaderFlag(nullptr);
}

void MainMenuManager::OnEnable() {
    RefreshData();
    // The stack restarts with the main menu at its bottom, so every way back ends there.
    menusStack.clear();
    showMenu(MenuNames::MAIN_MENU);
    PlayerDataSerializeable* data = record();
    ToggleSound(data ? data->isSoundOn : true);
    ChangeController(data ? data->SelectedControl : 0);
    // These static flags are one-time requests, each cleared as it is served so that the next
    // entry starts normally. The garage goes on top of the main menu, so back returns there; with
    // both flags set, the rank popup opens over the garage.
    if (isGoToGrage) {
        isGoToGrage = false;
        showMenu(MenuNames::VEHICLE_MENU);
    }
    if (isRankUp) {
        isRankUp = false;
        showSubMenu(SubMenuNames::LEVEL_UP);
    }
    // Starting a race turns leaving off; without this line a re-enabled menu would go on ignoring
    // the back key.
    isLeaveEnable = true;
}

void MainMenuManager::Start() {
    _audioSource = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
    MenuServices::RemoveBanner();
    PlayerDataSerializeable* data = record();
    if (data && data->countryCode.empty())
        SetCountryCode();
    else if (data)
        showFlag(data->countryCode);
}

void MainMenuManager::OnDestroy() {
    // A menu whose place a newer one has taken must not clear the hooks, which by then lead to the
    // newer menu.
    if (Instance.get() != this) return;
    Instance.reset();
    LobbyHooks::Clear();
}

// The lobby panel below the menus calls them through its hooks.
void MainMenuManager::connectLobby() {
    // The hooks are static and can be called after this menu is gone, so each holds a Ref and
    // looks the menu up on every call instead of keeping a bare pointer.
    engine::Ref<MainMenuManager> self(this);
    LobbyHooks::openLobbyMenu = [self] {
        if (auto* m = self.get()) m->showMenu(MenuNames::MULTI_PLAYER);
    };
    LobbyHooks::setLeaveEnable = [self](bool enable) {
        if (auto* m = self.get()) m->isLeaveEnable = enable;
    };
    LobbyHooks::handleBackMenu = [self] {
        if (auto* m = self.get()) m->handleBackMenu();
    };
    LobbyHooks::showLoadingMenu = [self] {
        auto* m = self.get();
        // A loading popup already on show is left alone: showing it again would switch it off and
        // on, and it would start typing a new hint.
        if (m && !(m->isSubMenuVisible && m->currentSubMenu == SubMenuNames::LOADING)) m->showSubMenu(SubMenuNames::LOADING);
    };
    LobbyHooks::playerSprite = [self](int number) {
        auto* m = self.get();
        return m ? m->GetSprite(number) : nullptr;
    };
}

void MainMenuManager::showFlag(const std::string& countryCode) {
    std::shared_ptr<engine::Sprite> flag = CountriesFlags::LoadFlag(countryCode);
    // The material holds the flag and the header copies it; setting both here leaves Update no
    // difference to correct.
    if (auto* renderer = flagMaterial.get()) renderer->material.texture = flag;
    showHeaderFlag(flag);
}

void MainMenuManager::showHeaderFlag(const std::shared_ptr<engine::Sprite>& flag) {
    engine::Image* image = flagImage.get();
    if (!image) return;
    image->sprite = flag;
    image->setEnabled(flag != nullptr);  // no flag yet: no picture rather than a blank one
}

void MainMenuManager::SetCountryCode() {
    CountriesFlags::GetLocation(*this, [this](std::optional<CountriesFlags::LocationData> answer, bool isNetworkError) {
        if (isNetworkError || !answer) {
            engine::Debug::Log("You must be connected to internet");
            return;  // the code stays empty: the next entry asks again
        }
        const std::string code = answer->countryCode;
        if (PlayerDataSerializeable* data = record()) data->countryCode = code;
        save();
        engine::Debug::Log("CountryCode: " + code);
        if (auto* rivals = RivalsCountryController::Instance.get()) rivals->SetRivalCountry(code);
        showFlag(code);
    });
}

// --- every frame ---------------------------------------------------------------------------

void MainMenuManager::Update() {
    // an advert over the menu takes the back key for itself
    if (BackKeyDown() && !ads::AdOverlay::coversScreen()) handleBackMenu();
    // The header follows the flag material, whoever changed it (the country picker does).
    if (auto* renderer = flagMaterial.get(); renderer && flagImage && flagImage->sprite != renderer->material.texture)
        showHeaderFlag(renderer->material.texture);
    PlayerDataSerializeable* data = record();
    if (!data) return;
    // Gold before cash; both share the count-up's numbers.
    if (_startAddingCoins) countUp(_startAddingCoins, data->PlayerGold, PlayerGoldText.get());
    if (_startAddingCash) countUp(_startAddingCash, data->PlayerCash, PlayerCashText.get());
}

// Sets the shared numbers for a count-up: a balance of 100 and an amount of 50 give initial and
// current 100 and desired 150. The record is not changed yet; countUp moves it frame by frame.
void MainMenuManager::startCountUp(int balance, int amount, bool& flag) {
    // A count-up of nothing would never end (and would save every frame): there is none.
    if (amount <= 0) return;
    _initialNumber = _currentNumber = static_cast<float>(balance);
    _desiredNumber = static_cast<float>(balance) + static_cast<float>(amount);
    flag = true;
}

void MainMenuManager::AddGold(int goldAmount) {
    if (PlayerDataSerializeable* data = record()) startCountUp(data->PlayerGold, goldAmount, _startAddingCoins);
}

void MainMenuManager::AddCash(int cashAmount) {
    if (PlayerDataSerializeable* data = record()) startCountUp(data->PlayerCash, cashAmount, _startAddingCash);
}

// Each frame adds a fraction of the whole distance, so the length of the run does not depend on
// the amount. Going from 100 to 150 with coinsAnimationTime 0.5 and a deltaTime of 0.1, a step is
// 0.5 * 0.1 * 50 = 2.5, and the first frame stores and shows 102.
void MainMenuManager::countUp(bool& flag, std::int32_t& balance, engine::Text* label) {
    if (_currentNumber != _desiredNumber && _desiredNumber > _initialNumber) {
        _currentNumber += coinsAnimationTime * engine::Time::deltaTime() * (_desiredNumber - _initialNumber);
        if (auto* source = _audioSource.get(); source && coinSound) source->PlayOneShot(coinSound);
        // Reaching the target ends it as well as passing it: a step that lands exactly on it
        // would otherwise leave the count-up running, and saving, for ever.
        if (_currentNumber >= _desiredNumber) {
            // Keeps an overshoot out of the balance: with a target of 150, a step that reached
            // 151.5 still ends at 150.
            _currentNumber = _desiredNumber;
            flag = false;
        }
    }
    auto shown = static_cast<std::int32_t>(std::trunc(_currentNumber));
    balance = shown;
    // saved every frame, the last one included; the disk is written beside the frame
    if (auto* controller = PlayerDataController::Instance.get()) controller->SaveInBackground();
    if (label) label->text = std::to_string(shown);
}

// --- screens and popups --------------------------------------------------------------------

void MainMenuManager::showMenu(MenuNames menu) {
    // The old screen goes off before the new one comes on, so asking for the current menu switches
    // it off and on again. Each call pushes an entry, even for a menu already on the stack, and
    // gives the back key one more step to undo.
    previousMenuName = currentMenuName;
    if (engine::GameObject* leaving = menuObject(currentMenuName)) leaving->SetActive(false);
    if (engine::GameObject* shown = menuObject(menu)) shown->SetActive(true);
    menusStack.push_back(menu);
    currentMenuName = menu;
}

void MainMenuManager::showSubMenu(SubMenuNames popup) {
    // All popups go off first, the wanted one included, so at most one shows. Reopening the popup
    // that is up therefore runs its OnEnable again, where the price and reward popups fill in
    // their text.
    for (auto& p : subMenusList)
        if (auto* o = p.get()) o->SetActive(false);
    isSubMenuVisible = true;
    currentSubMenu = popup;
    if (engine::GameObject* shown = popupObject(popup)) shown->SetActive(true);
}

void MainMenuManager::CloseSubMenu() {
    // currentSubMenu keeps its value after closing, so it means something only together with
    // isSubMenuVisible.
    isSubMenuVisible = false;
    if (engine::GameObject* shown = popupObject(currentSubMenu)) shown->SetActive(false);
}

void MainMenuManager::handleBackMenu() {
    // Leaving is off while a race is starting, which stops both the back key and the lobby's hook
    // here.
    if (!isLeaveEnable) return;
    if (isSubMenuVisible) {
        CloseSubMenu();
        return;
    }
    if (menusStack.size() > 1) {
        // With MAIN_MENU, VEHICLE_MENU and MODE_SELCT_MENU on the stack, the last is dropped and
        // VEHICLE_MENU is shown. It is already on the stack, so showMenu, which would push it
        // again, is not used.
        MenuNames left = menusStack.back();
        menusStack.pop_back();
        MenuNames back = menusStack.back();
        currentMenuName = previousMenuName = back;
        if (engine::GameObject* o = menuObject(left)) o->SetActive(false);
        if (engine::GameObject* o = menuObject(back)) o->SetActive(true);
        return;
    }
    if (auto* dialog = exitDialog.get()) dialog->SetActive(true);
}

void MainMenuManager::ExitYes() { engine::Application::Quit(); }

void MainMenuManager::ExitNo() {
    if (auto* dialog = exitDialog.get()) dialog->SetActive(false);
}

// Without a record the labels keep their text. Code that changes a balance directly must call this
// for the header to follow at once.
void MainMenuManager::RefreshData() {
    PlayerDataSerializeable* data = record();
    if (!data) return;
    if (auto* t = PlayerGoldText.get()) t->text = std::to_string(data->PlayerGold);
    if (auto* t = PlayerCashText.get()) t->text = std::to_string(data->PlayerCash);
    if (auto* t = PlayerRankText.get()) t->text = std::to_string(data->Rank);
    if (auto* t = PlayerNitrosText.get()) t->text = std::to_string(data->NitrosCount);
    if (auto* t = playerName.get()) {
        std::string name = data->playerName;
        // toupper needs an unsigned char value: a negative char, as in the bytes of a UTF-8 name,
        // would be undefined behaviour.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        t->text = name;
    }
}

// Sets the quality level along with the volume: quality comes from the record's isHighQuality, not
// from isOn, and is level 0 when there is no record.
void MainMenuManager::ToggleSound(bool isOn) {
    engine::AudioListener::setVolume(isOn ? 1.0f : 0.0f);
    PlayerDataSerializeable* data = record();
    engine::QualitySettings::SetQualityLevel(data && data->isHighQuality ? 5 : 0, true);
}

void MainMenuManager::ChangeController(int index) {
    // 0 touch buttons, 1 tilt, 2 steering wheel; the kit refuses anything else
    vehicle::VehicleSettings::Instance().setMobileController(index);
}

// --- buttons ---------------------------------------------------------------------------------

void MainMenuManager::StartMenuDrive() { showMenu(MenuNames::VEHICLE_MENU); }

// CurrentSelectedVehicle is 1-based: vehicle 1 is entry 0. The result points into the record's own
// list, so it must not be kept across a change to that list; it is null, with an error logged, for
// a number the garage does not hold.
const PlayerCar* MainMenuManager::selectedVehicle() {
    PlayerDataSerializeable* data = record();
    if (!data) return nullptr;
    auto i = static_cast<size_t>(data->CurrentSelectedVehicle - 1);
    if (data->CurrentSelectedVehicle >= 1 && i < data->CarsList.size()) return &data->CarsList[i];
    engine::Debug::LogError("no vehicle " + std::to_string(data->CurrentSelectedVehicle) + " in the garage");
    return nullptr;
}

void MainMenuManager::openGameModesMenu() {
    const PlayerCar* car = selectedVehicle();
    if (!car) return;
    if (car->isLocked)
        openCarUnlockPopup();
    else
        showMenu(MenuNames::MODE_SELCT_MENU);
}

void MainMenuManager::openCarUnlockPopup() {
    const PlayerCar* car = selectedVehicle();
    if (!car) return;
    // The record exists here, since selectedVehicle has just returned a truck from it. Having
    // exactly the price is enough: 500 gold opens the unlock popup of a truck that costs 500.
    if (record()->PlayerGold >= car->UnlockPrice) {
        showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
    } else {
        OutOfCashMenu::isCarBuy = true;
        showSubMenu(SubMenuNames::OUT_OF_CASH);
    }
}

void MainMenuManager::openCarUpGradePopup() {
    const PlayerCar* car = selectedVehicle();
    if (!car) return;
    // Upgrades are paid in cash, unlike unlocks, so a shortage has its own popup and isCarBuy is
    // not touched.
    showSubMenu(record()->PlayerCash < car->UpgradePrice ? SubMenuNames::OUT_OF_CASH_UPGRADE
                                                         : SubMenuNames::CAR_UPGRADE_POPUP);
}

// Pushes the main menu as a new screen instead of unwinding the stack, so the back key then
// returns to the screen just left.
void MainMenuManager::BackToStartMenu() { showMenu(MenuNames::MAIN_MENU); }
void MainMenuManager::openSettings() { showSubMenu(SubMenuNames::SETTING_MENU); }
void MainMenuManager::ShowStore() { showSubMenu(SubMenuNames::STOREPANEL); }
void MainMenuManager::AdGold() { showSubMenu(SubMenuNames::FREE_GOLD_POPUP); }
void MainMenuManager::AdNitros() { showSubMenu(SubMenuNames::NITROS); }

void MainMenuManager::ShowRewardedAddForNitros() {
    if (MenuServices::showRewardedAdForNitros)
        MenuServices::showRewardedAdForNitros();
    else
        showSubMenu(SubMenuNames::NO_VIDEO_POPUP);  // no advert manager: no video to watch
}

void MainMenuManager::ShowLeaderBoard() {
    if (MenuServices::showLeaderBoard)
        MenuServices::showLeaderBoard();
    else
        engine::Debug::LogWarning("no games service to show the leaderboard");
}

void MainMenuManager::RateUs() { engine::Application::OpenURL(MConstants::RATE_US); }

void MainMenuManager::MoreGames() {
    engine::Application::OpenURL(OutsideLinks::DeveloperPage());
    analytics::Analytics::CustomEvent("More Games", {});
}

void MainMenuManager::youtubeSub() {
    engine::Application::OpenURL(OutsideLinks::ChannelSubscribePage());
    analytics::Analytics::CustomEvent("Youtube", {});
}

void MainMenuManager::FB() { engine::Application::OpenURL(OutsideLinks::socialPage); }

void MainMenuManager::ShareGame() {
    // A phone sends a plain-text intent with the subject and body; a desktop puts them on the
    // clipboard and says so.
    if (!engine::Application::ShareText(subject, body)) return;
    if (auto* notice = shareNotice.get()) {
        notice->SetActive(true);
        // A second share while the notice is up drops the pending hide, so the notice stays for
        // the full shareNoticeSeconds after the latest one.
        CancelInvoke(&MainMenuManager::hideShareNotice);
        Invoke(&MainMenuManager::hideShareNotice, shareNoticeSeconds);
    }
}

void MainMenuManager::hideShareNotice() {
    if (auto* notice = shareNotice.get()) notice->SetActive(false);
}

void MainMenuManager::OnTestBuildUnlockClick() {
    ++clickCount;
    engine::Debug::Log(" Click " + std::to_string(clickCount));
    // Taps 1 to 50 only count. The count is not reset here, so each tap after the 51st sets the
    // same values again.
    if (clickCount < kTestUnlockTaps) return;
    if (PlayerDataSerializeable* data = record()) {
        data->Rank = 10;
        data->PlayerGold = 50000;
        data->PlayerCash = 50000;
    }
    save();
    RefreshData();
}

std::shared_ptr<engine::Sprite> MainMenuManager::GetSprite(int colorChoice) const {
    if (helmetsSpriteList.empty()) return nullptr;
    // A number outside the list gets a random picture rather than none: with four pictures, 0 to 3
    // pick their own, while -1 or 4 draws one of the four, and asking again may draw another.
    if (colorChoice >= 0 && colorChoice < static_cast<int>(helmetsSpriteList.size()))
        return helmetsSpriteList[static_cast<size_t>(colorChoice)];
    return helmetsSpriteList[static_cast<size_t>(CosmeticRandom::Range(0, static_cast<int>(helmetsSpriteList.size())))];
}

/*
 * Fills the UiRegistry with component kinds that interface data can name, tying text keys to
 * member pointers or to small lambdas. The helpers in the unnamed namespace register one group of
 * kinds each, and RegisterGameUiKinds runs them before it calls the garage and selection
 * registrations. InterfaceBuilder later finds these entries by name: fields when it sets a
 * component's values, events when it attaches listeners, operations when an event fires. The
 * strings are therefore a contract with the data: after a renamed key the code still compiles, and
 * data using the old name is reported while the interface is built.
 */
#include "content/ui/GameUiKinds.h"

#include <map>
#include <string>

#include "content/ui/GarageUiKinds.h"
#include "content/ui/SelectionUiKinds.h"
#include "content/ui/UiRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "game/hud/BlinkImage.h"
#include "game/hud/BlinkText.h"
#include "game/hud/IndicatorController.h"
#include "game/hud/NotificationController.h"
#include "game/hud/UITextTypeWriter.h"
#include "game/hud/UiShake.h"
#include "game/lobby/CountrySelector.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/match/EliminationModeController.h"
#include "game/menus/BackButton.h"
#include "game/menus/BackButtonBlocker.h"
#include "game/menus/BackController.h"
#include "game/menus/Loading.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/OnBack.h"
#include "kits/tween/TweenPosition.h"

namespace content::ui {

namespace {

using json = nlohmann::json;

// Menus and popups by their names ("LOADING") or numbers, as the data prefers.
template <class E>
std::optional<E> byName(const json& arg, const std::map<std::string, E>& names, int count) {
    // The range check comes before the cast, so a number outside 0 to count - 1 cannot become an
    // enum value that stands for no menu. Such a number is no string either and ends in the error
    // below.
    if (arg.is_number_integer() && arg.get<int>() >= 0 && arg.get<int>() < count) return static_cast<E>(arg.get<int>());
    // Names must match exactly, case included: "LOADING" is found, "loading" is not.
    if (arg.is_string())
        if (auto it = names.find(arg.get<std::string>()); it != names.end()) return it->second;
    // Also reached by a button that gives no "arg": its click passes null, and the log then says
    // "no menu or popup named null".
    engine::Debug::LogError("no menu or popup named " + arg.dump());
    return std::nullopt;
}

// The table is built on the first call and shared by reference afterwards. Its keys copy the
// spelling of the enum, so data has to write "MODE_SELCT_MENU" and "ENVIORNMENT_SELECTION" as they
// stand here.
const std::map<std::string, MenuNames>& menuNames() {
    using M = MenuNames;
    static const std::map<std::string, M> n = {
        {"MAIN_MENU", M::MAIN_MENU},         {"VEHICLE_MENU", M::VEHICLE_MENU},
        {"MODE_SELCT_MENU", M::MODE_SELCT_MENU}, {"ENVIORNMENT_SELECTION", M::ENVIORNMENT_SELECTION},
        {"MULTI_PLAYER", M::MULTI_PLAYER},   {"LEVEL_SELECTION", M::LEVEL_SELECTION}};
    return n;
}

// Popups have a table of their own because showSubMenu takes another enum than showMenu. A popup
// missing here can still be opened by its number if that is below kSubMenuCount.
const std::map<std::string, SubMenuNames>& popupNames() {
    using S = SubMenuNames;
    static const std::map<std::string, S> n = {
        {"SETTING_MENU", S::SETTING_MENU},       {"CAR_UNLOCK_POPUP", S::CAR_UNLOCK_POPUP},
        {"CAR_UPGRADE_POPUP", S::CAR_UPGRADE_POPUP}, {"OUT_OF_CASH", S::OUT_OF_CASH},
        {"ENV_UNLOCK_POPUP", S::ENV_UNLOCK_POPUP}, {"LOADING", S::LOADING},
        {"CONGRATS_POPUP", S::CONGRATS_POPUP},   {"FREE_GOLD_POPUP", S::FREE_GOLD_POPUP},
        {"LEVEL_UP", S::LEVEL_UP},               {"NO_VIDEO_POPUP", S::NO_VIDEO_POPUP},
        {"VIEWING_AD", S::VIEWING_AD},           {"NO_INTERNET", S::NO_INTERNET},
        {"RANK_INFO", S::RANK_INFO},             {"OUT_OF_CASH_UPGRADE", S::OUT_OF_CASH_UPGRADE},
        {"NITROS", S::NITROS},                   {"STOREPANEL", S::STOREPANEL},
        {"STORECONGRATS", S::STORECONGRATS},     {"STORECONGRATSCASH", S::STORECONGRATSCASH},
        {"LEVEL_UNLOCK_POPUP", S::LEVEL_UNLOCK_POPUP}};
    return n;
}

// Operations given as member pointers leave the handling of the JSON argument to the registry. The
// two that open a menu or popup use lambdas instead, since their argument may be a name or a
// number and has to pass through byName first.
void registerMainMenu() {
    using M = MainMenuManager;
    UiRegistry::Kind<M>("MainMenuManager")
        .Field("PlayerGoldText", &M::PlayerGoldText)
        .Field("PlayerCashText", &M::PlayerCashText)
        .Field("PlayerRankText", &M::PlayerRankText)
        .Field("PlayerNitrosText", &M::PlayerNitrosText)
        .Field("playerName", &M::playerName)
        .Field("helmetsSpriteList", &M::helmetsSpriteList)
        .Field("adsManager", &M::adsManager)
        .Field("PlayerData", &M::PlayerData)
        .Field("customAdButton", &M::customAdButton)
        .Field("exitDialog", &M::exitDialog)
        .Field("multiLobbyPanel", &M::multiLobbyPanel)
        .Field("flagMaterial", &M::flagMaterial)
        .Field("coinSound", &M::coinSound)
        .Field("coinsAnimationTime", &M::coinsAnimationTime)
        .Field("subject", &M::subject)
        .Field("body", &M::body)
        .Field("flagImage", &M::flagImage)
        .Field("shareNotice", &M::shareNotice)
        .Field("shareNoticeSeconds", &M::shareNoticeSeconds)
        .Operation("showMenu", [](M& m, const json& arg) {
            // With an argument that fits no menu, showMenu is not called and the current menu
            // stays; byName has already logged the mistake.
            if (auto menu = byName(arg, menuNames(), kMenuCount)) m.showMenu(*menu);
        })
        .Operation("showSubMenu", [](M& m, const json& arg) {
            // The same number means different things in the two operations: 2 is read as a
            // MenuNames value in showMenu and as a SubMenuNames value here.
            if (auto popup = byName(arg, popupNames(), kSubMenuCount)) m.showSubMenu(*popup);
        })
        .Operation("CloseSubMenu", &M::CloseSubMenu)
        .Operation("handleBackMenu", &M::handleBackMenu)
        .Operation("ExitYes", &M::ExitYes)
        .Operation("ExitNo", &M::ExitNo)
        .Operation("RefreshData", &M::RefreshData)
        .Operation("ToggleSound", &M::ToggleSound)
        .Operation("ChangeController", &M::ChangeController)
        .Operation("StartMenuDrive", &M::StartMenuDrive)
        .Operation("openGameModesMenu", &M::openGameModesMenu)
        .Operation("openCarUnlockPopup", &M::openCarUnlockPopup)
        .Operation("openCarUpGradePopup", &M::openCarUpGradePopup)
        .Operation("BackToStartMenu", &M::BackToStartMenu)
        .Operation("openSettings", &M::openSettings)
        .Operation("ShowStore", &M::ShowStore)
        .Operation("AdGold", &M::AdGold)
        .Operation("AdNitros", &M::AdNitros)
        .Operation("ShowRewardedAddForNitros", &M::ShowRewardedAddForNitros)
        .Operation("ShowLeaderBoard", &M::ShowLeaderBoard)
        .Operation("RateUs", &M::RateUs)
        .Operation("MoreGames", &M::MoreGames)
        .Operation("youtubeSub", &M::youtubeSub)
        .Operation("FB", &M::FB)
        .Operation("ShareGame", &M::ShareGame)
        .Operation("OnTestBuildUnlockClick", &M::OnTestBuildUnlockClick)
        .Operation("AddGold", &M::AddGold)
        .Operation("AddCash", &M::AddCash)
        .Operation("SetCountryCode", &M::SetCountryCode);
}

// A kind with neither fields nor operations still needs its entry: the name alone lets a
// "component" in the data attach it, and an unregistered name is reported as an unknown kind.
void registerMenuCompanions() {
    UiRegistry::Kind<Loading>("Loading")
        .Field("instructions", &Loading::instructions)
        .Field("textTypeWriter", &Loading::textTypeWriter);
    UiRegistry::Kind<BackButton>("BackButton");
    UiRegistry::Kind<BackButtonBlocker>("BackButtonBlocker");
    UiRegistry::Kind<BackController>("BackController");
    UiRegistry::Kind<OnBack>("OnBack").Field("back", &OnBack::back);
    UiRegistry::Kind<CountrySelector>("CountrySelector")
        .Field("Flag", &CountrySelector::Flag)
        .Field("CountryList", &CountrySelector::CountryList)
        .Field("flagMaterial", &CountrySelector::flagMaterial);
}

// The keys repeat the member names, prefixes such as "m_" included, so data has to write
// "m_ShakeScale" and not a shortened form.
void registerWidgets() {
    UiRegistry::Kind<UITextTypeWriter>("UITextTypeWriter")
        .Field("txt", &UITextTypeWriter::txt)
        .Field("typeWriterSound", &UITextTypeWriter::typeWriterSound)
        .Field("isAutoPlay", &UITextTypeWriter::isAutoPlay)
        .Operation("StartTypeWriter", &UITextTypeWriter::StartTypeWriter);
    UiRegistry::Kind<BlinkText>("BlinkText").Field("flashingText", &BlinkText::flashingText);
    UiRegistry::Kind<BlinkImage>("BlinkImage").Field("flashingText", &BlinkImage::flashingText);
    UiRegistry::Kind<UiShake>("UiShake")
        .Field("m_ShakeParent", &UiShake::m_ShakeParent)
        .Field("m_ShakeDirections", &UiShake::m_ShakeDirections)
        .Field("m_ShakeMagnitude", &UiShake::m_ShakeMagnitude)
        .Field("m_ShakeScale", &UiShake::m_ShakeScale)
        .Field("m_BobFrequency", &UiShake::m_BobFrequency)
        .Field("m_BobNoiseScale", &UiShake::m_BobNoiseScale);
    UiRegistry::Kind<IndicatorController>("IndicatorController");
    // This kind and EliminationModeController hold a field for one another. Data can link both
    // ways in either order, because InterfaceBuilder sets fields after the whole tree and its
    // components exist.
    UiRegistry::Kind<NotificationController>("NotificationController")
        .Field("ListPos", &NotificationController::ListPos)
        .Field("timeToMove", &NotificationController::timeToMove)
        .Field("notificationText", &NotificationController::notificationText)
        .Field("eliminationModeController", &NotificationController::eliminationModeController)
        .Operation("OnAnimationEnd", &NotificationController::OnAnimationEnd)
        .Operation("MoveForward", &NotificationController::MoveForward);
    UiRegistry::Kind<EliminationModeController>("EliminationModeController")
        .Field("notificationController", &EliminationModeController::notificationController);
}

// Clip, loop and volume go through setter methods of the audio source, so they are properties with
// a lambda instead of plain fields. The lambda returns an empty text for success or else the words
// of the error.
void registerEngineParts() {
    using S = engine::AudioSource;
    UiRegistry::Kind<S>("AudioSource")
        .Field("playOnAwake", &S::playOnAwake)
        .Property("clip", [](S& s, const UiRegistry::Input& in) -> std::string {
            // Each step runs only while there is no error, and the source gets a clip only if one
            // was loaded. A wrong name thus leaves the clip it had before.
            std::shared_ptr<engine::AudioClip> clip;
            // The type is checked before the value is read as a string, since get<std::string>()
            // throws on any other JSON type.
            std::string error = in.value.is_string() ? "" : "expects a sound's name";
            if (error.empty()) clip = engine::Resources::Load<engine::AudioClip>(in.value.get<std::string>());
            if (error.empty() && !clip) error = "no sound named " + in.value.dump();
            if (clip) s.setClip(clip);
            return error;
        })
        .Property("loop", [](S& s, const UiRegistry::Input& in) -> std::string {
            // Checked first because get<bool>() throws on a number or a text; the returned message
            // lets the build report the mistake and go on.
            if (!in.value.is_boolean()) return "expects true or false";
            s.setLoop(in.value.get<bool>());
            return "";
        })
        .Property("volume", [](S& s, const UiRegistry::Input& in) -> std::string {
            // Whole numbers pass as well as fractions, so both 1 and 0.5 are accepted.
            if (!in.value.is_number()) return "expects a number";
            s.setVolume(in.value.get<float>());
            return "";
        });
    using T = tween::TweenPosition;
    // The event entry is what lets the "events" part of a component name "onFinished" and attach
    // operations to it; fields are set through the "fields" part.
    UiRegistry::Kind<T>("TweenPosition")
        .Field("from", &T::from)
        .Field("to", &T::to)
        .Field("duration", &T::duration)
        .Field("delay", &T::delay)
        .Field("ignoreTimeScale", &T::ignoreTimeScale)
        .Field("playOnEnable", &T::playOnEnable)
        .Event("onFinished", &T::onFinished);
}

}  // namespace

// Has to run before an interface is built, because InterfaceBuilder looks kinds up while it reads
// the data and reports those it does not find.
void RegisterGameUiKinds() {
    registerEngineParts();
    registerWidgets();
    registerMainMenu();
    registerMenuCompanions();
    RegisterGarageUiKinds();
    RegisterSelectionUiKinds();
}

}  // namespace content::ui

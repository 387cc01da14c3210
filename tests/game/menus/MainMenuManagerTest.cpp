// The menu controller: the stack and the back key, entering the menu, the count-up, the test
// unlock, the country, the outside links, sharing and the settings it applies.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/RivalCountryData.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/menus/MenuServices.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/OutsideLinks.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "kits/analytics/Analytics.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/kits/web/LocalHttpServer.h"

using namespace menu_test;
using M = MenuNames;
using S = SubMenuNames;

namespace {

// The tests work on the menu tests' usual save: 2000 gold, 5000 cash, 3 nitros, rank 1 and an open
// truck 1. They press the controller's methods or the back key and read the stack, the visible
// screens and the record.
class MainMenu : public MenuTest {
protected:
    // Gives back the menu after its first frame, with the save made and the main menu on the
    // stack. A test that needs more parts wired before that frame builds the menu itself inside a
    // construction bracket.
    MainMenuManager* Enter() {
        MainMenuManager* menu = CreateMenu();
        Step();
        return menu;
    }
};

TEST_F(MainMenu, BackWithOnlyTheMainMenuAsksWhetherToQuitAndAPopupClosesAlone) {
    MainMenuManager* menu = Enter();
    EXPECT_EQ(menu->menusStack, std::vector<M>{M::MAIN_MENU});
    EXPECT_EQ(Shown(menu->menusList), std::vector<int>{0});
    // With a single entry on the stack there is nothing to go back to, so the key opens the dialog
    // and the stack stays as it is.
    PressBack();
    EXPECT_TRUE(menu->exitDialog->activeSelf());
    menu->ExitNo();
    EXPECT_FALSE(menu->exitDialog->activeSelf());

    menu->showSubMenu(S::SETTING_MENU);
    // The second popup replaces the first, so only index 15 is visible and a single back press is
    // enough to clear the screen.
    menu->showSubMenu(S::STOREPANEL);  // one popup at a time
    EXPECT_EQ(Shown(menu->subMenusList), std::vector<int>{15});
    PressBack();
    EXPECT_TRUE(Shown(menu->subMenusList).empty());
    EXPECT_FALSE(menu->isSubMenuVisible);
    EXPECT_EQ(Shown(menu->menusList), std::vector<int>{0}) << "only the popup closed";
    EXPECT_FALSE(menu->exitDialog->activeSelf());
    menu->ExitYes();
    // Leaving only raises a request that can be read here; the test process itself goes on.
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenu, MainGarageMainLeavesThreeEntriesAndBackWalksThem) {
    MainMenuManager* menu = Enter();
    menu->StartMenuDrive();
    menu->BackToStartMenu();
    // Returning to the main menu by its button pushes a new entry and doesn't remove the garage,
    // so the way back leads through the garage once more.
    EXPECT_EQ(menu->menusStack, (std::vector<M>{M::MAIN_MENU, M::VEHICLE_MENU, M::MAIN_MENU}));
    EXPECT_EQ(menu->previousMenuName, M::VEHICLE_MENU);
    struct Back {
        std::vector<M> stack;
        int shown;
    };
    // The first press removes the upper main menu and shows the garage (1); the second removes the
    // garage and shows the main menu (0).
    for (const Back& s : {Back{{M::MAIN_MENU, M::VEHICLE_MENU}, 1}, Back{{M::MAIN_MENU}, 0}}) {
        PressBack();
        EXPECT_EQ(menu->menusStack, s.stack);
        EXPECT_EQ(Shown(menu->menusList), std::vector<int>{s.shown});
        EXPECT_EQ(static_cast<int>(menu->currentMenuName), s.shown);
        // After a step back the previous menu is set to the current one, unlike after a button,
        // where it names the screen just left.
        EXPECT_EQ(menu->previousMenuName, menu->currentMenuName);
    }
    // Two presses used up the two upper entries; only a third, with one entry left, may ask about
    // quitting.
    EXPECT_FALSE(menu->exitDialog->activeSelf());
    // the gamepad's B is the back key as well
    engine::Input::FeedGamepadConnected(true);
    engine::Input::FeedGamepadButton(engine::GamepadButton::B, true);
    Step();
    EXPECT_TRUE(menu->exitDialog->activeSelf());
}

TEST_F(MainMenu, BackIsIgnoredWhileLeavingIsNotAllowed) {
    MainMenuManager* menu = Enter();
    menu->StartMenuDrive();
    menu->showSubMenu(S::LOADING);
    // The flag has to stop both things the back key does: of the two presses below, the first
    // would otherwise close the popup and the second leave the garage.
    menu->isLeaveEnable = false;  // the lobby or the loading step
    PressBack();
    PressBack();
    EXPECT_EQ(Shown(menu->subMenusList), std::vector<int>{5});
    EXPECT_EQ(menu->menusStack, (std::vector<M>{M::MAIN_MENU, M::VEHICLE_MENU}));
    EXPECT_FALSE(menu->exitDialog->activeSelf());
}

TEST_F(MainMenu, EnteringTheMenuMakesTheSaveOnceAndConsumesTheFlagsOfTheMatch) {
    // The flags are static and tell the next menu what the match left behind, so they have to be
    // set before the menu is made.
    MainMenuManager::isGoToGrage = true;
    MainMenuManager::isRankUp = true;
    MainMenuManager* menu = Enter();
    // The garage is put on top of the main menu and not in its place, so the back key still leads
    // to the main menu.
    EXPECT_EQ(menu->menusStack, (std::vector<M>{M::MAIN_MENU, M::VEHICLE_MENU}));
    EXPECT_EQ(Shown(menu->menusList), std::vector<int>{1});
    EXPECT_EQ(Shown(menu->subMenusList), std::vector<int>{8}) << "the rank-up popup";
    EXPECT_FALSE(MainMenuManager::isGoToGrage);
    EXPECT_FALSE(MainMenuManager::isRankUp);
    EXPECT_EQ(menu->PlayerGoldText->text, "2000");
    EXPECT_EQ(menu->PlayerNitrosText->text, "3");
    // Kept to compare addresses later: the controller has to outlive the menu that made it.
    PlayerDataController* save = PlayerDataController::Instance.get();
    ASSERT_NE(save, nullptr);

    // a second visit (after a match) finds the save controller and makes no other
    Record().playerName = "Ann-Kathrin";
    Record().isRemoveAds = true;
    // The first menu is removed and a frame passes before the second is made, as it would be when
    // a match lies between them.
    engine::Destroy(&menu->gameObject());
    Step();
    scene().BeginConstruction();
    MainMenuManager* again = CreateMenu();
    engine::GameObject* adButton = Create("CustomAd", &again->gameObject().transform());
    // Wired before the first frame, because it is on entering that the menu hides the button if
    // adverts are removed.
    again->customAdButton = engine::Ref<engine::GameObject>(adButton);
    scene().EndConstruction();
    Step();
    EXPECT_EQ(PlayerDataController::Instance.get(), save);
    EXPECT_EQ(engine::FindObjectsOfType<PlayerDataController>().size(), 1u);
    // Only the main menu this time: the first visit used the garage flag up.
    EXPECT_EQ(again->menusStack, std::vector<M>{M::MAIN_MENU});
    // The header shows the name in capitals; the record keeps it as typed.
    EXPECT_EQ(again->playerName->text, "ANN-KATHRIN");
    EXPECT_FALSE(adButton->activeSelf()) << "no advert button when adverts are removed";
    EXPECT_EQ(MainMenuManager::Instance.get(), again);
}

TEST_F(MainMenu, ACountUpOfCashShowsEveryStepSavesEachFrameAndEndsOnTheSum) {
    MainMenuManager* menu = Enter();
    // One second for the whole amount, whatever its size: 300 cash at about 60 frames a second is
    // some 5 a frame, from 5000 to 5300.
    menu->coinsAnimationTime = 1;
    menu->coinSound = engine::AudioClip::Create("coin", 0.05f);
    // Keeps the source from playing by itself, so that the log counts only the ticks of the
    // count-up.
    menu->gameObject().AddComponent<engine::AudioSource>()->playOnAwake = false;
    menu->_audioSource = engine::Ref<engine::AudioSource>(menu->gameObject().GetComponent<engine::AudioSource>());
    engine::AudioPlayLog::Clear();

    menu->AddCash(300);
    std::vector<int> shown;
    int frames = 0;
    // The limit of 200 frames ends the loop if the count-up doesn't; the check on the number of
    // frames then fails.
    while (menu->_startAddingCash && frames < 200) {
        Step();
        ++frames;
        shown.push_back(std::stoi(menu->PlayerCashText->text));
        // every frame's value is handed to the file
        PlayerDataController::Instance->FlushSaves();
        auto saved = Saved();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->PlayerCash, shown.back());
    }
    EXPECT_NEAR(frames, 60, 2) << "one second of frames";
    EXPECT_EQ(shown.back(), 5300);
    EXPECT_EQ(Record().PlayerCash, 5300);
    // Strictly rising: no frame may repeat the amount of the one before, since each of them also
    // plays a tick.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_GT(shown.front(), 5000);
    EXPECT_EQ(engine::AudioPlayLog::Count("coin"), static_cast<size_t>(frames)) << "a tick each frame it counted";
    // Frames after the end mustn't add anything beyond the sum.
    Step(5);
    EXPECT_EQ(Record().PlayerCash, 5300) << "and then it stops";

    // gold the same way; nothing happens for an amount that is not positive
    menu->AddGold(0);
    EXPECT_FALSE(menu->_startAddingCoins);
    menu->AddGold(50);
    // A little more than the one second set above. 50 gold over some 60 frames is less than one a
    // frame, and the total still has to come out at exactly 2050.
    StepGameSeconds(1.2);
    EXPECT_EQ(Record().PlayerGold, 2050);
    EXPECT_EQ(menu->PlayerGoldText->text, "2050");
}

TEST_F(MainMenu, TheHiddenSpotUnlocksFromTheFiftyFirstTap) {
    MainMenuManager* menu = Enter();
    // The 50th tap is counted and logged but changes nothing; the unlock needs a count above 50.
    for (int i = 0; i < 50; ++i) menu->OnTestBuildUnlockClick();
    EXPECT_EQ(Record().Rank, 1);
    EXPECT_EQ(Record().PlayerGold, 2000);
    EXPECT_TRUE(engine::LogSink::Contains(" Click 50"));
    menu->OnTestBuildUnlockClick();
    EXPECT_EQ(Record().Rank, 10);
    EXPECT_EQ(Record().PlayerGold, 50000);
    EXPECT_EQ(Record().PlayerCash, 50000);
    EXPECT_EQ(menu->PlayerRankText->text, "10");
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PlayerGold, 50000);
    // A value the unlock would never leave, to show that the next tap sets the balance to 50000
    // and doesn't add to it.
    Record().PlayerGold = 7;
    menu->OnTestBuildUnlockClick();
    EXPECT_EQ(menu->clickCount, 52);
    EXPECT_EQ(Record().PlayerGold, 50000) << "the 52nd sets them again";
}

// The detection asks a server on this machine, which answers DE. A test sets the endpoint first
// and calls EnterWithFlag() afterwards, because the menu starts the request.
class Country : public MainMenu {
protected:
    void SetUp() override {
        flag = engine::Sprite::Create("de", 4, 3);
        // The menu finds the picture under a path ending in the country code, so DE has to be
        // registered before the answer arrives.
        engine::Resources::Register<engine::Sprite>("Flags/DE", flag);
        local.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":"success","countryCode":"DE"})", "application/json");
        });
        local.Start();
    }
    void TearDown() override {
        // The registry and the endpoint are shared by the whole process; both are reset so that
        // later tests don't meet this flag or this server.
        engine::Resources::Unregister<engine::Sprite>("Flags/DE");
        CountriesFlags::geolocationEndpoint = "";
    }
    // The menu with its flag on a 3-D object and in the header, and the rival table.
    MainMenuManager* EnterWithFlag() {
        // The rival table and both flag targets are wired before the first frame, so they are in
        // place whenever the answer comes.
        scene().BeginConstruction();
        auto* rivals = Create("Rivals")->AddComponent<RivalsCountryController>();
        auto* de = Create("DE", &rivals->transform())->AddComponent<RivalCountryData>();
        de->countryCode = "DE";
        rivals->rivalCountryDataList.emplace_back(de);
        MainMenuManager* menu = CreateMenu();
        menu->flagMaterial = engine::Ref<engine::MeshRenderer>(Create("Flag")->AddComponent<engine::MeshRenderer>());
        menu->flagImage = engine::Ref<engine::Image>(Create("HeaderFlag")->AddComponent<engine::Image>());
        scene().EndConstruction();
        return menu;
    }
    // The answer arrives in real time while the frames here run much faster, so each frame waits a
    // millisecond: at least 3 s in all. Running out of frames isn't reported, so the callers check
    // for the line themselves.
    void StepUntilLogged(const std::string& line) {
        for (int i = 0; i < 3000 && !engine::LogSink::Contains(line); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::shared_ptr<engine::Sprite> flag;
    webtest::LocalHttpServer local;
};

TEST_F(Country, AFailedDetectionLeavesTheCodeEmptyAndShowsNoFlag) {
    // A port with no listener refuses the connection, so the failure comes without any outside
    // network.
    CountriesFlags::geolocationEndpoint = "http://127.0.0.1:" + std::to_string(webtest::ClosedLoopbackPort()) + "/json";
    MainMenuManager* menu = EnterWithFlag();
    StepUntilLogged("You must be connected to internet");
    ASSERT_TRUE(engine::LogSink::Contains("You must be connected to internet"));
    // A few more frames, in which a flag set late would show up.
    Step(10);
    EXPECT_EQ(Record().countryCode, "");
    EXPECT_EQ(menu->flagMaterial->material.texture, nullptr);
    EXPECT_EQ(menu->flagImage->sprite, nullptr);
    EXPECT_FALSE(menu->flagImage->enabled()) << "no blank picture in the header";
}

TEST_F(Country, ADetectedCountryIsSavedShownAndGivesTheBotsTheirRivals) {
    CountriesFlags::geolocationEndpoint = local.Url("/json");
    MainMenuManager* menu = EnterWithFlag();
    StepUntilLogged("CountryCode: DE");
    ASSERT_TRUE(engine::LogSink::Contains("CountryCode: DE"));
    // One frame after the log line, so that the save, the pictures and the rivals have taken the
    // code over.
    Step();
    EXPECT_EQ(Record().countryCode, "DE");
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->countryCode, "DE");
    // Compares the pointers: both places have to show the registered picture itself.
    EXPECT_EQ(menu->flagMaterial->material.texture, flag);
    EXPECT_EQ(menu->flagImage->sprite, flag);
    // Asserted one after the other, since the last line reads through both references.
    ASSERT_TRUE(RivalsCountryController::Instance);
    ASSERT_TRUE(RivalsCountryController::Instance->countryData);
    EXPECT_EQ(RivalsCountryController::Instance->countryData->countryCode, "DE");
}

TEST_F(MainMenu, OutsideLinksOpenTheirPagesAndCountTheVisits) {
    MainMenuManager* menu = Enter();
    OutsideLinks::storeAddress = "https://store.example/";
    OutsideLinks::developerName = "Maker";
    OutsideLinks::videoChannel = "https://video.example/maker";
    OutsideLinks::socialPage = "https://social.example/maker";
    // The button is a pointer to a member function, so one loop can press all four; a null event
    // means that the visit isn't counted.
    struct Case {
        void (MainMenuManager::*button)();
        std::string url;
        const char* event;
    };
    const Case cases[] = {
        {&MainMenuManager::RateUs, MConstants::RATE_US, nullptr},
        {&MainMenuManager::MoreGames, "https://store.example/store/apps/dev?id=Maker", "More Games"},
        {&MainMenuManager::youtubeSub, "https://video.example/maker?sub_confirmation=1", "Youtube"},
        {&MainMenuManager::FB, "https://social.example/maker", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each button, so the size checked below is the count of this press alone.
        analytics::Analytics::ClearRecorded();
        (menu->*c.button)();
        // back() on an empty list would be undefined, so a button that opened nothing has to stop
        // the test here.
        ASSERT_FALSE(engine::Application::openedUrls().empty());
        EXPECT_EQ(engine::Application::openedUrls().back(), c.url);
        EXPECT_EQ(analytics::Analytics::recorded().size(), c.event ? 1u : 0u) << c.url;
        if (c.event) {
            EXPECT_EQ(analytics::Analytics::recorded().back().name, c.event);
            EXPECT_TRUE(analytics::Analytics::recorded().back().parameters.empty());
        }
    }
}

TEST_F(MainMenu, SharingPutsTheMessageOnADesktopsClipboardWithANotice) {
    MainMenuManager* menu = Enter();
    engine::GameObject* notice = Create("ShareNotice");
    notice->SetActive(false);
    menu->shareNotice = engine::Ref<engine::GameObject>(notice);
    EXPECT_EQ(menu->body, "Free Download Gravelmaw from Google Play Store. " + MConstants::RATE_US);

    menu->ShareGame();  // no clipboard: the share intent, logged
    EXPECT_TRUE(engine::LogSink::Contains("share intent: subject \"Quarrowfen\""));
    EXPECT_FALSE(notice->activeSelf());

    std::string clipboard;
    // Returning true tells the menu that the text was taken; then the notice is shown and no share
    // intent is needed.
    engine::Application::setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    menu->ShareGame();
    // Subject and message are joined by a line break, as a clipboard has no separate field for a
    // subject.
    EXPECT_EQ(clipboard, "Quarrowfen\n" + menu->body);
    EXPECT_TRUE(notice->activeSelf());
    StepGameSeconds(menu->shareNoticeSeconds + 0.1);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(MainMenu, SoundQualityAndSteeringComeFromTheSaveOnEntry) {
    MainMenuManager* menu = Enter();
    Record().isSoundOn = false;
    Record().isHighQuality = true;
    Record().SelectedControl = 1;
    // Switching the object off and on runs the entry again, now with the changed record, without
    // building a second menu.
    menu->gameObject().SetActive(false);
    menu->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController(), vehicle::MobileController::Gyro);
    struct Case {
        int index;
        vehicle::MobileController mode;
    };
    // 1 is Gyro, as seen above, and 2 the wheel. 7 and -1 name no mode and fall back to the touch
    // screen, the same as 0.
    for (Case c : {Case{2, vehicle::MobileController::SteeringWheel}, Case{0, vehicle::MobileController::TouchScreen},
                   Case{7, vehicle::MobileController::TouchScreen}, Case{-1, vehicle::MobileController::TouchScreen}}) {
        menu->ChangeController(c.index);
        EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController(), c.mode) << c.index;
    }
    Record().isHighQuality = false;
    // Toggling the sound applies the quality as well: the flag changed in the record just before
    // takes effect here, and the level drops from 5 to 0.
    menu->ToggleSound(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
}

TEST_F(MainMenu, TheGaragesButtonsOpenTheRightPopupForTheBalance) {
    MainMenuManager* menu = Enter();
    menu->openGameModesMenu();  // truck 1 is open
    EXPECT_EQ(menu->currentMenuName, M::MODE_SELCT_MENU);
    // The same button now meets a locked truck, so instead of the modes it leads to unlocking, and
    // 2000 gold is too little for that.
    Record().CurrentSelectedVehicle = 2;  // locked, 4000 gold
    menu->openGameModesMenu();
    EXPECT_EQ(menu->currentSubMenu, S::OUT_OF_CASH);
    EXPECT_TRUE(OutOfCashMenu::isCarBuy);
    // Exactly the price is enough.
    Record().PlayerGold = 4000;
    menu->openGameModesMenu();
    EXPECT_EQ(menu->currentSubMenu, S::CAR_UNLOCK_POPUP);
    menu->openCarUpGradePopup();  // 5000 cash, 1500 the upgrade
    EXPECT_EQ(menu->currentSubMenu, S::CAR_UPGRADE_POPUP);
    // One below the price of 1500, the other side of the same limit.
    Record().PlayerCash = 1499;
    menu->openCarUpGradePopup();
    EXPECT_EQ(menu->currentSubMenu, S::OUT_OF_CASH_UPGRADE);
    Record().CurrentSelectedVehicle = 9;  // no such truck: nothing opens
    // Closed first, so that the check below can only see a popup opened by the next call.
    menu->CloseSubMenu();
    menu->openGameModesMenu();
    EXPECT_FALSE(menu->isSubMenuVisible);

    menu->ShowRewardedAddForNitros();  // no advert manager: no video to watch
    EXPECT_EQ(menu->currentSubMenu, S::NO_VIDEO_POPUP);
    int asked = 0;
    // With a service set, the request goes to it alone: it is called once and no popup appears.
    MenuServices::showRewardedAdForNitros = [&] { ++asked; };
    menu->CloseSubMenu();
    menu->ShowRewardedAddForNitros();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(menu->isSubMenuVisible);
}

TEST_F(MainMenu, ALobbyRowsPictureIsItsPlayersOrARandomOne) {
    MainMenuManager* menu = Enter();
    // With an empty list there is nothing to pick from, so the result is null even for index 0.
    EXPECT_EQ(menu->GetSprite(0), nullptr) << "no pictures";
    for (int i = 0; i < 3; ++i) menu->helmetsSpriteList.push_back(engine::Sprite::Create("h" + std::to_string(i), 1, 1));
    EXPECT_EQ(menu->GetSprite(2), menu->helmetsSpriteList[2]);
    std::set<engine::Sprite*> picked;
    // Alternates between one past the end and one below the start. Were the picks even, the chance
    // that 60 of them miss one of the three pictures would be less than one in a billion.
    for (int i = 0; i < 60; ++i) picked.insert(menu->GetSprite(i % 2 ? 3 : -1).get());
    EXPECT_EQ(picked.size(), 3u) << "outside the list: any of them";
}

}  // namespace

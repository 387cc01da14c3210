// The settings popup, the rating popup, the rank-up popup, the store's exchange and the
// promotion buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "MenuTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/MConstants.h"
#include "game/menus/LevelUpMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/OutsideLinks.h"
#include "game/menus/PromoButton.h"
#include "game/menus/PromoController.h"
#include "game/menus/RateUIMenuManager.h"
#include "game/menus/SettingMenuManger.h"
#include "game/menus/Store.h"
#include "kits/analytics/Analytics.h"
#include "kits/vehicle/VehicleSettings.h"

using namespace menu_test;
using S = SubMenuNames;

namespace {

// A single opaque white pixel is enough, because the tests only compare which sprite an image
// holds and never look at what is drawn.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    return engine::Sprite::FromPixels(name, 1, 1, {255, 255, 255, 255});
}

// The fixture builds the whole menu first, and each test then attaches the component it needs to
// one of the empty popup objects. That is why the tests open their own BeginConstruction and
// EndConstruction pair after the menu is already running.
class Popups : public MenuTest {
protected:
    Popups() {
        menu = CreateMenu();
        Step();
    }
    // The enum value doubles as the list index, because CreateMenu appends the popups in counting
    // order from 0 to kSubMenuCount - 1. Reordering that list would hand the wrong popup to every
    // test here.
    engine::GameObject* popup(S p) { return menu->subMenusList[static_cast<size_t>(p)].get(); }
    engine::Ref<engine::Text> Text(engine::GameObject* parent) {
        return engine::Ref<engine::Text>(Create("Text", &parent->transform())->AddComponent<engine::Text>());
    }
    // Gives -1 when no popup is up. The visibility flag is checked first, so a popup number
    // remembered from an earlier opening is not mistaken for one on screen.
    int OpenPopup() const { return menu->isSubMenuVisible ? static_cast<int>(menu->currentSubMenu) : -1; }
    // The save file's time of writing changes with every save.
    long long SaveStamp() {
        // The count is only compared for being different, so its unit and epoch do not matter. The
        // save file has to exist already, since last_write_time throws for a missing path.
        return std::filesystem::last_write_time(PlayerDataController::Instance->savePath()).time_since_epoch().count();
    }

    // The settings popup with its three pictures, two switches and the quality notice.
    SettingMenuManger* Settings() {
        engine::GameObject* o = popup(S::SETTING_MENU);
        // The component and everything it refers to are made in one construction batch, so its
        // fields are filled before it is used, as they would be in a loaded scene.
        scene().BeginConstruction();
        auto* s = o->AddComponent<SettingMenuManger>();
        // The tuples hold pointers to the component's own fields, so one loop body fills all three
        // image and sprite pairs. In each pair sprite 0 is the unchosen look and sprite 1 the
        // chosen one, which the tilt test relies on.
        for (auto [image, sprites, name] : {std::tuple{&s->Tilt, &s->TiltSprite, "Tilt"},
                                            std::tuple{&s->Steering, &s->SteeringSprite, "Steering"},
                                            std::tuple{&s->buttons, &s->buttonsSprite, "Buttons"}}) {
            *image = engine::Ref<engine::Image>(Create(name, &o->transform())->AddComponent<engine::Image>());
            *sprites = {Picture(std::string(name) + "0"), Picture(std::string(name) + "1")};
        }
        s->toggleSound = engine::Ref<engine::Toggle>(Create("Sound", &o->transform())->AddComponent<engine::Toggle>());
        s->toggleQuality = engine::Ref<engine::Toggle>(Create("Quality", &o->transform())->AddComponent<engine::Toggle>());
        engine::Ref<SettingMenuManger> self(s);
        // The new value is dropped because ToggleSound takes no argument. Subscribing here lets a
        // test work the switch through setIsOn, as a player's tap would, instead of calling the
        // handler directly.
        s->toggleSound->onValueChanged.Subscribe([self](bool) { self->ToggleSound(); });
        s->toggleQuality->onValueChanged.Subscribe([self](bool) { self->ToggleQuality(); });
        engine::GameObject* notice = Create("QualityNotice", &o->transform());
        // The order of the children matters: the quality test finds LowNote as child 2. All three
        // start hidden, while the notice itself is left active, so the test that expects it hidden
        // after opening also proves that the popup puts it away.
        for (const char* child : {"Back", "Applying", "LowNote"}) Create(child, &notice->transform())->SetActive(false);
        s->qualityDialog = engine::Ref<engine::GameObject>(notice);
        scene().EndConstruction();
        return s;
    }

    MainMenuManager* menu = nullptr;
};

TEST_F(Popups, OpeningTheSettingsWithTiltSendsOneTiltEventShowsItChosenAndSaves) {
    SettingMenuManger* settings = Settings();
    // This changes only the record in memory. The tilt has index 1, so opening the popup should
    // light the tilt's picture and leave the other two on sprite 0.
    Record().SelectedControl = 1;
    long long before = SaveStamp();
    // Drops events recorded earlier, so that the count of one below belongs to the opening alone.
    analytics::Analytics::ClearRecorded();
    menu->openSettings();
    ASSERT_EQ(analytics::Analytics::Count("ChangeController"), 1u);
    EXPECT_EQ(analytics::Analytics::Last("ChangeController")->parameters.at("ControllerType"), "Tilt");
    EXPECT_NE(SaveStamp(), before) << "saved, though nothing changed";
    EXPECT_EQ(settings->Tilt->sprite, settings->TiltSprite[1]);
    EXPECT_EQ(settings->Steering->sprite, settings->SteeringSprite[0]);
    EXPECT_EQ(settings->buttons->sprite, settings->buttonsSprite[0]);
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController(), vehicle::MobileController::Gyro);

    struct Choice {
        int index;
        const char* name;
        vehicle::MobileController mode;
    };
    // The buttons come last on purpose: the checks after the loop expect control 0 to be the one
    // still chosen.
    for (const Choice& c : {Choice{2, "Steering", vehicle::MobileController::SteeringWheel},
                            Choice{0, "Buttons", vehicle::MobileController::TouchScreen}}) {
        settings->ChangeController(c.index);
        EXPECT_EQ(analytics::Analytics::Last("ChangeController")->parameters.at("ControllerType"), c.name);
        EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController(), c.mode);
        // Read back from the file without a flush, so the choice has to be written during
        // ChangeController itself.
        EXPECT_EQ(Saved()->SelectedControl, c.index);
    }
    EXPECT_EQ(settings->buttons->sprite, settings->buttonsSprite[1]);
    size_t events = analytics::Analytics::Count("ChangeController");
    // Index 3 lies past the three controls 0 to 2. The event count stays put and the selection
    // keeps the 0 left by the last round of the loop.
    settings->ChangeController(3);  // no such control: only a save
    EXPECT_EQ(analytics::Analytics::Count("ChangeController"), events);
    EXPECT_EQ(Record().SelectedControl, 0);
}

TEST_F(Popups, QualityOffShowsItsNoticeForOneRealSecondThenAppliesLevelZeroAndSaves) {
    SettingMenuManger* settings = Settings();
    Record().isHighQuality = true;
    menu->ToggleSound(true);  // the menu applies the saved quality
    // Starting from level 5 makes the later drop to 0 visible. Without this check the test could
    // pass on a level that had been 0 all along.
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    menu->openSettings();
    EXPECT_TRUE(settings->toggleQuality->isOn());
    EXPECT_FALSE(settings->qualityDialog->activeSelf());
    // At half speed 1.1 real seconds are only 0.55 game seconds, so a wait counted in game time
    // would still be running when the final checks are made.
    engine::Time::setTimeScale(0.5f);  // the wait is real time, whatever the game's pace
    settings->toggleQuality->setIsOn(false);
    EXPECT_TRUE(settings->qualityDialog->activeSelf());
    StepRealSeconds(0.9);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5) << "not before the second is up";
    EXPECT_TRUE(settings->qualityDialog->activeSelf());
    // Together with the 0.9 before it this makes 1.1 seconds, so the two steps close in on the
    // one-second mark from both sides.
    StepRealSeconds(0.2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(settings->qualityDialog->activeSelf());
    // The note's own flag is read, which stays on although its parent, the notice, has just been
    // hidden.
    EXPECT_TRUE(settings->qualityDialog->transform().GetChild(2)->gameObject().activeSelf()) << "the low-quality note";
    EXPECT_FALSE(Saved()->isHighQuality);

    settings->toggleSound->setIsOn(false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Saved()->isSoundOn);
}

TEST_F(Popups, CollectingTheRankUpAtRankThreeGivesRankFourAndFiftyGold) {
    engine::GameObject* o = popup(S::LEVEL_UP);
    scene().BeginConstruction();
    auto* levelUp = o->AddComponent<LevelUpMenuManager>();
    levelUp->requiredCoins = Text(o);
    levelUp->rankText = Text(o);
    scene().EndConstruction();
    // Rank and experience are set before the popup is shown, because the texts checked next are
    // written from the record when it opens. The popup names the rank to come, 3 + 1 = 4.
    Record().Rank = 3;
    Record().xpoints = 1600;
    menu->showSubMenu(S::LEVEL_UP);
    EXPECT_EQ(levelUp->rankText->text, "4");
    EXPECT_EQ(levelUp->requiredCoins->text, "50");
    levelUp->giveReward();
    std::optional<PlayerDataSerializeable> saved = Saved();
    EXPECT_EQ(saved->Rank, 4);
    // The new save's 2000 gold plus the 50 shown in the popup.
    EXPECT_EQ(saved->PlayerGold, 2050);
    EXPECT_EQ(saved->xpoints, 1600) << "experience stays";
}

TEST_F(Popups, TheExchangeOneGoldShortShowsAShortfallOfOneAndWithEnoughCountsTheCashUp) {
    scene().BeginConstruction();
    auto* store = popup(S::STOREPANEL)->AddComponent<Store>();
    auto* shortfall = popup(S::OUT_OF_CASH)->AddComponent<OutOfCashMenu>();
    shortfall->totalCoins = Text(popup(S::OUT_OF_CASH));
    shortfall->requiredCoins = Text(popup(S::OUT_OF_CASH));
    scene().EndConstruction();
    menu->ShowStore();
    // One gold below the price is the closest failing case, so the popup has to show a shortfall
    // of exactly 1 next to the gold held.
    Record().PlayerGold = store->goldForPurchase - 1;
    store->BuyCashFromGold();
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::OUT_OF_CASH));
    EXPECT_EQ(shortfall->requiredCoins->text, "1");
    EXPECT_EQ(shortfall->totalCoins->text, std::to_string(store->goldForPurchase - 1));
    // The flag is static and outlives the popup, so one left set would still mark the next
    // shortfall as coming from the store.
    EXPECT_FALSE(OutOfCashMenu::isStoreBuy) << "cleared once shown";

    // Exactly the price must be enough, which leaves 0 gold. The store is shown again because the
    // shortfall popup is the one now open.
    Record().PlayerGold = store->goldForPurchase;
    menu->ShowStore();
    store->BuyCashFromGold();
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::STORECONGRATSCASH));
    store->OkayCashButton();
    EXPECT_EQ(Saved()->PlayerGold, 0);
    EXPECT_EQ(menu->PlayerGoldText->text, "0");
    // The cash label climbs over game time, so it is read only after the count has had time to
    // finish.
    StepGameSeconds(1.1);
    EXPECT_EQ(menu->PlayerCashText->text, std::to_string(5000 + store->cashPurchased)) << "counted up";
    // Writes out any save still waiting, so that the file can be compared with the cash total.
    PlayerDataController::Instance->FlushSaves();
    EXPECT_EQ(Saved()->PlayerCash, 5000 + store->cashPurchased) << "and saved";
}

class Promotion : public Popups {
protected:
    Promotion() {
        promo = Create("Promo")->AddComponent<PromoController>();
        // Only the game at index 1 has a wide picture, so a wide button has a single right answer
        // while a square one may show any of the three.
        promo->adsList = {{"Square Only", Picture("A"), nullptr, "com.example.a"},
                          {"Wide", Picture("B"), Picture("BWide"), "com.example.b"},
                          {"Also Square", Picture("C"), nullptr, "com.example.c"}};
        Step();
    }
    PromoButton* Button(bool wide) {
        // The last promotion test checks a button straight after this helper returns, with no
        // frame stepped, so its start-up runs within EndConstruction. The icon and the wide flag
        // therefore have to be set before that call.
        scene().BeginConstruction();
        engine::GameObject* o = Create("PromoButton");
        o->AddComponent<engine::Button>();
        auto* b = o->AddComponent<PromoButton>();
        b->myIconImage = engine::Ref<engine::Image>(o->AddComponent<engine::Image>());
        b->RectangleIcon = wide;
        scene().EndConstruction();
        return b;
    }
    PromoController* promo = nullptr;
};

TEST_F(Promotion, AButtonShownSeveralTimesOpensTheStoreOncePerClickThenShowsAnotherGame) {
    PromoButton* b = Button(false);
    // Each round hides and shows the button again. If showing it added another click handler
    // without removing the old one, the single press below would open several store pages.
    for (int i = 0; i < 3; ++i) {
        b->gameObject().SetActive(false);
        b->gameObject().SetActive(true);
    }
    // A copy is needed because the button moves on to another game after the click, which changes
    // bundleID.
    const std::string shown = b->bundleID;
    b->button->Press();
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], OutsideLinks::storeAddress + "store/apps/details?id=" + shown);
    std::set<std::string> games;
    // The game is drawn at random, so many rounds are needed. With even, independent draws, one
    // given game would stay away for all 40 with a chance of (2/3)^40, about one in eleven
    // million.
    for (int i = 0; i < 40; ++i) {
        // The delay has to pass before the id is read, because a click changes the game only after
        // kNextGameDelay. The first round waits out the press made above.
        StepGameSeconds(PromoButton::kNextGameDelay);
        games.insert(b->bundleID);
        b->OnButtonClick();
    }
    EXPECT_EQ(games.size(), 3u) << "every game comes round";
}

TEST_F(Promotion, WidePicturesComeFromTheGamesThatHaveOneOrTheSquareIconWhenNoneHas) {
    PromoButton* wide = Button(true);
    // Repeated because the draw is random: one right answer out of three games could be luck.
    for (int i = 0; i < 30; ++i) {
        wide->Setup();
        EXPECT_EQ(wide->bundleID, "com.example.b");
        EXPECT_EQ(wide->myIconImage->sprite, promo->adsList[1].RectangleIcon);
    }
    // Now no game has a wide picture, so the button must fall back to the square icon of whichever
    // game it drew.
    promo->adsList[1].RectangleIcon = nullptr;
    wide->Setup();
    EXPECT_EQ(wide->myIconImage->sprite, promo->adsList[static_cast<size_t>(wide->randomIndex)].Icon);
    // Set before the button is made, since the button decides at its start-up whether to hide.
    Record().isRemoveAds = true;
    PromoButton* hidden = Button(false);
    EXPECT_FALSE(hidden->gameObject().activeSelf()) << "no promotion for a player who removed the adverts";
}

TEST_F(Popups, TheRatingPopupAsksThenRatesOrStopsAskingForGood) {
    scene().BeginConstruction();
    engine::GameObject* o = Create("RateUsPopup");
    // Hidden before the component is added, so the first opening is the one made inside the loop.
    o->SetActive(false);
    auto* rate = o->AddComponent<RateUIMenuManager>();
    rate->UI1 = engine::Ref<engine::GameObject>(Create("Page1", &o->transform()));
    rate->UI2 = engine::Ref<engine::GameObject>(Create("Page2", &o->transform()));
    scene().EndConstruction();
    // Ending 0 rates, 1 refuses for good and 2 merely closes. The first two set the done flag and
    // the last leaves it clear, so the player can be asked again.
    for (int ending = 0; ending < 3; ++ending) {
        Record().isRateUSDone = false;
        o->SetActive(true);
        // From the second round on, this also proves that opening goes back to page one, because
        // the round before left page two showing.
        EXPECT_TRUE(rate->UI1->activeSelf());
        EXPECT_FALSE(rate->UI2->activeSelf());
        rate->enjoyingGame();
        EXPECT_FALSE(rate->UI1->activeSelf());
        EXPECT_TRUE(rate->UI2->activeSelf());
        if (ending == 0) rate->RateUSURL();
        if (ending == 1) rate->NeverShoRateUS();
        if (ending == 2) rate->closeRateUs();
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(Record().isRateUSDone, ending != 2);
    }
    // One page over all three endings means that only the rating itself opened the store.
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], MConstants::RATE_US);
    EXPECT_FALSE(Saved()->isRateUSDone) << "the flag waits for the next save";
}

}  // namespace

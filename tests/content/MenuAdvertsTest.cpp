// The advert manager in the game as built: made from its template on the menu's first entry,
// its rewarded videos asked for by the menu's popups and paid by the reward popup, and its
// banner in a level. Headless, so every advert ends at once as the settings say.
#include <gtest/gtest.h>

#include <string>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiNavigator.h"
#include "game/core/ProcessStart.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/services/AdsManager.h"
#include "game/services/FirstNetworkAds.h"
#include "game/services/SocialManager.h"
#include "kits/ads/AdSettings.h"
#include "kits/rooms/RoomService.h"
#include "tests/content/OfflineMatch.h"
#include "tests/content/MenuWorld.h"

using S = SubMenuNames;

namespace {

class MenuAdverts : public content_testing::MenuWorld {
protected:
    MenuAdverts() : MenuWorld(5, "gravelmaw-menu-adverts") {}
    static void Step(int frames = 1) { content_testing::Frames(frames); }
    // The menu scene, with the networks' first adverts loaded.
    MainMenuManager& Enter() {
        engine::SceneManager::LoadScene(content::kMenuSceneName);
        Step(60);
        return *MainMenuManager::Instance;
    }
    static void Press(const char* name) {
        ASSERT_NE(engine::UiNavigator::PressByName(name), nullptr) << name;
        Step(3);
    }
    static bool PopupOpen(MainMenuManager& menu, S popup) {
        return menu.isSubMenuVisible && menu.currentSubMenu == popup;
    }
    static PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }

};

TEST_F(MenuAdverts, TheManagerIsMadeOnceOnTheFirstEntryAndStaysForTheWholeGame) {
    Enter();
    AdsManager* manager = AdsManager::instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->gameObject().GetComponent<FirstNetworkAds>(), nullptr);
    EXPECT_NE(SocialManager::instance.get(), nullptr);
    EXPECT_TRUE(engine::LogSink::Contains("Login Sucess"));
    content_testing::EnterOfflineMatch("StadiumRaceTrack");
    Enter();
    EXPECT_EQ(AdsManager::instance.get(), manager);
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(MenuAdverts, TheFreeGoldVideoPaysFiftyGoldThroughTheRewardPopup) {
    MainMenuManager& menu = Enter();
    const int gold = Record().PlayerGold;
    Press("FreeGoldButton");
    ASSERT_TRUE(PopupOpen(menu, S::FREE_GOLD_POPUP));
    Press("WatchButton");
    ASSERT_TRUE(PopupOpen(menu, S::CONGRATS_POPUP)) << "the video was watched";
    EXPECT_EQ(Record().PlayerGold, gold) << "paid by the popup's button, not before";
    Press("CollectButton");
    EXPECT_EQ(Record().PlayerGold, gold + 50);
    EXPECT_FALSE(menu.isSubMenuVisible);
    EXPECT_EQ(menu.PlayerGoldText->text, std::to_string(gold + 50)) << "the header shows it";
}

// A level unlock video first (as the level ladder asks for one), then the nitro offer's: the
// second pays nitro charges, not another level.
TEST_F(MenuAdverts, AfterALevelUnlockVideoTheNitroOfferPaysNitro) {
    MainMenuManager& menu = Enter();
    AdsManager::isUnLockLevel = true;
    AdsManager::isRevive = false;
    AdsManager::isAddNitros = false;
    AdsManager::instance->ShowRewardedAdd();
    Step(3);
    EXPECT_FALSE(menu.isSubMenuVisible) << "a level unlock opens no reward popup";
    Step(60);  // the next video loads
    const int nitros = Record().NitrosCount, gold = Record().PlayerGold;
    Press("FreeNitroButton");
    Press("WatchButton");
    ASSERT_TRUE(PopupOpen(menu, S::CONGRATS_POPUP));
    Press("CollectButton");
    EXPECT_EQ(Record().NitrosCount, nitros + 4);
    EXPECT_EQ(Record().PlayerGold, gold);
}

TEST_F(MenuAdverts, ASkippedVideoPaysNothingAndNoVideoSaysSo) {
    ads::AdSettings::current().second.skip = true;
    MainMenuManager& menu = Enter();
    const int gold = Record().PlayerGold;
    Press("FreeGoldButton");
    Press("WatchButton");
    EXPECT_FALSE(PopupOpen(menu, S::CONGRATS_POPUP));
    EXPECT_TRUE(engine::LogSink::Contains("Video was skipped."));
    EXPECT_EQ(Record().PlayerGold, gold);

    ads::AdSettings::current().second.fill = false;
    Step(60);  // the placement asks again after the show and finds nothing
    Press("FreeGoldButton");
    Press("WatchButton");
    EXPECT_TRUE(PopupOpen(menu, S::NO_VIDEO_POPUP));
}

TEST_F(MenuAdverts, ALevelShowsTheBannerAndTheMenuTakesItAway) {
    Enter();
    content_testing::EnterOfflineMatch(MConstants::Env_1, MConstants::LEVEL);
    Step(60);
    FirstNetworkAds* wrapper = FirstNetworkAds::instance.get();
    ASSERT_TRUE(wrapper && wrapper->bannerView);
    EXPECT_TRUE(wrapper->bannerView->visible()) << "the level asks for a banner on its first frame";
    Enter();
    EXPECT_FALSE(wrapper->bannerView->visible());
}

}  // namespace

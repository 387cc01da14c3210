// A rewarded video for gold in the window, as a player meets it in the menu: FREE GOLD, WATCH,
// five seconds of video (no reward and no way to close it before they are over), CLOSE, then
// the reward popup's COLLECT pays 50 gold into the save.
#include <cstdlib>
#include <optional>
#include <string>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/ui/InterfaceBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "render/Screenshot.h"
#include "tests/render/MenuWindowFixture.h"

using namespace rendertest;

namespace {

// The advert settings and the provider are shared by the whole process, so this fixture sets them
// up around the menu's own set-up and puts them back afterwards.
class RewardedVideoWindow : public MenuWindowFixture {
protected:
    // The settings come first, so that on-screen adverts are already chosen when the menu fixture
    // starts up.
    void SetUp() override {
        ads::AdSettings::ResetForTests();
        ads::AdSettings::current().onScreen = true;  // as the game's window has it
        MenuWindowFixture::SetUp();
    }
    // The next test in the process must not inherit on-screen adverts or a provider that has
    // already loaded some.
    void TearDown() override {
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
        MenuWindowFixture::TearDown();
    }
    // A click at the middle of a named element of the menu, on the next frame.
    void ClickOn(const std::string& name) { engine::InputScript::Click(engine::InputScript::NextFrame(), RectOf(name).center()); }
    // With no button, or one without a rectangle on screen, no click is queued. The test then
    // fails at the expectation that the click would have met.
    static void ClickOn(const engine::Button* button) {
        auto rect = button ? engine::RectTransform::ScreenRectOf(button->gameObject()) : std::nullopt;
        if (rect) engine::InputScript::Click(engine::InputScript::NextFrame(), rect->center());
    }
    static int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
    // This reads the save file back from disk instead of the controller's memory, so it shows what
    // was really written. A file that can't be read as a record gives -1.
    static int SavedGold() {
        std::string error;
        auto file = SaveFile::Read(PlayerDataController::Instance->savePath());
        auto record = PlayerDataSerializer::Deserialize(file.bytes, error);
        return record ? record->PlayerGold : -1;
    }

};

// The whole visit is driven from the frame callback. Clicks up to the video go by the frame
// number, and everything later is counted from the first frame on which the overlay is seen, so a
// slightly later start moves all the steps along with it.
TEST_F(RewardedVideoWindow, AVideoForGoldPaysFiftyGoldAfterItsFiveSeconds) {
    const int start = Gold();
    struct Seen {
        // The starting values are the ones that fail: closable too early, not closable at the end,
        // gold of -1. A step that is never reached therefore can't pass unnoticed.
        long long videoFrom = -1;
        bool closableBeforeTheEnd = true, closableAtTheEnd = false;
        int goldDuringVideo = -1, goldBeforeCollect = -1;
        std::string shownReward;
        bool rewardPopupOpen = false;
    } seen;
    // Ten seconds is the upper limit. The callback normally quits well before it, 345 frames after
    // the video appears.
    render::WindowOptions o = Options(600);
    o.afterFrame = [&](long long frame) {
        ads::AdOverlay* video = ads::AdOverlay::current();
        if (frame == 40) ClickOn("FreeGoldButton");  // the networks' first adverts have loaded by now
        if (frame == 50) ClickOn("WatchButton");
        if (seen.videoFrom < 0 && video) seen.videoFrom = frame;
        if (seen.videoFrom < 0) return;
        const long long t = frame - seen.videoFrom;  // 60 frames a second
        // Frame 290 is 4.83 seconds into the video, just short of the five, and frame 310 below is
        // 5.17 seconds, just past them.
        if (t == 290 && video) {
            seen.closableBeforeTheEnd = video->closeButton->IsOperable();
            seen.goldDuringVideo = Gold();
        }
        if (t == 310 && video) {
            seen.closableAtTheEnd = video->closeButton->IsOperable();
            if (std::getenv("GM_KEEP_SHOTS")) {
                Picture p = Grab();
                render::Screenshot::WritePng("rewarded-video-end.png", p.width, p.height, p.rgb);
            }
            ClickOn(video->closeButton.get());
        }
        // Twenty frames after the click on CLOSE the popup should be up with its amount, while the
        // gold is still unchanged, since COLLECT is what pays. If the amount isn't found, the text
        // stays empty and differs from "50".
        if (t == 330) {
            seen.rewardPopupOpen = menu->isSubMenuVisible && menu->currentSubMenu == SubMenuNames::CONGRATS_POPUP;
            engine::GameObject* amount = content::ui::InterfaceBuilder::FindNear(menu->gameObject(), "RewardAmount");
            if (amount) seen.shownReward = amount->GetComponent<engine::Text>()->text;
            seen.goldBeforeCollect = Gold();
            if (std::getenv("GM_KEEP_SHOTS")) {
                Picture p = Grab();
                render::Screenshot::WritePng("rewarded-video-popup.png", p.width, p.height, p.rgb);
            }
            ClickOn("CollectButton");
        }
        // The click on COLLECT is taken on a later frame, so fifteen more are run before leaving.
        if (t == 345) engine::Application::Quit();
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    ASSERT_GE(seen.videoFrom, 0) << "no video came up";
    EXPECT_FALSE(seen.closableBeforeTheEnd);
    EXPECT_EQ(seen.goldDuringVideo, start);
    EXPECT_TRUE(seen.closableAtTheEnd);
    EXPECT_TRUE(seen.rewardPopupOpen);
    EXPECT_EQ(seen.shownReward, "50");
    EXPECT_EQ(seen.goldBeforeCollect, start);
    // The payment is checked in three places: the player's data in memory, the save on disk and
    // the label in the menu.
    EXPECT_EQ(Gold(), start + 50);
    EXPECT_EQ(SavedGold(), start + 50);
    EXPECT_EQ(menu->PlayerGoldText->text, std::to_string(start + 50));
}

}  // namespace

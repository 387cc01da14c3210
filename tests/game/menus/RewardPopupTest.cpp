// The reward popup after a rewarded video, and the back key while an advert covers the menu.
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Time.h"
#include "game/menus/CongratsPopup.h"
#include "game/services/AdsManager.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "kits/ads/HouseAds.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace {

using engine::GameObject;

// The popup object is already hidden when the component is added, so its amount and pictures can
// be filled in before the first showing.
class RewardPopupTest : public menu_test::MenuTest {
protected:
    RewardPopupTest() {
        menu = CreateMenu();
        GameObject* popup = menu->subMenusList[static_cast<size_t>(SubMenuNames::CONGRATS_POPUP)].get();
        reward = popup->AddComponent<CongratsPopup>();
        reward->requiredCoins = engine::Ref<engine::Text>(Create("Amount", &popup->transform())->AddComponent<engine::Text>());
        // The order is fixed: sprites[0] is the gold picture and sprites[1] the nitro one, as the
        // payment test reads them.
        for (const char* picture : {"GoldPicture", "NitroPicture"}) reward->sprites.emplace_back(Create(picture, &popup->transform()));
        Step();
    }
    // The advert settings and provider are shared by the process, so what a test changes there has
    // to be undone for the next one.
    ~RewardPopupTest() override {
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
    }

    MainMenuManager* menu = nullptr;
    CongratsPopup* reward = nullptr;
};

// The purpose the last requester left in the advert manager's flag decides the picture, the
// amount shown and what is paid.
TEST_F(RewardPopupTest, AGoldVideoPaysFiftyGoldAndANitroVideoFourChargesAsShown) {
    struct Case {
        bool nitro;
        const char* shown;
        int gold, nitros;
    };
    for (const Case& c : {Case{false, "50", 50, 0}, Case{true, "4", 0, 4}}) {
        // Read afresh each round, because earlier payments stay in the record: the nitro round
        // starts from 2050 gold and ends with 3 + 4 = 7 charges.
        const int gold = Record().PlayerGold, nitros = Record().NitrosCount;
        // Set before the popup opens, since the picture and the amount are chosen on opening.
        AdsManager::isAddNitros = c.nitro;
        menu->showSubMenu(SubMenuNames::CONGRATS_POPUP);
        EXPECT_EQ(reward->requiredCoins->text, c.shown);
        EXPECT_EQ(reward->sprites[0]->activeSelf(), !c.nitro) << "the gold picture";
        EXPECT_EQ(reward->sprites[1]->activeSelf(), c.nitro) << "the nitro picture";
        reward->giveReward();
        EXPECT_EQ(Record().PlayerGold, gold + c.gold);
        EXPECT_EQ(Record().NitrosCount, nitros + c.nitros);
        std::optional<PlayerDataSerializeable> saved = Saved();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->PlayerGold, gold + c.gold) << "saved at once";
        EXPECT_EQ(saved->NitrosCount, nitros + c.nitros);
        menu->CloseSubMenu();
    }
    // Ten below the limit, so paying 50 would overshoot a 32-bit balance by 40. The sum has to
    // stop at the maximum instead of wrapping to a negative one.
    Record().PlayerGold = std::numeric_limits<std::int32_t>::max() - 10;
    // The last round left the nitro purpose set, which would pay charges instead of gold.
    AdsManager::isAddNitros = false;
    reward->giveReward();
    EXPECT_EQ(Record().PlayerGold, std::numeric_limits<std::int32_t>::max()) << "a huge balance tops out";
}

TEST_F(RewardPopupTest, TheBackKeyGoesToTheAdvertCoveringTheMenuNotToThePopupBeneath) {
    ads::AdSettings::current().onScreen = true;
    menu->showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
    ads::Presentation interstitial;
    interstitial.ad = &ads::HouseAds::Next();
    ASSERT_TRUE(ads::AdProvider::Present(interstitial));
    // Three presses follow in turn: the first is swallowed by the fresh advert, the second closes
    // the advert and the third reaches the popup.
    PressBack();
    EXPECT_NE(ads::AdOverlay::current(), nullptr) << "not closable in its first two seconds";
    EXPECT_TRUE(menu->isSubMenuVisible);
    StepRealSeconds(2);
    PressBack();
    EXPECT_EQ(ads::AdOverlay::current(), nullptr) << "now back closes the advert";
    EXPECT_TRUE(menu->isSubMenuVisible) << "and only the advert";
    PressBack();
    EXPECT_FALSE(menu->isSubMenuVisible);
}

}  // namespace

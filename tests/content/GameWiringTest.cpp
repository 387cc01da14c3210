// What the content connects between the game's folders.
#include <gtest/gtest.h>

#include "content/GameWiring.h"
#include "game/core/ProcessStart.h"
#include "game/menus/MainMenuManager.h"
#include "game/race/RaceHooks.h"
#include "game/results/ResultsServices.h"

namespace {

// Raises the game's hooks after content::WireGameHooks has connected them, checks that the main
// menu's matching flag turns true, then restores the process and checks that the rank-up hook is
// empty.
TEST(GameWiring, EveryRankUpAndTheGarageRequestReachTheMainMenusFlags) {
    ProcessStart::Restore();
    content::WireGameHooks();
    struct Case {
        const char* from;
        void (*raise)();
        // A reference, so the check reads the flag after the raise and not a copy from before it.
        const bool& flag;
    } cases[] = {
        {"the time trial's rank-up", [] { RaceHooks::RankUp(); }, MainMenuManager::isRankUp},
        {"a results screen's rank-up", [] { ResultsServices::RankUp(); }, MainMenuManager::isRankUp},
        {"the results' way to the garage", [] { ResultsServices::GoToGarage(); }, MainMenuManager::isGoToGrage},
    };
    for (const Case& c : cases) {
        // Two cases share isRankUp: without this reset the second would pass on the first one's
        // result.
        MainMenuManager::isRankUp = MainMenuManager::isGoToGrage = false;
        c.raise();
        EXPECT_TRUE(c.flag) << c.from;
    }
    EXPECT_FALSE(RaceHooks::RewardedAdReady()) << "no advert manager in this scene: no rewarded video";
    ProcessStart::Restore();
    EXPECT_FALSE(ResultsServices::setRankUp) << "a process put back to its start has nothing connected";
    content::WireGameHooks();
}

}  // namespace

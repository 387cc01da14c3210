// What the content connects between the game's folders.
#include <gtest/gtest.h>

#include "content/GameWiring.h"
#include "game/core/ProcessStart.h"
#include "game/race/RaceHooks.h"
#include "game/results/ResultsServices.h"

namespace {

TEST(GameWiring, EveryRankUpReachesTheMainMenusOneConnection) {
    ProcessStart::Restore();
    content::WireGameHooks();
    int rankUps = 0;
    ResultsServices::setRankUp = [&] { ++rankUps; };  // where the main menu's flag is connected
    RaceHooks::RankUp();                             // the time trial's rank-up
    ResultsServices::RankUp();                       // the results screens'
    EXPECT_EQ(rankUps, 2);
    EXPECT_FALSE(RaceHooks::RewardedAdReady()) << "no advert manager: no rewarded video";
    ProcessStart::Restore();
    EXPECT_FALSE(ResultsServices::setRankUp) << "a process put back to its start has nothing connected";
    content::WireGameHooks();
}

}  // namespace

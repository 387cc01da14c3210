// A player's game killed in the middle of an online race: the others race on to the results.
#include "tests/app/gravelmaw/OnlineFixture.h"

namespace {

using namespace online;

TEST(OnlineKilled, APlayerKilledMidRaceLeavesTheOthersToFinish) {
    fs::path dir = TestDir("killed");
    ShortTrackDir(dir);
    Server server(dir);
    std::vector<std::string> names = {"K1", "K2", "K3"};
    auto players = StartRoom(dir, "multiplayer-race", names, server.address());
    // once the race is on, the third player's process dies without a word
    ASSERT_TRUE(players[2]->WaitFor(" pos ", std::chrono::seconds(60))) << players[2]->Output();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    players[2]->Kill(SIGKILL);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(players[static_cast<size_t>(i)]->Wait(std::chrono::seconds(90)), 0) << players[static_cast<size_t>(i)]->Output();
        EXPECT_FALSE(ResultRows(*players[static_cast<size_t>(i)]).empty()) << players[static_cast<size_t>(i)]->Output();
    }
    // the server noticed the leave of the killed player (its actor number depends on the joining order)
    std::regex leave("\"K3\" \\(#[0-9]+\\) left");
    auto until = Clock::now() + std::chrono::seconds(15);
    while (!std::regex_search(server.process().Output(), leave) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(std::regex_search(server.process().Output(), leave)) << server.process().Output();
    server.process().Kill(SIGTERM);
    fs::remove_all(dir);
}

}  // namespace

// What a player sees when the room server is not there, and what the others see when a player
// or the server goes away mid-match.
#include "tests/app/gravelmaw/OnlineFixture.h"

namespace {

using namespace online;

TEST(OnlineFailures, NoServerTellsThePlayerAfterTenSecondsAndExitsWithThree) {
    fs::path dir = TestDir("noserver");
    const std::string address = "127.0.0.1:" + std::to_string(FreeUdpPort());  // nobody listens
    auto start = Clock::now();
    auto player = StartPlayer(dir, "multiplayer-race", "Lonely", address, 1);
    EXPECT_EQ(player->Wait(std::chrono::seconds(40)), 3) << player->Output();
    double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(waited, 10.0);
    EXPECT_TRUE(player->Printed("cannot reach the room server at " + address)) << player->Output();
    EXPECT_FALSE(player->Printed("match:")) << player->Output();
    fs::remove_all(dir);
}

TEST(OnlineFailures, APlayerKilledMidRaceLeavesTheOthersToFinish) {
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
    ASSERT_TRUE(server.process().WaitFor("\"K3\" (#3) left", std::chrono::seconds(15))) << server.process().Output();
    server.process().Kill(SIGTERM);
    fs::remove_all(dir);
}

TEST(OnlineFailures, TheServerGoingAwayEndsTheMatchWithAMessageAndKeepsTheSave) {
    fs::path dir = TestDir("serverdown");
    ShortTrackDir(dir);
    Server server(dir);
    std::vector<std::string> names = {"S1", "S2"};
    auto players = StartRoom(dir, "multiplayer-race", names, server.address());
    ASSERT_TRUE(players[1]->WaitFor(" pos ", std::chrono::seconds(60))) << players[1]->Output();
    server.process().Kill(SIGKILL);
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(players[i]->Wait(std::chrono::seconds(60)), 4) << players[i]->Output();
        EXPECT_TRUE(players[i]->Printed("The connection to the room server was lost.")) << players[i]->Output();
        EXPECT_EQ(SavedGold(dir, names[i]), 2000) << "the save is whole and unchanged";
    }
    fs::remove_all(dir);
}

}  // namespace

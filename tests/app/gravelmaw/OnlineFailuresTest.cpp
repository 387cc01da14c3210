// What a player sees when the room server is not there, and what the others see when a player
// or the server goes away mid-match.
#include "tests/app/gravelmaw/OnlineFixture.h"

namespace {

using namespace online;

TEST(OnlineFailures, NoServerTellsThePlayerAfterTenSecondsAndExitsWithThree) {
    fs::path dir = TestDir("noserver");
    // FreeUdpPort() closes its socket again before it returns, so the port is known but unused.
    const std::string address = "127.0.0.1:" + std::to_string(FreeUdpPort());  // nobody listens
    auto start = Clock::now();
    auto player = StartPlayer(dir, "multiplayer-race", "Lonely", address, 1);
    // Wait() gives -1 if it has to kill the process after 40 seconds, so a 3 can only be the
    // game's own exit code.
    EXPECT_EQ(player->Wait(std::chrono::seconds(40)), 3) << player->Output();
    double waited = std::chrono::duration<double>(Clock::now() - start).count();
    // The clock started before the process did, so start-up time counts too.
    EXPECT_GE(waited, 10.0);
    EXPECT_TRUE(player->Printed("cannot reach the room server at " + address)) << player->Output();
    EXPECT_FALSE(player->Printed("match:")) << player->Output();
    fs::remove_all(dir);
}

TEST(OnlineFailures, TheServerGoingAwayEndsTheMatchWithAMessageAndKeepsTheSave) {
    fs::path dir = TestDir("serverdown");
    // Has to come before StartRoom(), because each game is pointed at this content directory when
    // it starts.
    ShortTrackDir(dir);
    Server server(dir);
    std::vector<std::string> names = {"S1", "S2"};
    auto players = StartRoom(dir, "multiplayer-race", names, server.address());
    // A position line from the second player shows that the race is running before the server is
    // killed.
    ASSERT_TRUE(players[1]->WaitFor(" pos ", std::chrono::seconds(60))) << players[1]->Output();
    // SIGKILL cannot be caught, so the server has no chance to say goodbye and the players must
    // notice the loss themselves.
    server.process().Kill(SIGKILL);
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(players[i]->Wait(std::chrono::seconds(60)), 4) << players[i]->Output();
        EXPECT_TRUE(players[i]->Printed("The connection to the room server was lost.")) << players[i]->Output();
        // SavedGold() gives -1 for a save that cannot be read, so a damaged file fails here as
        // well.
        EXPECT_EQ(SavedGold(dir, names[i]), 2000) << "the save is whole and unchanged";
    }
    fs::remove_all(dir);
}

}  // namespace

// Multiplayer races between real game processes on a room server of their own.
#include "tests/app/gravelmaw/OnlineFixture.h"

namespace {

using namespace online;

struct RoomRun {
    fs::path dir;
    std::unique_ptr<Server> server;
    std::vector<std::string> names;
    std::vector<std::unique_ptr<Process>> players;
};

RoomRun StartRace(const std::string& label, std::vector<std::string> names) {
    RoomRun run;
    run.dir = TestDir(label);
    ShortTrackDir(run.dir);
    run.server = std::make_unique<Server>(run.dir);
    run.names = std::move(names);
    run.players = StartRoom(run.dir, "multiplayer-race", run.names, run.server->address());
    return run;
}

void ExpectOneRaceForAll(RoomRun& run) {
    std::string room;
    for (size_t i = 0; i < run.players.size(); ++i) {
        Process& p = *run.players[i];
        const std::string& me = run.names[i];
        ASSERT_EQ(p.Wait(std::chrono::seconds(90)), 0) << me << ":\n" << p.Output();
        // everybody met in the first player's room and raced there, against no bots
        std::smatch m;
        std::string out = p.Output();
        ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(lobby: joined (Room [0-9]+))"))) << out;
        if (room.empty()) room = m[1];
        EXPECT_EQ(m[1], room) << me;
        // the first online race after start-up plays entry 3 of the lobby's arena list
        EXPECT_TRUE(p.Printed("match: Race_Track_02-2")) << out;
        // the results list every player by name, the local one as "You [name]"
        std::vector<std::string> rows = ResultRows(p);
        EXPECT_EQ(rows.size(), run.names.size()) << out;
        std::string table = Joined(rows);
        for (const auto& other : run.names) {
            std::string shown = other == me ? "You [" + me + "]" : ". " + other + " (";
            EXPECT_NE(table.find(shown), std::string::npos) << me << " misses " << other << ":\n" << table;
        }
        // the save gained the place's reward
        EXPECT_GT(SavedGold(run.dir, me), 2000) << me;
    }
    run.server->process().Kill(SIGTERM);
    EXPECT_TRUE(run.server->process().Printed("\"" + room + "\" created")) << run.server->process().Output();
    fs::remove_all(run.dir);
}

TEST(OnlineRace, TwoAndFourPlayersMeetReadyUpRaceAndAreRewarded) {
    // two rooms at once, each on a server of its own
    RoomRun pair = StartRace("pair", {"P1", "P2"});
    RoomRun four = StartRace("four", {"Q1", "Q2", "Q3", "Q4"});
    ExpectOneRaceForAll(pair);
    ExpectOneRaceForAll(four);
}

}  // namespace

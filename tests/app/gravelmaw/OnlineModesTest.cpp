// Last man standing and demolition online, the bots' takeover of an empty room, and rooms of
// one mode never mixed with another's.
#include "tests/app/gravelmaw/OnlineFixture.h"

namespace {

using namespace online;

double GameSeconds(const Process& p) {
    std::smatch m;
    std::string out = p.Output();
    if (!std::regex_search(out, m, std::regex(R"(match over: game time ([0-9.]+) s)"))) return -1;
    return std::stod(m[1]);
}

// "lobby: bot row NAME Ready! at T s": the times the bot rows appeared.
std::vector<double> BotRowTimes(const Process& p) {
    std::vector<double> times;
    std::regex row(R"(^lobby: bot row .+ Ready! at ([0-9.]+) s$)");
    for (const auto& l : p.Lines()) {
        std::smatch m;
        if (std::regex_match(l, m, row)) times.push_back(std::stod(m[1]));
    }
    return times;
}

TEST(OnlineModes, LastManDemolitionAndBotsEachInTheirOwnRooms) {
    fs::path dir = TestDir("modes");
    ShortTrackDir(dir);
    Server lastManServer(dir, "last-man"), demolitionServer(dir, "demolition"), sharedServer(dir, "shared");
    // a race client and a demolition client on one server: they never share a room
    auto racer = StartPlayer(dir, "multiplayer-race", "Solo", sharedServer.address(), 7);
    auto fighter = StartPlayer(dir, "demolition", "Brawler", sharedServer.address(), 8);
    std::vector<std::string> lastMen = {"L1", "L2", "L3"}, demolishers = {"D1", "D2"};
    auto lastMan = StartRoom(dir, "last-man", lastMen, lastManServer.address());
    auto demolition = StartRoom(dir, "demolition", demolishers, demolitionServer.address());

    // last man standing: every client sees eliminations, and exactly one truck is left
    int winners = 0;
    for (size_t i = 0; i < lastMan.size(); ++i) {
        Process& p = *lastMan[i];
        ASSERT_EQ(p.Wait(std::chrono::seconds(120)), 0) << p.Output();
        EXPECT_TRUE(p.Printed("HAS BEEN ELIMINATED.") || p.Printed("YOU HAVE BEEN ELIMINATED.")) << p.Output();
        if (p.Printed("results: last man standing, you won")) ++winners;
        else EXPECT_TRUE(p.Printed("results: last man standing, you were eliminated")) << p.Output();
    }
    EXPECT_EQ(winners, 1);

    // demolition: the clock runs out and ends the match for both with ranked results
    for (size_t i = 0; i < demolition.size(); ++i) {
        Process& p = *demolition[i];
        ASSERT_EQ(p.Wait(std::chrono::seconds(120)), 0) << p.Output();
        EXPECT_EQ(ResultRows(p).size(), 2u) << p.Output();
        EXPECT_GE(GameSeconds(p), 15.0) << p.Output();
        EXPECT_GT(SavedGold(dir, demolishers[i]), 2000);
    }

    // alone for 15 s: two bot rows a quarter second apart, then an offline match against them
    for (Process* p : {racer.get(), fighter.get()}) {
        ASSERT_EQ(p->Wait(std::chrono::seconds(120)), 0) << p->Output();
        std::vector<double> times = BotRowTimes(*p);
        ASSERT_EQ(times.size(), 2u) << p->Output();
        EXPECT_GE(times[0], 15.0);
        EXPECT_NEAR(times[1] - times[0], 0.25, 0.06);
        EXPECT_EQ(ResultRows(*p).size(), 3u) << p->Output();
    }
    sharedServer.process().Kill(SIGTERM);
    std::string log = sharedServer.process().Output();
    EXPECT_NE(log.find("created by \"Solo\" {gameType=1}"), std::string::npos) << log;
    EXPECT_NE(log.find("created by \"Brawler\" {gameType=3}"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"Brawler\" (#2)"), std::string::npos) << "a demolition player joined the race room:\n" << log;
    fs::remove_all(dir);
}

}  // namespace

// Two game clients against a real room server on loopback: this process hosts the room (the
// master client), a second game process joins it. Once the crate is live on both, the other
// client's truck drives into it, and on the master ours follows as soon as the other truck's
// copy arrives there: both clients see a truck take the crate before either hears of the
// other's contact, the master maybe two in one step. Only the master credits it, once; it
// disappears on both.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/pickups/PickupFixture.h"

#include "kits/rooms/RoomServerThread.h"

extern char** environ;

namespace {

using engine::GameObject;
using engine::Vector3;
using pickups_testing::PickupTest;

// The other game client: a child process whose output lines are read as they come. It is
// stopped (by its own process id) if it is still running when the test ends.
class PeerProcess {
public:
    bool Start(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        std::vector<std::string> all{PICKUP_PEER_EXE};
        all.insert(all.end(), args.begin(), args.end());
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, PICKUP_PEER_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        return rc == 0;
    }
    ~PeerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // Reads what has arrived; true once a line starting with `prefix` came.
    bool Said(const std::string& prefix) {
        Drain();
        for (const std::string& l : lines_)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::string Line(const std::string& prefix) {
        Drain();
        for (const std::string& l : lines_)
            if (l.rfind(prefix, 0) == 0) return l;
        return {};
    }
    int Wait() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    void Drain() {
        char buf[512];
        ssize_t n;
        while ((n = read(fd_, buf, sizeof buf)) > 0) pending_.append(buf, static_cast<size_t>(n));
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            lines_.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string pending_;
    std::vector<std::string> lines_;
};

class PickupOnlineTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        rooms::RoomServerConfig config;
        config.port = 0;
        server = std::make_unique<rooms::RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
        auto& room = rooms::RoomService::Instance();
        room.SetServer(rooms::Endpoint{"127.0.0.1", server->port()});
        room.SetNickName("Host");
        ASSERT_TRUE(room.ConnectUsingSettings());
        ASSERT_TRUE(Run([&] { return room.IsConnectedAndReady(); }));
        rooms::RoomOptions options;
        options.maxPlayers = 4;
        room.CreateRoom("Room 3141", options);
        ASSERT_TRUE(Run([&] { return room.InRoom() && room.IsMasterClient(); }));
    }
    void TearDown() override {
        peer.reset();
        rooms::RoomService::Instance().Disconnect();
        Step(2);
        server.reset();
        PickupTest::TearDown();
    }
    // Frames, with the network given a moment between them.
    bool Run(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The other client's truck as this client sees it.
    PlayerManager* TheirTruck() {
        for (PlayerManager* p : scene().FindObjectsOfType<PlayerManager>())
            if (p->networkView && !p->networkView->IsMine()) return p;
        return nullptr;
    }
    // "key=value" numbers of the peer's result line.
    static std::map<std::string, int> Numbers(const std::string& line) {
        std::map<std::string, int> out;
        std::regex pair(R"((\w+)=(-?\d+))");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
            out[(*it)[1]] = std::stoi((*it)[2]);
        return out;
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(PickupOnlineTest, OnlyTheMasterCreditsAPickupOnceEvenWhenBothClientsSeeItTakenAndItGoesOnBoth) {
    const Vector3 spot{0, 0, 0};
    peer = std::make_unique<PeerProcess>();
    ASSERT_TRUE(peer->Start({std::to_string(server->port()), "Room 3141", "1.4"}));
    ASSERT_TRUE(Run([&] { return peer->Said("truck") && TheirTruck() != nullptr; }, 20)) << "the other client's truck";
    PlayerManager* theirs = TheirTruck();
    PlayerManager* mine = NetworkedTruck({-1.4f, 0.3f, 10});
    ASSERT_NE(mine, nullptr);
    int names = 0;
    for (PlayerManager* p : {mine, theirs}) p->onPickupCollected.Subscribe([&](const std::string&) { ++names; }, this);
    ASSERT_TRUE(Run([&] { return mine->missileCollected() == 2 && theirs->missileCollected() == 2; }))
        << "both trucks' starting missiles";

    engine::Ref<ProjectilePickup> crate(Networked("Crate", spot)->GetComponent<ProjectilePickup>());
    ASSERT_TRUE(Run([&] { return peer->Said("live") && crate->gameObject().GetComponent<engine::Collider>()->enabled(); }))
        << "the crate live on both clients";
    // Their truck goes in first, on their client; the moment its copy arrives in the crate
    // here, ours goes in as well.
    auto& room = rooms::RoomService::Instance();
    room.SetRoomProperties({{"GoAt", rooms::Value(static_cast<float>(room.Time()))}});
    ASSERT_TRUE(Run([&] { return theirs->transform().position().z < 1.5f || !crate; }));
    Teleport(mine, {-1.4f, 0.3f, 0});
    ASSERT_TRUE(Run([&] { return !crate; }, 5)) << "taken here, the master";
    ASSERT_TRUE(Run([&] { return peer->Said("result"); }, 20));
    EXPECT_EQ(peer->Wait(), 0);

    // Here: one announcement, three missiles in all, the effect once.
    EXPECT_EQ(names, 1);
    EXPECT_EQ(mine->missileCollected() + theirs->missileCollected(), 2 + 2 + 3);
    EXPECT_EQ(Named("Sparkle"), 1);
    // There: the effect too, but no credit of its own; the master's announcement and the
    // crate's end reached it, and its stock agrees with ours.
    const auto there = Numbers(peer->Line("result"));
    EXPECT_EQ(there.at("effects"), 1);
    EXPECT_EQ(there.at("collectedHere"), 0);
    EXPECT_EQ(there.at("names"), 1);
    EXPECT_EQ(there.at("gone"), 1);
    EXPECT_EQ(there.at("missiles"), theirs->missileCollected());
}

}  // namespace

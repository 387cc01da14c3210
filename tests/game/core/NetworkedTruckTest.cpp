// A remote truck's states through a real room server whose clock has run for weeks: each
// state keeps its own time, so the copy's buffer never takes two of them for one.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Prefabs.h"
#include "engine/testing/EngineFixture.h"
#include "game/core/NetworkedTruck.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomServerThread.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/NetworkSync.h"
#include "tests/kits/rooms/RoomTestSupport.h"
#include "tests/kits/rooms/ServiceRoomSupport.h"

namespace {

using rooms::RoomService;

class NetworkedTruckOnline : public ::testing::Test, public engine::EngineFixture {
protected:
    void SetUp() override {
        engine::Prefabs::Register("NetTruck", [](engine::GameObject& root) {
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<vehicle::NetworkSync>();
            root.AddComponent<NetworkedTruck>();
        });
        rooms::RoomServerConfig config;
        config.port = 0;
        config.clockStartSeconds = 25 * 24 * 3600.0;  // up for 25 days
        server = std::make_unique<rooms::RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
        ASSERT_TRUE(rooms::testing::ServiceHostsRoomWithRemote(remote, server->port(), "Room 3131", {},
                                                               [this](const auto& done) { return Run(done); }));
    }
    void TearDown() override {
        remote.client.Disconnect();
        RoomService::Instance().Disconnect();
        Step(2);
    }
    bool Run(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            remote.client.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    rooms::testing::TestClient remote{"Remote"};
};

TEST_F(NetworkedTruckOnline, StatesFiftyMillisecondsApartKeepTheirOwnTimes) {
    auto info = remote.client.Instantiate("NetTruck", {}, {});
    ASSERT_TRUE(info);
    ASSERT_TRUE(Run([&] { return RoomService::Instance().FindView(info->viewId) != nullptr; }));
    Step(2);  // the copy starts and learns it is not the owner
    auto* copy = RoomService::Instance().FindView(info->viewId)->gameObject().GetComponent<vehicle::NetworkSync>();
    ASSERT_FALSE(copy->isMine());

    // The remote client sends what its own truck would, as the game's writer does.
    std::vector<double> sent;
    for (int i = 0; i < 6; ++i) {
        vehicle::SyncedState state;
        state.position = {static_cast<float>(i), 0, 0};
        state.serverTime = remote.client.ServerTime();
        ASSERT_TRUE(remote.client.SendViewState(info->viewId, NetworkedTruck::EncodeState(state, state.serverTime)));
        sent.push_back(state.serverTime);
        Run([] { return false; }, 0.05);
    }
    ASSERT_TRUE(Run([&] { return copy->buffer().size() == sent.size(); }, 2));
    EXPECT_NEAR(copy->buffer().newest().serverTime, sent.back(), 0.001);
    EXPECT_FLOAT_EQ(copy->buffer().newest().position.x, 5.0f);
}

}  // namespace

// The room clock when the server has been up for weeks: the game keeps "StartTime" and
// "EliminationCountDownTimer" as floats of it, which must still hold milliseconds.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using namespace rooms::testing;

namespace {

constexpr double kFourWeeks = 28 * 24 * 3600.0;

TEST(RoomClock, FloatTimesInARoomStayPreciseWithTheServerClockWeeksAhead) {
    RoomServerConfig config;
    config.port = 0;
    config.clockStartSeconds = kFourWeeks + 0.1;
    RoomServerThread server(config);
    ASSERT_TRUE(server.Start());
    TestClient ann("Ann"), bo("Bo");
    for (TestClient* c : {&ann, &bo}) {
        ASSERT_TRUE(c->client.Connect(Endpoint{"127.0.0.1", server.port()}));
        ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return c->client.IsConnectedAndReady(); }));
    }
    ASSERT_TRUE(ann.client.CreateRoom("Room 4242", {}));
    ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return ann.client.InRoom(); }));
    ASSERT_TRUE(bo.client.JoinRoom("Room 4242"));
    ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return bo.client.InRoom(); }));
    PumpFor({&ann, &bo}, 0.6);  // the first clock pings

    // As the match manager writes it: a float of the shared clock, a few times 30 ms apart.
    for (int k = 0; k < 5; ++k) {
        const double now = ann.client.ServerTime();
        ASSERT_TRUE(ann.client.SetRoomProperties({{"StartTime", Value(static_cast<float>(now))}}));
        ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return bo.seen.roomChanges.size() == static_cast<std::size_t>(k + 1); }));
        const float stored = *bo.client.CurrentRoom()->customProperties.at("StartTime").get<float>();
        EXPECT_NEAR(stored, now, 0.001) << "float of the room clock";
        EXPECT_NEAR(bo.client.ServerTime(), ann.client.ServerTime(), 0.010);
        PumpFor({&ann, &bo}, 0.03);
    }

    // Timestamps of calls are the room's too, and pass the server unchanged.
    auto truck = ann.client.Instantiate("Truck_1", {}, {});
    ASSERT_TRUE(truck);
    ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return bo.client.Object(truck->viewId) != nullptr; }));
    ASSERT_TRUE(ann.client.Rpc(truck->viewId, "TakeDamage", RpcTarget::All, {Value(10.0f)}));
    ASSERT_TRUE(PumpUntil({&ann, &bo}, [&] { return bo.seen.calls.size() == 1; }));
    EXPECT_DOUBLE_EQ(bo.seen.calls[0].timestamp, ann.seen.calls[0].timestamp);
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "VehicleFixture.h"
#include "engine/core/Time.h"
#include "kits/vehicle/NetworkSync.h"

using engine::Vector3;
using namespace vehicle;
using vehicle::testing::MakeStadium;
using vehicle::testing::MakeTruck;
using vehicle::testing::VehicleTest;

namespace {
NetworkSync* Synced(CarController* car) { return car->gameObject().AddComponent<NetworkSync>(); }

// Distance from a point to a recorded path (a polyline).
float DistanceToPath(const Vector3& p, const std::vector<Vector3>& path) {
    float best = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) {
        Vector3 a = path[i - 1], ab = path[i] - a;
        float t = ab.sqrMagnitude() > 0 ? std::clamp(Vector3::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vector3::Distance(p, a + ab * t));
    }
    return best;
}
}  // namespace

TEST_F(VehicleTest, ARemoteCopyFollowsTheOwnersPathAt20HzWith100msJitter) {
    WaypointsContainer* track = MakeStadium(scene());
    // The owner's truck laps under an AI driver; its copy on "another client" lives 300 m to the
    // side so the two never touch, and receives every state shifted by that much.
    CarController* owner = MakeTruck(scene(), "Owner", {0, 0.3f, 0}, 0, 90, true);
    owner->gameObject().GetComponent<AIController>()->waypointsContainer = track;
    const Vector3 away{300, 0, 0};
    CarController* copy = MakeTruck(scene(), "Copy", Vector3{0, 0.3f, 0} + away, 0, 90);
    NetworkSync* sending = Synced(owner);
    NetworkSync* receiving = Synced(copy);
    receiving->SetOwner(false);

    struct InFlight {
        double arrival;
        SyncedState state;
    };
    std::vector<InFlight> inFlight;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> jitter(0.0, 0.1);
    sending->stateReady.Subscribe([&](const SyncedState& s) {
        SyncedState shifted = s;
        shifted.position += away;
        inFlight.push_back({s.serverTime + 0.03 + jitter(rng), shifted});
    });

    std::vector<Vector3> ownerPath;
    float worst = 0, meanSum = 0;
    int samples = 0;
    for (int i = 0; i < 50 * 12; ++i) {
        double now = engine::Time::timeAsDouble();
        std::sort(inFlight.begin(), inFlight.end(), [](auto& a, auto& b) { return a.arrival < b.arrival; });
        while (!inFlight.empty() && inFlight.front().arrival <= now) {
            receiving->ReceiveState(inFlight.front().state, inFlight.front().arrival);
            inFlight.erase(inFlight.begin());
        }
        Step();
        ownerPath.push_back(owner->transform().position());
        if (i > 100) {  // after the first two seconds
            float off = DistanceToPath(copy->transform().position() - away, ownerPath);
            worst = std::max(worst, off);
            meanSum += off;
            ++samples;
        }
    }
    EXPECT_LT(worst, 0.6f);
    EXPECT_LT(meanSum / samples, 0.2f);
    // And it is not far behind: at most the buffer's delay of travel.
    float lag = Vector3::Distance(copy->transform().position() - away, owner->transform().position());
    EXPECT_LT(lag, 90 / 3.6f * 0.35f + 3);
    EXPECT_LT(receiving->buffer().delay(), 0.3);
    EXPECT_EQ(copy->throttleInput(), 0);  // nothing drives the copy itself
}

TEST_F(VehicleTest, OnlyTheOwnerDrivesAndNobodyWhileDead) {
    CarController* car = PlayerTruck();
    NetworkSync* sync = Synced(car);
    engine::Input::SetAxisOverride("Vertical", 1);
    Seconds(1);
    EXPECT_GT(car->speed(), 5);

    sync->isDead = true;
    Step();
    EXPECT_FALSE(car->canControl);
    float rolling = car->speed();
    Seconds(1);
    EXPECT_EQ(car->throttleInput(), 0);  // the keyboard still says full throttle
    EXPECT_LT(car->speed(), rolling);

    sync->isDead = false;
    Step();
    EXPECT_TRUE(car->canControl);  // back after the respawn
    Seconds(1);
    EXPECT_GT(car->speed(), 5);

    // Another client's copy ignores the local keyboard even when registered as the player's.
    sync->SetOwner(false);
    Seconds(4);
    EXPECT_EQ(car->throttleInput(), 0);
    EXPECT_TRUE(car->isRemote());
}

TEST_F(VehicleTest, ACopyFarFromItsStateJumpsThere) {
    CarController* copy = MakeTruck(scene(), "Copy", {0, 0.3f, 0});
    NetworkSync* sync = Synced(copy);
    sync->SetOwner(false);
    Seconds(1);
    SyncedState there;
    there.position = {50, 0.3f, 80};
    there.rotation = engine::Quaternion::Euler(0, 90, 0);
    for (int i = 0; i < 10; ++i) {
        there.serverTime = engine::Time::timeAsDouble() + i * 0.05;
        sync->ReceiveState(there, there.serverTime);
    }
    Seconds(1);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), there.position), 1.0f);
    EXPECT_NEAR(copy->transform().forward().x, 1, 0.05f);
}

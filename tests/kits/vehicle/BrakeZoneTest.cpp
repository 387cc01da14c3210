#include <gtest/gtest.h>

#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/BrakeZone.h"
#include "kits/vehicle/BrakeZonesContainer.h"

using engine::Quaternion;
using engine::Vector3;
using vehicle::BrakeZone;

namespace {

TEST(BrakeZoneTest, TheBoxTurnsScalesAndMovesWithItsParents) {
    engine::EngineFixture fx;
    engine::GameObject* track = fx.Create("Track");
    track->transform().SetPositionAndRotation({100, 0, 50}, Quaternion::Euler(0, 90, 0));
    track->transform().setLocalScale({2, 2, 2});
    engine::GameObject* o = fx.Create("Zone", &track->transform());
    o->transform().setLocalPosition({0, 0, 10});  // 20 m along the track's +z, which is world +x
    auto* zone = o->AddComponent<BrakeZone>();
    zone->size = {4, 2, 10};  // in the zone's axes: 8 by 20 m across and along the world's x

    struct Case {
        Vector3 at;
        bool inside;
    };
    const Case cases[] = {{{120, 0, 50}, true},  {{129, 1.5f, 53}, true}, {{131, 0, 50}, false},
                          {{120, 0, 55}, false}, {{120, 2.5f, 50}, false}};
    for (const Case& c : cases) EXPECT_EQ(zone->Contains(c.at), c.inside) << c.at.x << " " << c.at.y << " " << c.at.z;

    // the track is moved after the zone was asked: the zone goes with it
    track->transform().setPosition({0, 0, 0});
    EXPECT_FALSE(zone->Contains({120, 0, 50}));
    EXPECT_TRUE(zone->Contains({20, 0, 0}));
}

TEST(BrakeZoneTest, TheSlowestEnabledZoneContainingThePlaceWins) {
    engine::EngineFixture fx;
    engine::GameObject* holder = fx.Create("Zones");
    auto zoneAt = [&](float z, float speed) {
        engine::GameObject* o = fx.Create("Zone", &holder->transform());
        o->transform().setPosition({0, 0, z});
        auto* zone = o->AddComponent<BrakeZone>();
        zone->targetSpeed = speed;
        return zone;
    };
    BrakeZone* a = zoneAt(0, 60);
    BrakeZone* b = zoneAt(4, 40);
    auto* zones = holder->AddComponent<vehicle::BrakeZonesContainer>();
    EXPECT_EQ(zones->ZoneAt({0, 0, -4}), a);
    EXPECT_EQ(zones->ZoneAt({0, 0, 2}), b) << "inside both";
    b->setEnabled(false);
    EXPECT_EQ(zones->ZoneAt({0, 0, 2}), a);
    EXPECT_EQ(zones->ZoneAt({0, 0, 30}), nullptr);
    // drivers ask again and again: a zone switched back on, its object switched off, a zone
    // gone and a list changed are each seen at the next question
    b->setEnabled(true);
    EXPECT_EQ(zones->ZoneAt({0, 0, 2}), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(zones->ZoneAt({0, 0, 2}), a);
    b->gameObject().SetActive(true);
    engine::Destroy(&a->gameObject());
    fx.Step();
    EXPECT_EQ(zones->ZoneAt({0, 0, -4}), nullptr);
    BrakeZone* c = zoneAt(40, 30);
    EXPECT_EQ(zones->ZoneAt({0, 0, 40}), nullptr) << "not in the container's list";
    zones->brakeZones.emplace_back(&c->gameObject());
    EXPECT_EQ(zones->ZoneAt({0, 0, 40}), c);
}

}  // namespace

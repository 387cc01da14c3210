// The HUD controller: the missile counter from the truck's events, the "collected" notice
// with its fade, the interface sounds, and letting go of the truck.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/audio/AudioSource.h"
#include "game/combat/PlayerManager.h"
#include "game/hud/HUDController.h"
#include "tests/game/hud/HudTestSupport.h"

namespace {

// Alpha is deliberately below 1, so the tests can tell a fade that starts from the text's own
// alpha from one that assumes full opacity.
const engine::Color kNoticeColour{1.0f, 0.8f, 0.2f, 0.9f};

class Controller : public hud_test::HudTest {
protected:
    // The order matters: the HUD comes first, then the controller and truck are built together,
    // and the truck is handed over only after the controller has had a frame.
    Controller() {
        hud = CreateHud();
        scene().BeginConstruction();
        engine::GameObject* o = Create("HUDController");
        auto* source = o->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        controller = o->AddComponent<HUDController>();
        controller->m_PickupSound = engine::AudioClip::Create("pickup", 0.3f);
        controller->m_CurrencyPickupSound = engine::AudioClip::Create("coins", 0.3f);
        notice = Create("PickupInfo", &o->transform())->AddComponent<engine::Text>();
        notice->color = kNoticeColour;
        controller->m_PickupInfoText = engine::Ref<engine::Text>(notice);
        truck = Create("Truck")->AddComponent<PlayerManager>();
        scene().EndConstruction();
        Step();  // the controller's first frame
        // Tests compare absolute play counts, so anything logged during setup is dropped here.
        engine::AudioPlayLog::Clear();
        controller->InitHudPlayer(truck);
    }

    // Checks both the component and its object, so the answer holds whichever of the two is used
    // to hide the notice.
    bool NoticeShown() const { return notice->enabled() && notice->gameObject().activeInHierarchy(); }

    HudMenuManager* hud = nullptr;
    HUDController* controller = nullptr;
    engine::Text* notice = nullptr;
    PlayerManager* truck = nullptr;
};

TEST_F(Controller, MissileCounterStartsAtZeroAndFollowsTheTruck) {
    EXPECT_EQ(hud->missileCount->text, "0");
    truck->AddMissilePickup(3);
    EXPECT_EQ(hud->missileCount->text, "3");
    // The shot is asked of the controller, yet the new count must come back from the truck, going
    // from 3 to 2.
    controller->ShootMissile();
    EXPECT_EQ(hud->missileCount->text, "2");
}

TEST_F(Controller, PickupNoticeStaysAtFullColourThenFadesOutOverHalfASecond) {
    EXPECT_FALSE(NoticeShown());  // nothing collected yet
    truck->onPickupCollected.Invoke("Missile");
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(notice->text, "Missile collected.");
    EXPECT_EQ(engine::AudioPlayLog::Count("pickup"), 1u);

    // The notice keeps full colour for 1.5 s and is gone at 2 s. The checks fall at 1.45, 1.75 and
    // 2.05 s, clear of both edges.
    RunFor(1.45);
    EXPECT_FLOAT_EQ(notice->color.a, kNoticeColour.a);
    RunFor(0.3);  // 1.75 s: half way through the fade
    EXPECT_TRUE(NoticeShown());
    // Half of 0.9 is 0.45. One frame of a sixtieth of a second moves alpha by 0.03, so the
    // tolerance absorbs a frame of timing error.
    EXPECT_NEAR(notice->color.a, kNoticeColour.a * 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(notice->color.r, kNoticeColour.r);
    RunFor(0.3);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(Controller, SecondPickupDuringTheFadeShowsTheNewNameForAnotherFullSpell) {
    truck->onPickupCollected.Invoke("Missile");
    // 0.3 s into the first fade, which would end at 2 s if left alone.
    RunFor(1.8);
    ASSERT_LT(notice->color.a, kNoticeColour.a);  // fading

    truck->onPickupCollected.Invoke("Nitro");
    EXPECT_EQ(notice->text, "Nitro collected.");
    EXPECT_FLOAT_EQ(notice->color.a, kNoticeColour.a);
    // Now 3.25 s after the first pickup but only 1.45 s after the second. A first fade still
    // running would have dimmed or hidden the text by now.
    RunFor(1.45);  // past the first notice's end, inside the second's full spell
    EXPECT_TRUE(NoticeShown());
    EXPECT_FLOAT_EQ(notice->color.a, kNoticeColour.a);
    RunFor(0.3);
    EXPECT_LT(notice->color.a, kNoticeColour.a);
    RunFor(0.3);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(engine::AudioPlayLog::Count("pickup"), 2u);
}

TEST_F(Controller, CurrencySoundPlaysOnlyForCurrencyCollected) {
    // A change of zero still goes through the truck's pickup call, but must stay silent.
    truck->AddPickupCurrency(0);
    EXPECT_EQ(engine::AudioPlayLog::Count("coins"), 0u);
    truck->AddPickupCurrency(25);
    EXPECT_EQ(engine::AudioPlayLog::Count("coins"), 1u);
}

TEST_F(Controller, NoticeWithoutAPickupSoundIsStillShown) {
    controller->m_PickupSound = nullptr;
    truck->onPickupCollected.Invoke("Coin");
    EXPECT_TRUE(NoticeShown());
    // Looks at the whole log, so no other sound may stand in for the missing one.
    EXPECT_EQ(engine::AudioPlayLog::entries().size(), 0u);
}

TEST_F(Controller, ANewTruckReplacesTheOldOneAndADestroyedControllerLetsGo) {
    PlayerManager* respawned = Create("Truck2")->AddComponent<PlayerManager>();
    controller->InitHudPlayer(respawned);
    // The old truck is still alive here. A listener left on any of its three events would let it
    // go on driving the HUD.
    EXPECT_FALSE(truck->onMissileChanged.hasListeners());
    EXPECT_FALSE(truck->onPickupCollected.hasListeners());
    EXPECT_FALSE(truck->onCurrencyChanged.hasListeners());
    respawned->AddMissilePickup(5);
    EXPECT_EQ(hud->missileCount->text, "5");

    // The truck outlives the controller in this half, so a leftover listener would call into a
    // destroyed object.
    engine::Destroy(&controller->gameObject());
    Step();
    EXPECT_FALSE(HUDController::s_InstanceExists());
    EXPECT_FALSE(respawned->onMissileChanged.hasListeners());
    EXPECT_FALSE(respawned->onPickupCollected.hasListeners());
    EXPECT_FALSE(respawned->onCurrencyChanged.hasListeners());
}

}  // namespace

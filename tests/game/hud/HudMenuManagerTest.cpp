// The HUD manager: lap and position texts, the win flag, the nitro counter and reset button,
// the tutorial hint, and the fire buttons with the machine gun's charge.
#include <vector>

#include "engine/core/Prefabs.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PlayerManager.h"
#include "game/hud/HUDController.h"
#include "game/progress/PlayerDataController.h"
#include "tests/game/hud/HudTestSupport.h"

namespace {

using hud_test::HudTest;

TEST_F(HudTest, LapTextShowsTheSmallerOfLapAndTotalOnEveryLapText) {
    HudMenuManager* hud = CreateHud();
    struct Case {
        int lap, total;
        const char* shown;
    };
    for (const Case& c : {Case{4, 3, "LAP: 3/3"}, Case{0, 3, "LAP: 0/3"}, Case{2, 3, "LAP: 2/3"}, Case{12, 10, "LAP: 10/10"}}) {
        hud->setLaps(c.lap, c.total);
        for (auto& text : hud->lapText) EXPECT_EQ(text->text, c.shown) << c.lap << " of " << c.total;
    }
}

TEST_F(HudTest, PositionTextIsRememberedAndDecidesTheWinAtTheFinish) {
    HudMenuManager* hud = CreateHud();
    hud->setPos(1, 6);
    for (auto& text : hud->PositionText) EXPECT_EQ(text->text, "POS: 1/6");
    EXPECT_EQ(hud->PlayerPosition, 1);

    hud->GameComplete();
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_TRUE(hud->gameOverMenu->activeSelf());

    // A later place at the finish is no win.
    hud->setPos(2, 6);
    hud->GameComplete();
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_EQ(hud->PositionText[1]->text, "POS: 2/6");
}

TEST_F(HudTest, CreatedHudShowsTheSavedNitrosAndRefreshesThemOnRequest) {
    auto* save = Create("SaveController")->AddComponent<PlayerDataController>();
    save->playerData.NitrosCount = 4;
    HudMenuManager* hud = CreateHud();
    EXPECT_EQ(HudMenuManager::instance.get(), hud);
    EXPECT_EQ(hud->nitrosCount->text, "x4");
    save->playerData.NitrosCount = 3;  // the nitro button spent one
    hud->refreshContent();
    EXPECT_EQ(hud->nitrosCount->text, "x3");
}

TEST_F(HudTest, ResetButtonIsOfferedInLevelModeOnly) {
    for (auto mode : {MConstants::LEVEL, MConstants::MULTI_PLAYER, MConstants::FREE}) {
        MConstants::CurrentGameMode = mode;
        HudMenuManager* hud = CreateHud();
        EXPECT_EQ(hud->resetCarButton->activeSelf(), mode == MConstants::LEVEL) << "mode " << mode;
        engine::Destroy(&hud->gameObject());
        Step();
    }
}

TEST_F(HudTest, TutorialHintStaysFifteenSeconds) {
    HudMenuManager* hud = CreateHud();
    hud->TurnOnTutorial();
    EXPECT_TRUE(hud->TutorialText->activeSelf());
    RunFor(14.9);
    EXPECT_TRUE(hud->TutorialText->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(hud->TutorialText->activeSelf());
}

// ---- the fire buttons ----------------------------------------------------------------------

class FireButtons : public HudTest {
protected:
    FireButtons() {
        hud = CreateHud();
        scene().BeginConstruction();
        controller = Create("HUDController")->AddComponent<HUDController>();
        truck = Create("Truck")->AddComponent<PlayerManager>();
        scene().EndConstruction();
        controller->InitHudPlayer(truck);
    }

    // Counts the machine-gun bursts instead of firing them.
    void RecordBursts() {
        HudHooks::fireBullets = [this](PlayerManager& combat) {
            EXPECT_EQ(&combat, truck);
            bursts.push_back(engine::Time::timeAsDouble());
        };
    }
    int BurstsAfter(double t) const {
        int n = 0;
        for (double b : bursts) n += b > t + 1e-6;
        return n;
    }
    float Charge() const { return hud->bulletBtn->fillAmount(); }

    HudMenuManager* hud = nullptr;
    HUDController* controller = nullptr;
    PlayerManager* truck = nullptr;
    std::vector<double> bursts;
};

TEST_F(FireButtons, GaugeEmptiesInTwentyFramesOfFiringAndRefillsInTwoHundred) {
    RecordBursts();
    hud->OnDownShootBullets();
    Step(19);
    EXPECT_GT(Charge(), 0.0f);
    Step(1);
    EXPECT_FLOAT_EQ(Charge(), 0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(Charge(), 0.0f);  // never below empty

    hud->MakeBoolFalse();
    Step(199);
    EXPECT_LT(Charge(), 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(Charge(), 1.0f);
    Step(5);
    EXPECT_FLOAT_EQ(Charge(), 1.0f);  // never above full
}

TEST_F(FireButtons, HeldGunFiresEveryFiftiethOfASecondUntilTheChargeIsGone) {
    RecordBursts();
    const double pressed = engine::Time::timeAsDouble();
    hud->OnDownShootBullets();
    RunFor(1.0);  // still held

    ASSERT_GE(bursts.size(), 6u);
    EXPECT_NEAR(bursts.front(), pressed, 1e-9);  // the first burst at the press
    for (size_t i = 1; i < bursts.size(); ++i) {
        double gap = bursts[i] - bursts[i - 1];
        EXPECT_GE(gap, 0.05 - 1e-6) << "burst " << i;
        EXPECT_LE(gap, 0.05 + 1.0 / 60.0 + 1e-6) << "burst " << i;
    }
    // The charge lasts 20 frames; nothing is fired once it is gone, held or not.
    EXPECT_LE(bursts.back() - pressed, 20.0 / 60.0 + 1e-6);
    EXPECT_TRUE(hud->startShoot);
    EXPECT_FLOAT_EQ(Charge(), 0.0f);
}

// At five frames a second the charge lasts four seconds, longer than the run-on after release.
constexpr double kSlowFrame = 0.2;

TEST_F(FireButtons, ReleasedGunKeepsFiringForThreeSeconds) {
    RecordBursts();
    const double pressed = engine::Time::timeAsDouble();
    hud->OnDownShootBullets();
    RunFor(0.4, kSlowFrame);
    const double released = engine::Time::timeAsDouble();
    hud->OnUpShootBullets();

    RunFor(2.7, kSlowFrame);  // whole frames: 2.8 s after the release
    EXPECT_TRUE(hud->startShoot);
    EXPECT_GT(BurstsAfter(released + 2.5), 0);
    RunFor(2.0, kSlowFrame);

    EXPECT_FALSE(hud->startShoot);
    EXPECT_EQ(BurstsAfter(released + 3.0), 0);
    EXPECT_GE(bursts.back(), released + 3.0 - kSlowFrame - 1e-6);
    // The firing ended at the release's stop, with charge to spare.
    EXPECT_GT(bursts.size(), static_cast<size_t>((released + 2.8 - pressed) / kSlowFrame));
    EXPECT_GT(Charge(), 0.0f);
}

TEST_F(FireButtons, SecondPressWithinTheRunOnDoesNotPushTheStopBack) {
    RecordBursts();
    hud->OnDownShootBullets();
    RunFor(0.4, kSlowFrame);
    const double firstRelease = engine::Time::timeAsDouble();
    hud->OnUpShootBullets();
    RunFor(0.6, kSlowFrame);
    hud->OnDownShootBullets();
    RunFor(0.2, kSlowFrame);
    hud->OnUpShootBullets();

    RunFor(firstRelease + 3.1 - engine::Time::timeAsDouble(), kSlowFrame);
    EXPECT_FALSE(hud->startShoot);  // cleared by the first release's timer
    EXPECT_EQ(BurstsAfter(firstRelease + 3.0), 0);
    RunFor(2.0, kSlowFrame);
    EXPECT_EQ(BurstsAfter(firstRelease + 3.0), 0);
}

TEST_F(FireButtons, MissileButtonFiresFromTheHeldTruckWhileItHasStock) {
    truck->AddMissilePickup(1);  // not networked: added at once
    EXPECT_EQ(hud->missileCount->text, "1");
    hud->ShootMissile();
    EXPECT_EQ(truck->missileCollected(), 0);
    EXPECT_EQ(hud->missileCount->text, "0");
    hud->ShootMissile();  // an empty stock fires nothing
    EXPECT_EQ(truck->missileCollected(), 0);
}

TEST_F(FireButtons, GunButtonFiresTheTrucksRealBullets) {
    engine::Prefabs::Register("Bullet", [](engine::GameObject&) {});
    scene().BeginConstruction();
    auto* pool = Create("ObjectPool")->AddComponent<ObjectPool>();
    pool->objectTemplates = {"Bullet"};
    pool->amountToBuffer = {3};
    scene().EndConstruction();
    Step();
    ASSERT_EQ(pool->freeCount("Bullet"), 3);

    hud->OnDownShootBullets();  // the first burst goes at once
    EXPECT_EQ(pool->freeCount("Bullet"), 2);
}

TEST(FireButtonsAlone, ButtonsWithoutACombatControllerFireNothing) {
    ProcessStart::Restore();
    int fired = 0;
    HudHooks::fireMissile = [&](PlayerManager&) { ++fired; };
    HudHooks::fireBullets = [&](PlayerManager&) { ++fired; };
    auto* hudObject = engine::CurrentScene().CreateGameObject("HUD");
    auto* hud = hudObject->AddComponent<HudMenuManager>();
    hud->bulletBtn = engine::Ref<engine::Image>(hudObject->AddComponent<engine::Image>());
    hud->ShootMissile();  // no HUD controller at all
    hud->OnDownShootBullets();
    auto* controller = engine::CurrentScene().CreateGameObject("HUDController")->AddComponent<HUDController>();
    controller->ShootMissile();  // a controller, but no truck yet
    hud->OnDownShootBullets();
    EXPECT_EQ(fired, 0);
    ProcessStart::Restore();
}

}  // namespace

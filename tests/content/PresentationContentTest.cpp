// What the match scenes and truck templates show: tyre marks from every wheel of every truck,
// the chase camera, the hood view from the cab, the intro zoom and the minimap's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/scenes/MatchPresentation.h"
#include "content/templates/GarageData.h"
#include "content/templates/TruckPresentation.h"
#include "content/templates/TruckTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/presentation/CarSmoothFollow.h"
#include "game/presentation/FieldOfViewWithTime.h"
#include "game/presentation/HoodCameraManager.h"
#include "game/presentation/SkidmarkWheel.h"
#include "game/presentation/TrackSkidmarks.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/race/Level.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/AIController.h"
#include "kits/minimap/MiniMapIcon.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/DriverCharacter.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/SkidmarksManager.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/content/OfflineRace.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Runs the game in fixed virtual frames and checks what a player would see: first on truck
// templates built one at a time, then in the stadium race before and after its countdowns, then on
// a truck standing on a bare floor. Each test gets its own OfflineRace, built before SetUp sets
// the frame length. Time moves only when a test ticks the engine or calls a helper that does, so
// whatever a component does in its update shows only after a Step.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::get().setVirtualFrameSeconds(0.02); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // The frame length here must match the one in SetUp. The added half rounds to the nearest
    // frame, as the cast alone cuts downwards: 1.5 s gives 75 frames, even if the float quotient
    // lands just under 75.
    static void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }
    contenttest::OfflineRace game{"presentation", 23};
};

TEST_F(Presentation, EveryTruckTemplateMarksFromEachWheelShowsOnTheMapAndHasACab) {
    std::vector<std::string> names;
    // Garage trucks are listed by bare name and need the "Trucks/" prefix to be found as prefabs;
    // bot names are used as they stand.
    for (const content::GarageTruck& t : content::kGarageTrucks) names.push_back(std::string("Trucks/") + t.name);
    for (const char* bot : content::kBotTrucks) names.push_back(bot);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* truck = engine::Prefabs::Instantiate(name, {0, 0, 0}, {});
        ASSERT_TRUE(truck);
        auto* car = truck->GetComponent<vehicle::CarController>();
        auto wheels = truck->GetComponentsInChildren<vehicle::CarWheel>(true);
        ASSERT_EQ(wheels.size(), 4u);
        for (vehicle::CarWheel* w : wheels) {
            auto* marks = w->gameObject().GetComponent<SkidmarkWheel>();
            ASSERT_TRUE(marks);
            // Each wheel must report to the car of its own truck, not merely to some car.
            EXPECT_EQ(marks->carController.get(), car);
        }
        auto* icon = truck->GetComponent<minimap::MiniMapIcon>();
        ASSERT_TRUE(icon);
        auto* body = truck->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(body && body->mesh);
        const auto& paints = body->mesh->colors();
        // An exact match with one of the body mesh's vertex colours, so repainting a body without
        // its icon fails here.
        EXPECT_NE(std::find(paints.begin(), paints.end(), icon->colour), paints.end()) << "the dot in the truck's paint";

        auto* hood = truck->GetComponent<HoodCameraManager>();
        ASSERT_TRUE(hood);
        ASSERT_TRUE(truck->GetComponent<vehicle::DriverCharacter>());
        ASSERT_EQ(hood->hoodCameraEntities.size(), 1u);
        GameObject* cockpit = hood->hoodCameraEntities[0].get();
        // The cab starts switched off, which is why the renderer searches below pass true: they
        // have to count inactive children as well.
        EXPECT_FALSE(cockpit->activeSelf());
        EXPECT_GE(cockpit->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 5u);
        // every renderer of the truck is either body (hidden from the cab), cockpit, or tyre
        size_t tyres = 0;
        for (vehicle::CarWheel* w : wheels) tyres += w->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).size();
        // The three groups must add up to the whole truck. A new part left out of VehicleMain
        // makes the sum fall short, and would otherwise float in front of the hood camera.
        EXPECT_EQ(hood->VehicleMain.size() + cockpit->GetComponentsInChildren<engine::MeshRenderer>(true).size() + tyres,
                  truck->GetComponentsInChildren<engine::MeshRenderer>(true).size());
        // Closes a gap in the sum above: a tyre listed in VehicleMain is counted twice and could
        // hide one missing body part.
        for (auto& r : hood->VehicleMain) EXPECT_FALSE(r->gameObject().GetComponentInParent<vehicle::CarWheel>());
        engine::Destroy(truck);
        // A frame passes after Destroy before the next truck is put at the same spot.
        Step();
    }
}

TEST_F(Presentation, TheRaceSceneChasesTheTruckZoomsItsIntroAndPlacesTheMap) {
    game.EnterStadium();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    auto& scene = engine::CurrentScene();
    auto* marks = scene.FindObjectOfType<TrackSkidmarks>();
    ASSERT_TRUE(marks);
    auto* markRenderer = marks->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(markRenderer);
    EXPECT_TRUE(markRenderer->material.transparent);
    EXPECT_TRUE(markRenderer->material.unlit);

    int zooms = 0;
    // Passing true brings in levels that are not active, so the cameras of each are checked and
    // counted.
    for (Level* level : scene.FindObjectsOfType<Level>(true))
        for (auto& cam : level->CamerasList) {
            auto* zoom = cam->GetComponent<FieldOfViewWithTime>();
            ASSERT_TRUE(zoom) << cam->name;
            EXPECT_EQ(zoom->camera.get(), cam->GetComponent<engine::Camera>());
            ++zooms;
        }
    // The total also proves the loop ran: with no levels or empty camera lists, the checks inside
    // it would pass unseen.
    EXPECT_EQ(zooms, 4);

    game.ThroughTheCountdowns();
    // Read after the countdowns, since the checks below compare the camera's and the map's targets
    // with this very truck.
    vehicle::CarController* player = vehicle::VehicleSceneManager::Instance()->activePlayerVehicle.get();
    ASSERT_TRUE(player);
    auto* rig = scene.FindObjectOfType<vehicle::VehicleCamera>();
    auto* follow = rig->gameObject().GetComponent<CarSmoothFollow>();
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->target.get(), &player->gameObject());
    EXPECT_TRUE(follow->enabled());
    auto* map = scene.FindObjectOfType<minimap::MiniMap>();
    ASSERT_TRUE(map->screenArea);
    EXPECT_EQ(map->target(), &player->gameObject());
    EXPECT_EQ(map->Blips().size(), 3u) << "the player's truck and two bots";
}

TEST_F(Presentation, AHandbrakeTurnLeavesMarksOnTheRoadAndTheHoodViewShowsTheCab) {
    game.EnterStadium();
    game.ThroughTheCountdowns();
    vehicle::CarController* player = vehicle::VehicleSceneManager::Instance()->activePlayerVehicle.get();
    ASSERT_TRUE(player);
    auto* marks = engine::CurrentScene().FindObjectOfType<TrackSkidmarks>();
    auto* buttons = vehicle::MobileButtons::Instance();
    ASSERT_TRUE(buttons);
    // the bots wait on the grid: one bumping into the truck would mark its tyres
    for (auto& bot : MultiPlayerEnemyCreator::Instance->AiList) bot->Stop();
    buttons->SetGas(true);
    Seconds(4);
    // Makes sure the truck is really moving, or the later checks on marks would say nothing about
    // a turn at speed.
    ASSERT_GT(player->speed(), 45);
    Seconds(1);
    // The baseline is taken five seconds after the gas goes on, so marks from the start are
    // already in it.
    const int launch = marks->numMarks;  // a spinning start may leave a few
    Seconds(1);
    EXPECT_EQ(marks->numMarks, launch) << "rolling straight on leaves none";
    // The gas stays on through the turn; all three buttons are let go together 75 frames later.
    buttons->SetHandbrake(true);
    buttons->SetRight(true);
    Seconds(1.5f);
    buttons->SetGas(false);
    buttons->SetHandbrake(false);
    buttons->SetRight(false);
    Step();
    EXPECT_GT(marks->numMarks, launch + 20);
    EXPECT_GT(marks->quadCount(), 10);
    // Heights from -0.03 to 0.07 pass.
    for (const Vector3& v : marks->mesh()->vertices()) EXPECT_NEAR(v.y, 0.02f, 0.05f) << "on the road";

    // C: the hood view; the cab takes the body's place, and the next view gives it back
    auto* rig = engine::CurrentScene().FindObjectOfType<vehicle::VehicleCamera>();
    auto* hood = player->gameObject().GetComponent<HoodCameraManager>();
    rig->ChangeCamera();
    // The views are compared a frame after each change, once the components have had an update to
    // react in.
    Step();
    EXPECT_EQ(rig->cameraMode(), vehicle::VehicleCamera::Hood);
    // Asks for the whole chain of parents to be active, not just the cab's own switch.
    EXPECT_TRUE(hood->hoodCameraEntities[0]->activeInHierarchy());
    for (auto& r : hood->VehicleMain) EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(player->gameObject().GetComponent<vehicle::DriverCharacter>()->enabledAnimator);
    rig->ChangeCamera();
    Step();
    EXPECT_FALSE(hood->hoodCameraEntities[0]->activeInHierarchy());
    // Leaving the hood view must switch each body renderer on again, or the truck would stay
    // invisible from outside.
    for (auto& r : hood->VehicleMain) EXPECT_TRUE(r->enabled());
}

TEST_F(Presentation, AShownTruckMarksTheMenusFloorOnceFromEachWheel) {
    auto& scene = engine::CurrentScene();
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().setPosition({0, -1, 0});
    // Two units high and centred at -1, the box has its top at height 0; the truck starts 0.3
    // above it and drops.
    floor->AddComponent<engine::BoxCollider>()->setSize({200, 2, 200});
    GameObject* store = content::AddMenuSkidmarkStore(scene);
    GameObject* truck = engine::Prefabs::Instantiate(std::string("Trucks/") + content::kGarageTrucks[0].name, {0, 0.3f, 0}, {});
    ASSERT_TRUE(truck);
    content::AddMenuSkidMarks(*truck);
    auto* kit = store->GetComponent<vehicle::SkidmarksManager>();
    Seconds(1);  // settled on the floor
    // The template puts a SkidmarkWheel on each wheel, so finding none shows that the menu set-up
    // replaced them.
    EXPECT_TRUE(truck->GetComponentsInChildren<SkidmarkWheel>().empty());
    EXPECT_FALSE(engine::LogSink::Contains("No skid-mark object")) << "the match's marks are not looked for";
    // a spinning start, as a shown truck's turntable drive might give
    auto* car = truck->GetComponent<vehicle::CarController>();
    vehicle::VehicleSceneManager::Get()->RegisterPlayerVehicle(car);
    vehicle::DriverInputs flatOut;
    flatOut.throttle = 1;
    car->SetTouchInputs(flatOut);
    // Marks made while settling are left out of the count by subtracting this.
    const int settled = kit->markCount();
    int spinning = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        for (vehicle::CarWheel* w : truck->GetComponentsInChildren<vehicle::CarWheel>()) {
            vehicle::WheelHit hit;
            // The hit is read only when the wheel touches ground; the && keeps an unfilled one
            // from being used.
            if (w->GetGroundHit(hit) && hit.forwardSlip > 0.5f && car->speed() > 3.6f) ++spinning;
        }
    }
    // Without such moments the exact count below could not show that a spinning wheel is not
    // marked twice.
    EXPECT_GT(spinning, 0) << "the kit would have marked these too";
    // Four wheels over 100 frames make 400; a second source of marks would push the count above
    // that.
    EXPECT_EQ(kit->markCount() - settled, 4 * 100) << "one mark a step from each wheel, none twice";
    auto* renderer = store->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer->mesh);
    // What is drawn must hold as many vertices as the kit's own mesh, so the renderer has kept up
    // with the newest marks.
    EXPECT_EQ(renderer->mesh->vertexCount(), static_cast<int>(kit->mesh().vertices.size()));
    EXPECT_TRUE(renderer->material.transparent);
}

}  // namespace

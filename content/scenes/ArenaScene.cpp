/*
 * Builds a whole match scene in code from one track layout file. Registration ties each scene name
 * to a function that calls buildArena with that scene's file name, so the layout is read when the
 * function runs, from the folder set at that time. buildArena makes the track first, then hands
 * its spawn points, respawn points, waypoints and bot routes to the components that use them. The
 * game manager comes late, because it takes references to the spawner, the levels object and the
 * HUD pieces made before it.
 */
#include "content/scenes/ArenaScene.h"

#include "content/scenes/DemolitionClock.h"
#include "content/scenes/MatchHud.h"
#include "content/scenes/MatchPresentation.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/GarageData.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/ResultsTemplates.h"
#include "content/templates/TruckTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackPickups.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ObjectPool.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/EliminationCountDownTimer.h"
#include "game/match/SpawnManager.h"
#include "game/match/VehicleSpawner.h"
#include "game/race/CheckPointController.h"
#include "game/race/FinishCameraController.h"
#include "game/race/FinishPointMechanism.h"
#include "game/race/LevelsManager.h"
#include "kits/minimap/MiniMap.h"
#include "kits/rooms/CountdownTimer.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace content {

namespace {

// Returned by reference so that SetContentDataDir can assign to the one stored string. It is
// created on first use, which makes it ready however early another function asks for it.
std::string& dataDir() {
    static std::string dir = GM_CONTENT_DIR;
    return dir;
}

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

// `at` and `lookAt` are world positions, even when there is a parent. The position is set before
// LookAt, since the direction to the target depends on where the camera stands.
GameObject* cameraObject(engine::Scene& scene, const std::string& name, const Vector3& at, const Vector3& lookAt,
                         engine::Transform* parent) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().setPosition(at);
    o->transform().LookAt(lookAt);
    o->AddComponent<engine::Camera>()->depth = 1;  // drawn over the kit camera while shown
    return o;
}

// The arena record: intro cameras round the start, the finish camera rig, respawn places.
LevelsManager* buildLevels(engine::Scene& scene, const TrackLayout& layout, const BuiltTrack& track) {
    GameObject* o = scene.CreateGameObject("LevelsManager");
    auto* levels = o->AddComponent<LevelsManager>();
    levels->PlayerLaps = layout.laps;
    levels->MultiPlayerMAXRound = layout.raceLength();
    auto* arena = scene.CreateGameObject("ArenaRecord", &o->transform())->AddComponent<Level>();
    const Vector3 start = layout.finishLine.position;
    const Quaternion heading = layout.finishLine.rotation;
    // Offsets from the finish line, turned by its heading, so the same four views suit a track
    // that starts in any direction. For example, {0, 30, -60} is 30 up and 60 back along the
    // line's own z axis. Each camera looks at the first spawn point, so the layout must have at
    // least one.
    const Vector3 views[4] = {{30, 12, 40}, {-25, 6, 10}, {0, 30, -60}, {8, 3, -30}};
    for (int i = 0; i < 4; ++i) {
        GameObject* cam = cameraObject(scene, "IntroCamera" + std::to_string(i + 1), start + heading * views[i],
                                       layout.spawnPoints[0].position, &arena->transform());
        // Starts hidden; an active camera here would draw over the main one because of its higher
        // depth.
        cam->SetActive(false);
        arena->CamerasList.push_back(Ref<GameObject>(cam));
    }
    arena->myWayPointsContainerForLevelsMode = Ref<vehicle::WaypointsContainer>(track.waypoints);
    // One record serves both as the only entry in the list and as the multiplayer arena, so a
    // change to it shows in both.
    levels->Levels = {Ref<Level>(arena)};
    levels->multiPlayer = Ref<Level>(arena);

    GameObject* rig = scene.CreateGameObject("FinishStoryCamera", &o->transform());
    auto* finishCameras = rig->AddComponent<FinishCameraController>();
    const Vector3 rigViews[3] = {{6, 2.5f, 10}, {-7, 3, -6}, {0, 9, 16}};
    for (int i = 0; i < 3; ++i) {
        GameObject* cam = cameraObject(scene, "FinishCamera" + std::to_string(i + 1), rigViews[i], Vector3::zero(),
                                       &rig->transform());
        // cameraObject placed the camera in world space. The offset is set again relative to the
        // rig, and the camera aimed at the rig's own position, so the views hold wherever the rig
        // stands and move along with it.
        cam->transform().setLocalPosition(rigViews[i]);
        cam->transform().LookAt(rig->transform().position());
        cam->SetActive(false);
        finishCameras->CamerasList.push_back(Ref<GameObject>(cam));
    }
    // Switched off as a whole as well as camera by camera, so showing a finish view takes both the
    // rig and one of its cameras being active.
    rig->SetActive(false);
    levels->FinishSToryCamera = Ref<GameObject>(rig);
    for (GameObject* p : track.respawnPoints) levels->randomRespawnPoints.push_back(Ref<GameObject>(p));

    GameObject* map = scene.CreateGameObject("MiniMap");
    levels->miniMap = Ref<engine::Component>(map->AddComponent<minimap::MiniMap>());
    return levels;
}

// The finish line: a trigger across the road at the start line, held clear of the road surface
// so that the physics has no resting contact to work out for it on every step.
void buildFinish(engine::Scene& scene, const TrackLayout& layout) {
    GameObject* finish = scene.CreateGameObject("FinishPoint");
    // Raising the centre by 2.5 with a box 3.8 high puts its underside 2.5 - 1.9 = 0.6 above the
    // line's position and its top at 4.4. A taller box needs a higher centre to keep that gap.
    finish->transform().SetPositionAndRotation(layout.finishLine.position + Vector3{0, 2.5f, 0}, layout.finishLine.rotation);
    auto* box = finish->AddComponent<engine::BoxCollider>();
    // One unit narrower than the road, which leaves half a unit free at each edge: a road 24 wide
    // gets a trigger 23 wide.
    box->setSize({layout.width - 1, 3.8f, 3});
    box->setIsTrigger(true);
    // Kinematic, so the physics does not let the trigger fall or be pushed away.
    finish->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    finish->AddComponent<FinishPointMechanism>();
}

// The player's camera and the kit's scene pieces.
void buildVehicleKit(engine::Scene& scene) {
    scene.CreateGameObject("VehicleSceneManager")->AddComponent<vehicle::VehicleSceneManager>();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 62;
    camera->farClipPlane = 2500;
    auto* rig = cam->AddComponent<vehicle::VehicleCamera>();
    rig->camera = Ref<engine::Component>(camera);
    scene.CreateGameObject("MobileButtons")->AddComponent<vehicle::MobileButtons>();
}

void buildArena(engine::Scene& scene, const std::string& file) {
    std::string error;
    TrackLayout layout = TrackLayout::FromFile(dataDir() + "/" + file, error);
    // The layout is checked before anything is created, so a file that fails to load leaves the
    // scene without objects and an error in the log.
    if (!error.empty()) {
        engine::Debug::LogError(error);
        return;
    }
    BuildSky(scene, layout);
    BuiltTrack track = BuildTrack(scene, layout);
    LevelsManager* levels = buildLevels(scene, layout, track);
    // A closed arena gets no finish trigger, although the levels object above still takes its
    // camera positions from the layout's finish line.
    if (!layout.closedArena) buildFinish(scene, layout);
    scene.CreateGameObject("CheckPointController")->AddComponent<CheckPointController>();
    buildVehicleKit(scene);

    GameObject* spawnsObj = scene.CreateGameObject("SpawnManager");
    auto* spawns = spawnsObj->AddComponent<SpawnManager>();
    for (GameObject* p : track.spawnPoints) {
        // Passing true keeps each point's world position and rotation while it moves under the
        // manager; otherwise it would shift by the new parent's placing. The list keeps the
        // track's order.
        p->transform().SetParent(&spawnsObj->transform(), true);
        spawns->spawnPoints.push_back(Ref<SpawnPoint>(p->AddComponent<SpawnPoint>()));
    }
    auto* spawner = scene.CreateGameObject("VehicleSpawner")->AddComponent<VehicleSpawner>();
    // Vehicles are listed by name here, not as built objects; the bots' list below works the same
    // way.
    for (const GarageTruck& t : kGarageTrucks) spawner->selectableVehicles.push_back(t.name);

    auto* bots = scene.CreateGameObject("MultiPlayerEnemyCreator")->AddComponent<MultiPlayerEnemyCreator>();
    for (const char* name : kBotTrucks) bots->eneyVehicle.push_back(name);
    for (GameObject* p : track.botStarts) bots->spawnPositions.push_back(Ref<GameObject>(p));
    for (auto* route : track.botRoutes) bots->waypointsContainer.push_back(Ref<vehicle::WaypointsContainer>(route));
    bots->aIType = {0, 0};
    bots->botPace = layout.botPace;

    GameObject* pool = scene.CreateGameObject("ObjectPool");
    auto* objectPool = pool->AddComponent<ObjectPool>();
    objectPool->objectTemplates = PooledTemplateNames();
    objectPool->amountToBuffer = PooledBufferSizes();

    // Built before the countdowns and the manager, which are each given some of its texts or
    // panels below.
    MatchHud hud = BuildMatchHud(scene);

    GameObject* countdownObj = scene.CreateGameObject("StartCountdown");
    countdownObj->AddComponent<rooms::CountdownTimer>()->Text = hud.startCountdownText;
    GameObject* elimination = scene.CreateGameObject("EliminationCountDownTimer");
    elimination->AddComponent<EliminationCountDownTimer>()->Text = hud.eliminationTimerText;

    GameObject* managerObj = scene.CreateGameObject("GameManager");
    auto* manager = managerObj->AddComponent<DemoGameManagers>();
    manager->vehicleSpawner = Ref<VehicleSpawner>(spawner);
    manager->levelManager = Ref<LevelsManager>(levels);
    manager->waypointsContainer = Ref<vehicle::WaypointsContainer>(track.waypoints);
    manager->mLoadingScreen = hud.loadingScreen;
    manager->m_EndGameUiParent = hud.resultsParent;
    manager->m_MultiplayerGameModal = kMultiplayerResultsTemplate;
    manager->msgsList = {"GET READY TO FIGHT", "THE LAST TRUCK IN LINE IS OUT", "YOU ARE LAST: MOVE UP",
                         "LAST TRUCK STANDING: YOU WIN"};
    manager->audioSource = Ref<engine::AudioSource>(managerObj->AddComponent<engine::AudioSource>());
    manager->nitroSoundClip = NitroSound();
    // Takes the layout's path as well as the layout already loaded, so it must be the same path
    // that was read above.
    AddTrackPickups(scene, layout, dataDir() + "/" + file);
    AddMatchPresentation(scene);
    AddDemolitionClock(scene, *levels, layout.closedArena);
}

}  // namespace

std::string ContentDataDir() { return dataDir(); }
// Affects scenes built after the call; one already built keeps the layout it was read from.
void SetContentDataDir(const std::string& dir) { dataDir() = dir; }

void RegisterArenaScenes() {
    for (const ArenaSceneFile& arena : kArenaSceneFiles) {
        // The function captures its own copy of the file name, as it outlives this loop. No layout
        // is read while registering, so a missing file shows up only when its scene is built.
        std::string file = arena.file;
        engine::SceneManager::Register(arena.scene, [file](engine::Scene& scene) { buildArena(scene, file); });
    }
}

}  // namespace content

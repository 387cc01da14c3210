// The second game client of the online pickup test, in a process of its own: it joins the
// room the test's client hosts, puts its truck near the pickup spot and reports what it sees
// of the pickup, one line at a time on standard output:
//   joined <actor>        in the room
//   truck                 its truck stands near the spot
//   live                  the host's crate has arrived here and its trigger is on
//   result effects=E collectedHere=C names=N missiles=M gone=G
// At the room's "GoAt" time on the shared server clock it drives (jumps) into the crate.
// Usage: pickups_online_peer PORT ROOM X   (X: the side of the spot its truck takes)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/pickups/PickupFixture.h"

namespace {

using engine::GameObject;

rooms::RoomService& room() { return rooms::RoomService::Instance(); }

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A frame of the game, with the network given a moment between frames.
void frame() {
    engine::Engine::get().Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

template <class F>
bool runUntil(F&& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        frame();
        if (done()) return true;
    }
    return done();
}

void prepareArena() {
    ProcessStart::Restore(2);
    engine::Engine::get().setVirtualFrameSeconds(0.02);
    combat_testing::RegisterTemplates();
    combat_testing::DefineLayers(true);
    engine::LayerMask::Define(pickups_testing::kPowerupsLayer, "Powerups");
    pickups_testing::RegisterPickupTemplates();
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    MultiPlayerGame::isDemolition = true;
    GameObject* ground = engine::Engine::get().scene().CreateGameObject("Ground");
    ground->transform().setPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({800, 2, 800});
}

int sparkles() {
    int n = 0;
    for (GameObject* o : engine::Engine::get().scene().RootObjects())
        if (o->name == "Sparkle") ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pickups_online_peer PORT ROOM X\n");
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const std::string roomName = argv[2];
    const float x = std::strtof(argv[3], nullptr);
    prepareArena();

    room().SetServer(rooms::Endpoint{"127.0.0.1", port});
    room().SetNickName("Peer");
    if (!room().ConnectUsingSettings() || !runUntil([] { return room().IsConnectedAndReady(); }, 10)) return 1;
    room().JoinRoom(roomName);
    if (!runUntil([] { return room().InRoom(); }, 10)) return 1;
    say("joined " + std::to_string(room().LocalPlayer().actorNumber));

    GameObject* truckObject = room().Instantiate("Truck", {x, 0.3f, 10}, engine::Quaternion::identity());
    auto* truck = truckObject ? truckObject->GetComponent<PlayerManager>() : nullptr;
    if (!truck) return 1;
    int names = 0;
    for (int i = 0; i < 2; ++i) frame();
    say("truck");

    // Announcements on every truck this client knows (its own and the host's copy); the
    // crate as it arrives and goes; whether this client ever took it itself.
    std::vector<engine::Ref<PlayerManager>> heard;
    engine::Ref<ProjectilePickup> crate;
    bool seen = false, live = false, moved = false, collectedHere = false, gone = false;
    runUntil(
        [&] {
            for (PlayerManager* p : engine::Engine::get().scene().FindObjectsOfType<PlayerManager>())
                if (std::none_of(heard.begin(), heard.end(), [p](const auto& r) { return r.get() == p; })) {
                    p->onPickupCollected.Subscribe([&names](const std::string&) { ++names; }, &names);
                    heard.emplace_back(p);
                }
            if (!seen)
                if (auto* c = engine::Engine::get().scene().FindObjectOfType<ProjectilePickup>()) {
                    crate = engine::Ref<ProjectilePickup>(c);
                    seen = true;
                }
            if (ProjectilePickup* c = crate.get()) {
                collectedHere = collectedHere || c->collected();
                if (!live && c->gameObject().GetComponent<engine::Collider>()->enabled()) {
                    live = true;
                    say("live");
                }
            }
            const rooms::Room* r = room().CurrentRoom();
            auto go = r ? r->customProperties.find("GoAt") : rooms::PropertyTable::const_iterator{};
            if (!moved && r && go != r->customProperties.end() && go->second.get<float>() &&
                room().Time() >= *go->second.get<float>()) {
                truck->controllerV3->ResetTo({x, 0.3f, 0}, engine::Quaternion::identity());
                moved = true;
            }
            gone = seen && !crate;
            return gone && names > 0;
        },
        15);
    // A moment longer: a second credit, were there one, would arrive now.
    runUntil([] { return false; }, 1.0);
    say("result effects=" + std::to_string(sparkles()) + " collectedHere=" + std::to_string(collectedHere ? 1 : 0) +
        " names=" + std::to_string(names) + " missiles=" + std::to_string(truck->missileCollected()) +
        " gone=" + std::to_string(gone ? 1 : 0));
    room().Disconnect();
    for (int i = 0; i < 5; ++i) frame();
    return 0;
}

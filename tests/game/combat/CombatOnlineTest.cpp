// Combat between the game client and a second, raw room client on an in-process server: hits
// reach every client, only the owner brings its truck back, and calls that do not fit (wrong
// arguments, wrong sender) are dropped.
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "tests/game/combat/CombatFixture.h"

#include "engine/ui/Image.h"
#include "game/hud/HudMenuManager.h"
#include "kits/rooms/EngineValues.h"
#include "kits/rooms/MessageInfo.h"
#include "kits/rooms/RoomServerThread.h"
#include "tests/kits/rooms/RoomTestSupport.h"
#include "tests/kits/rooms/ServiceRoomSupport.h"
#include "kits/vehicle/VehicleCamera.h"

namespace {

using combat_testing::CombatTest;
using engine::GameObject;
using rooms::RoomService;
using rooms::Value;
using rooms::testing::TestClient;

// Plays a real room session in one process: a server on its own thread, the game client as master,
// and a raw client that runs no game code but records the calls it receives. SetUp starts the
// server, joins both clients and gives each a truck, so tests begin with mine and theirs facing
// each other and our two missiles in stock. Local hits and shots go through the game's methods,
// while RemoteCalls sends arbitrary calls from the other side. Nothing arrives unless both clients
// are pumped, which Run does until a condition holds; CallsSeen then tells what reached the
// remote.
class CombatOnlineTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        rooms::RoomServerConfig config;
        // Port 0 lets the system pick a free one; server->port() gives the real number when the
        // clients join.
        config.port = 0;
        server = std::make_unique<rooms::RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
        remote = std::make_unique<TestClient>("Remote");
        pool = MakePool({"Missile", "Bullet", "Explosion", "Explosion2", "ExplosionController"}, {4, 4, 2, 2, 2});
        // A failed ASSERT inside a helper returns from that helper alone, so the wrapper is needed
        // to stop SetUp here as well.
        ASSERT_NO_FATAL_FAILURE(LocalMasterWithRemote());
        ASSERT_NO_FATAL_FAILURE(BothTrucks());
    }
    void TearDown() override {
        // Both clients disconnect while the server still runs, and the two frames let the game
        // client work through it. Only then are the remote and the server destroyed, and the base
        // fixture restores the shared state last.
        remote->client.Disconnect();
        RoomService::Instance().Disconnect();
        Step(2);
        remote.reset();
        server.reset();
        CombatTest::TearDown();
    }

    // Frames in wall-clock time too, with the remote client polled between them.
    bool Run(const std::function<bool()>& done, double seconds = 5) {
        // The limit is real time because the server thread and the sockets do not follow the
        // virtual clock.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            // The raw client has no frame of its own; without this poll it would receive nothing
            // and remote->seen would not grow.
            remote->client.Poll();
            if (done()) return true;
            // Gives the server thread a chance to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, for a condition that came true just as the time ran out.
        return done();
    }
    // Game time passes (and the network with it).
    void RunGameSeconds(double s) {
        // Measured on the virtual clock: 2.5 s are 125 frames of 0.02 s, however fast they run.
        // The 30 passed to Run is a limit in real seconds.
        double end = engine::Time::timeAsDouble() + s;
        Run([&] { return engine::Time::timeAsDouble() >= end; }, 30);
    }

    void LocalMasterWithRemote() {
        rooms::RoomOptions options;
        options.maxPlayers = 4;
        // The helper gets Run as its way of waiting, so both clients keep being pumped while they
        // join.
        ASSERT_TRUE(rooms::testing::ServiceHostsRoomWithRemote(*remote, server->port(), "Room 2417", options,
                                                               [this](const auto& done) { return Run(done); }));
    }

    // Ours at the origin facing +z, the remote's 40 units ahead facing us.
    void BothTrucks() {
        mine = NetworkedTruck({0, 0.3f, 0});
        ASSERT_NE(mine, nullptr);
        auto info = remote->client.Instantiate("Truck", rooms::Vec3{0, 0.3f, 40},
                                               rooms::ToWire(engine::Quaternion::Euler(0, 180, 0)));
        ASSERT_TRUE(info.has_value());
        // The view id is the same on both clients, so it serves to find the truck here and to
        // address calls from the remote.
        remoteView = info->viewId;
        // The truck exists on this client only once the server has passed the message on, so its
        // components cannot be fetched before this.
        ASSERT_TRUE(Run([&] { return RoomService::Instance().FindView(remoteView) != nullptr; }));
        theirs = RoomService::Instance().FindView(remoteView)->gameObject().GetComponent<PlayerManager>();
        ASSERT_NE(theirs, nullptr);
        myView = mine->networkView->viewId();
        // Our truck's two starting missiles come back through the server.
        ASSERT_TRUE(Run([&] { return mine->missileCollected() == 2; }));
    }

    std::int32_t LocalActor() { return RoomService::Instance().LocalPlayer().actorNumber; }
    std::int32_t RemoteActor() { return remote->client.LocalPlayer().actorNumber; }
    // Calls the remote client received on a view.
    std::vector<rooms::msg::RpcEvent> CallsSeen(const std::string& method, std::int32_t view) {
        // The recorded calls are not cleared between steps, so the result covers everything since
        // the remote joined, SetUp included. It is a copy, and later polls do not change it.
        std::vector<rooms::msg::RpcEvent> out;
        for (const auto& c : remote->seen.calls)
            if (c.method == method && c.viewId == view) out.push_back(c);
        return out;
    }
    void RemoteCalls(std::int32_t view, const std::string& method, std::vector<Value> args) {
        // The arguments go out as given, with no check against what the method expects, which lets
        // a test send calls that do not fit.
        remote->client.Rpc(view, method, rooms::RpcTarget::All, args);
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    std::unique_ptr<TestClient> remote;
    ObjectPool* pool = nullptr;
    // Both trucks belong to the scene; these are plain pointers into it.
    PlayerManager* mine = nullptr;
    PlayerManager* theirs = nullptr;
    std::int32_t myView = 0, remoteView = 0;
};

TEST_F(CombatOnlineTest, TakeDamageLowersHealthOnBothAndOnlyTheOwnerSendsTheRespawn) {
    // A hit we detect on their truck: applied here at once and sent to them.
    mine->CmdHitPlayer(&theirs->gameObject(), 20, LocalActor());
    // 100 - 20, with no Run in between: the client that detects a hit does not wait for the
    // server.
    EXPECT_FLOAT_EQ(theirs->health->health, 80.0f);
    ASSERT_TRUE(Run([&] { return !CallsSeen("TakeDamage", remoteView).empty(); }));
    const auto hit = CallsSeen("TakeDamage", remoteView)[0];
    ASSERT_EQ(hit.args.size(), 3u);
    EXPECT_EQ(hit.args[0], Value(20.0f));
    // get() gives null when the value holds another type, so this checks that the second argument
    // is a float and leaves its value open.
    EXPECT_NE(hit.args[1].get<float>(), nullptr);
    EXPECT_EQ(hit.args[2], Value(rooms::PlayerRef{LocalActor()}));
    EXPECT_EQ(hit.senderActor, LocalActor());

    // A missile they detect on our truck, then a bullet while it is down.
    RemoteCalls(myView, "TakeDamage", {Value(100.0f), Value(5.0f), Value(rooms::PlayerRef{RemoteActor()})});
    ASSERT_TRUE(Run([&] { return mine->isDead; }));
    EXPECT_FLOAT_EQ(mine->health->health, 0.0f);
    EXPECT_EQ(mine->health->m_LastDamagedByPlayerNumber, RemoteActor());
    RemoteCalls(myView, "TakeDamage", {Value(20.0f), Value(5.5f), Value()});
    // The bullet still counts on a wreck and takes health from 0 to -20. That makes it the case to
    // try for a second respawn.
    ASSERT_TRUE(Run([&] { return mine->health->health < 0; }));
    RunGameSeconds(2.5);
    ASSERT_TRUE(Run([&] { return !CallsSeen("RespawnPlayer", myView).empty(); }));
    // A further second, so that a respawn wrongly scheduled by the bullet would have time to
    // arrive and be counted.
    RunGameSeconds(1.0);
    auto respawns = CallsSeen("RespawnPlayer", myView);
    ASSERT_EQ(respawns.size(), 1u) << "one destruction, one respawn";
    EXPECT_EQ(respawns[0].senderActor, LocalActor());
    EXPECT_TRUE(respawns[0].args.empty());
    EXPECT_FALSE(mine->isDead);
    // Health is set back to full, not added to: the -20 leaves no trace.
    EXPECT_FLOAT_EQ(mine->health->health, 100.0f);

    // Their truck blows up on our screen too, but its respawn is theirs to send.
    for (int i = 0; i < 4; ++i) mine->CmdHitPlayer(&theirs->gameObject(), 20, LocalActor());
    EXPECT_TRUE(theirs->isDead);
    // The same wait that was enough for our own respawn, so silence now means that none was
    // scheduled here.
    RunGameSeconds(2.5);
    EXPECT_TRUE(CallsSeen("RespawnPlayer", remoteView).empty());
    EXPECT_TRUE(theirs->isDead);
    RemoteCalls(remoteView, "RespawnPlayer", {});
    ASSERT_TRUE(Run([&] { return !theirs->isDead; }));
    EXPECT_FLOAT_EQ(theirs->health->health, 100.0f);
}

// Owning a truck's view and being its driver are different things, and the HUD and camera must
// follow the second.
TEST_F(CombatOnlineTest, ATruckLeftBehindIsOwnedButNotTakenForOurs) {
    scene().BeginConstruction();
    auto* hud = Create("HUD")->AddComponent<HudMenuManager>();
    auto* bar = Create("HealthBar")->AddComponent<engine::Image>();
    hud->PlayerHealth = engine::Ref<engine::Image>(bar);
    auto* camera = Create("Camera")->AddComponent<vehicle::VehicleCamera>();
    scene().EndConstruction();
    mine->isLocalPlayer = true;  // as the vehicle spawner marks our own
    Step();
    // A mode picked by hand, so that a switch caused by the wrong truck's death would show.
    camera->SetCameraMode(vehicle::VehicleCamera::Hood);
    ASSERT_TRUE(remote->client.LeaveRoom(false));
    // From here IsMine() is true for both trucks, while isLocalPlayer was set on ours alone.
    ASSERT_TRUE(Run([&] { return theirs->networkView->IsMine(); })) << "the master takes the leaver's truck";

    // Its hits and its death leave our HUD and camera alone.
    mine->CmdHitPlayer(&theirs->gameObject(), 20, LocalActor());
    EXPECT_FLOAT_EQ(theirs->health->health, 80.0f);
    // The bar stays full although their truck is down to 80; a HUD that went by IsMine() would
    // show 0.8.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    for (int i = 0; i < 4; ++i) mine->CmdHitPlayer(&theirs->gameObject(), 20, LocalActor());
    ASSERT_TRUE(theirs->isDead);
    Step();
    EXPECT_EQ(camera->cameraMode(), vehicle::VehicleCamera::Hood);
    EXPECT_TRUE(camera->isFollowing);
    RunGameSeconds(2.5);
    EXPECT_FALSE(theirs->isDead) << "its owner, now us, brings it back";
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(CombatOnlineTest, ATruckDownWhenItsPlayerLeavesIsBroughtBackByTheMaster) {
    // Only the owner schedules a respawn, and this owner is gone.
    for (int i = 0; i < 5; ++i) mine->CmdHitPlayer(&theirs->gameObject(), 20, LocalActor());
    ASSERT_TRUE(theirs->isDead);
    ASSERT_TRUE(remote->client.LeaveRoom(false));
    ASSERT_TRUE(Run([&] { return theirs->networkView->IsMine(); }));
    // Counted from the moment the master takes over: the truck must not spring back up at the
    // takeover itself.
    RunGameSeconds(1.5);
    EXPECT_TRUE(theirs->isDead) << "it waits out a respawn's time";
    // The 3 is in real seconds. Each pass adds 0.02 s of game time and sleeps about a millisecond,
    // so far more than the rest of the delay can go by.
    EXPECT_TRUE(Run([&] { return !theirs->isDead; }, 3));
    EXPECT_FLOAT_EQ(theirs->health->health, 100.0f);
}

// Nine bad calls go out in one batch, each breaking a different rule of type, count, value or
// sender. The log is then searched for the reasons, and the truck must be as it was.
TEST_F(CombatOnlineTest, CallsWithWrongArgumentsOrFromTheWrongClientAreDropped) {
    engine::LogSink::Clear();
    RemoteCalls(myView, "TakeDamage", {Value("20"), Value(1.0f), Value()});
    RemoteCalls(myView, "TakeDamage", {Value(20.0f)});
    // Subtracting a negative damage would raise health, here from 100 to 150.
    RemoteCalls(myView, "TakeDamage", {Value(-50.0f), Value(1.0f), Value()});
    RemoteCalls(myView, "TakeDamage", {Value(20.0f), Value(1.0f), Value(7)});
    RemoteCalls(myView, "RespawnPlayer", {});
    // The argument fits this time, so the refusal rests on the sender, who is neither the truck's
    // owner nor the master.
    RemoteCalls(myView, "RPCAddMissilePickup", {Value(5)});
    RemoteCalls(myView, "RPCAddMissilePickup", {Value(5.0f)});
    RemoteCalls(myView, "RPCFireDummyMissile", {Value(rooms::Vec3{0, 2, 0}), Value(rooms::Quat{})});
    RemoteCalls(myView, "PickupCollected", {Value("Missiles")});
    // This call was sent last and calls are handled in the order sent, so once its refusal is
    // logged the other eight have been dealt with too.
    ASSERT_TRUE(Run([&] { return engine::LogSink::Contains("PickupCollected on \"Truck\" refused"); }));
    // Arguments are numbered from 1 in the log, so this is the string "20" sent as damage.
    EXPECT_TRUE(engine::LogSink::Contains("argument 1 is string, expected float"));
    EXPECT_TRUE(engine::LogSink::Contains("takes 3 argument(s), got 1"));
    EXPECT_TRUE(engine::LogSink::Contains("argument 3 is int, expected player"));
    EXPECT_EQ(engine::LogSink::Count("is not a hit"), 1u) << "a heal";
    // The room client will not even send a damage that is no number; a hand-made peer might.
    rooms::MessageInfo fromThem;
    fromThem.senderActor = RemoteActor();
    // NaN compares false with every number, so a plain test for negative damage would let it
    // through, and health would stay NaN after the subtraction.
    mine->health->TakeDamage(NAN, 1.0f, nullptr, fromThem);
    EXPECT_EQ(engine::LogSink::Count("is not a hit"), 2u);
    EXPECT_TRUE(
        engine::LogSink::Contains("RespawnPlayer on \"Truck\" refused: actor " + std::to_string(RemoteActor())));
    EXPECT_TRUE(engine::LogSink::Contains("RPCAddMissilePickup on \"Truck\" refused: actor"));
    EXPECT_TRUE(engine::LogSink::Contains("argument 1 is float, expected int"));
    EXPECT_TRUE(engine::LogSink::Contains("RPCFireDummyMissile on \"Truck\" refused: actor"));
    EXPECT_FLOAT_EQ(mine->health->health, 100.0f) << "nothing applied half-way";
    EXPECT_EQ(mine->missileCollected(), 2);
    EXPECT_EQ(ActiveCount("Missile"), 0);

    // What they may do: shoot look-alikes from their own truck; what we may do as master:
    // hand missiles to any truck.
    RemoteCalls(remoteView, "RPCFireDummyMissile",
                {Value(rooms::Vec3{0, 2, 30}), Value(rooms::ToWire(engine::Quaternion::Euler(0, 180, 0)))});
    ASSERT_TRUE(Run([&] { return ActiveCount("Missile") == 1; }));
    GameObject* lookAlike = Active("Missile")[0];
    EXPECT_EQ(lookAlike->tag, "DummyMissile");
    float lag = lookAlike->GetComponent<Homing>()->lag;
    // The delay is added to 1, so the lag cannot fall below it; the upper bound leaves the message
    // half a second to arrive.
    EXPECT_GE(lag, 1.0f);
    EXPECT_LT(lag, 1.5f) << "one plus the time the message took";
    theirs->AddMissilePickup(3);
    // Exactly 3, because their truck starts from nothing here: the raw client runs no game code
    // and so asked for no starting missiles.
    ASSERT_TRUE(Run([&] { return theirs->missileCollected() == 3; }));
    ASSERT_TRUE(Run([&] { return !CallsSeen("RPCAddMissilePickup", remoteView).empty(); }));
}

TEST_F(CombatOnlineTest, OurShotsReachTheOtherClientAsLookAlikes) {
    // Copied before anything is fired, since the truck may move during the frames that follow.
    const engine::Vector3 at = mine->transform().position();
    mine->FireMissile();
    mine->FireMissile();
    mine->FireMissile();  // the stock is empty now: nothing goes out
    mine->FireBullets();
    // The bullets were fired last, so when their call has arrived both missile calls have as well.
    // The extra 0.2 s would let a third one show.
    ASSERT_TRUE(Run([&] { return !CallsSeen("RPCFireDummyBullets", myView).empty(); }));
    RunGameSeconds(0.2);
    auto missiles = CallsSeen("RPCFireDummyMissile", myView);
    ASSERT_EQ(missiles.size(), 2u);
    ASSERT_EQ(missiles[0].args.size(), 2u);
    const rooms::Vec3* sentAt = missiles[0].args[0].get<rooms::Vec3>();
    ASSERT_NE(sentAt, nullptr);
    // The gun sits 4.2 units ahead of the truck along z, so this coordinate clearly tells the two
    // poses apart.
    EXPECT_NEAR(sentAt->z, at.z, 1e-3f) << "the truck's own pose, not the gun";
    EXPECT_NE(missiles[0].args[1].get<rooms::Quat>(), nullptr);
    EXPECT_EQ(CallsSeen("RPCFireDummyBullets", myView).size(), 1u);
    EXPECT_EQ(mine->missileCollected(), 0);
    // The start's two missiles reached them as well.
    auto pickups = CallsSeen("RPCAddMissilePickup", myView);
    // A single call carrying 2, not one call for each missile. It was sent during SetUp and is
    // still among the recorded calls.
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0].args[0], Value(2));
}

}  // namespace

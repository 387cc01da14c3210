// The engine-facing room service: callbacks to components, networked objects built from
// templates, remote calls on views, scene changes and the start countdown.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Text.h"
#include "kits/rooms/CountdownTimer.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomCallbacks.h"
#include "kits/rooms/RoomService.h"
#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using rooms::testing::TestClient;

namespace {

// Notes each callback with the frame it came in and whether this frame's Update had run.
class Listener : public RoomCallbacks {
public:
    // Holds one text per callback in arrival order, so a test can compare the whole sequence with
    // a single equality check.
    std::vector<std::string> heard;
    // -1 means that no Update has run yet, so a callback that comes before the first one does not
    // count as late.
    int lastUpdateFrame = -1;

    void Update() override { lastUpdateFrame = engine::Time::frameCount(); }
    void OnConnectedToMaster() override { Note("ConnectedToMaster"); }
    void OnJoinedRoom() override { Note("JoinedRoom"); }
    void OnLeftRoom() override { Note("LeftRoom"); }
    // Keeps only the number of rooms, so an empty list reads "RoomList:0".
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override { Note("RoomList:" + std::to_string(rooms.size())); }
    void OnLeftLobby() override { Note("LeftLobby"); }
    void OnDisconnected(DisconnectCause) override { Note("Disconnected"); }
    void OnPlayerEnteredRoom(const Player& p) override { Note("Entered:" + p.nickName); }
    void OnRoomPropertiesUpdate(const PropertyTable& changed) override { Note("Room:" + ToString(changed)); }
    void OnPlayerPropertiesUpdate(const Player& p, const PropertyTable& changed) override {
        // Carries the actor number and only the changed keys, for example
        // "Player1:{PlayerLoadedLevel=true}".
        Note("Player" + std::to_string(p.actorNumber) + ":" + ToString(changed));
    }

    // "at frame start": this frame's updates have not run yet.
    bool allAtFrameStart = true;

private:
    // Records the text and checks the timing. If Update last ran in frame 7 and the count still
    // stands at 7, the callback came after this frame's updates and the flag drops; at the start
    // of frame 8 the test is 7 >= 8 and the flag stays. Nothing sets it back to true, so one late
    // callback marks the whole run.
    void Note(const std::string& what) {
        heard.push_back(what);
        if (lastUpdateFrame >= engine::Time::frameCount()) allAtFrameStart = false;
    }
};

// The remote-call side of a truck template.
class TruckCalls : public engine::Component {
public:
    NetworkView* view = nullptr;
    // Copied during Awake, because reading the id later could not show whether it was already
    // there when Awake ran.
    std::int32_t viewIdInAwake = 0;
    bool mineAtStart = false;
    int missiles = 0;
    // One line per TakeDamage call, which lets a test check count, arguments, attacker and sender
    // together.
    std::vector<std::string> hits;
    double lastTimestamp = 0;

    // Needs a NetworkView on the same object, since the lookup result is used at once. The "Truck"
    // template therefore adds the view before this component.
    void Awake() override {
        view = gameObject().GetComponent<NetworkView>();
        viewIdInAwake = view->viewId();
        // The name given here is the one callers pass to RPC or Rpc; a call under a name that is
        // not registered is logged as "no such method".
        view->RegisterRpc("TakeDamage", this, &TruckCalls::TakeDamage);
        view->RegisterRpc("RPCAddMissilePickup", this, &TruckCalls::RPCAddMissilePickup);
    }
    void Start() override { mineAtStart = view->IsMine(); }

    // The first three parameters come from the caller, while `info` is filled in on delivery and
    // is not counted as an argument. Both floats are cut to whole numbers, so 20.0f and 7.0f with
    // Solo as attacker and sender give "20@7 by Solo from Solo". A null attacker reads "nobody", a
    // null sender "?".
    void TakeDamage(float damage, float hitTime, const Player* attacker, const MessageInfo& info) {
        hits.push_back(std::to_string(static_cast<int>(damage)) + "@" + std::to_string(static_cast<int>(hitTime)) +
                       " by " + (attacker ? attacker->nickName : "nobody") + " from " +
                       (info.sender ? info.sender->nickName : "?"));
        lastTimestamp = info.SentServerTime;
    }
    // Takes no MessageInfo, which shows that a method may leave it out. It adds up, so a call that
    // ran twice would show in the total.
    void RPCAddMissilePickup(int count) { missiles += count; }
};

// Gives each test an engine fixture, the "Truck" template, the "Arena" scene and a room client
// that has been reset.
class RoomServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefabs::Register("Truck", [](engine::GameObject& root) {
            root.AddComponent<NetworkView>();
            root.AddComponent<TruckCalls>();
        });
        // The marker object exists only in this scene, so finding it proves that the scene was
        // really built and not just named as active.
        engine::SceneManager::Register("Arena", [](engine::Scene& s) { s.CreateGameObject("ArenaMarker"); });
        // The service is reached through one shared instance, so without the reset a room or
        // connection from an earlier test could carry over into the next.
        service().client().Reset();
    }

    static RoomService& service() { return RoomService::Instance(); }

    Listener* AddListener(const std::string& name) { return fx.Create(name)->AddComponent<Listener>(); }

    // Steps engine frames (and the remote clients) in real time until `done` holds.
    bool RunUntil(const std::function<bool()>& done, std::vector<TestClient*> remotes = {}, double seconds = 3.0) {
        // Each round steps the engine, which also drives the service's own client, then polls the
        // remotes, and only then asks `done`. Clients outside `remotes` make no progress here, so
        // a test must pass each one whose traffic it waits for.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            fx.Step();
            for (TestClient* r : remotes) r->client.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A last look after the deadline, for a condition that came true during the final sleep.
        return done();
    }

    engine::EngineFixture fx;
};

// Three listeners differ only in whether they are enabled, disabled or on an inactive object, and
// offline mode makes the order of callbacks predictable.
TEST_F(RoomServiceTest, CallbacksArriveAtFrameStartForEnabledComponentsOnly) {
    Listener* awake = AddListener("Lobby");
    Listener* disabled = AddListener("Off");
    disabled->setEnabled(false);
    Listener* inactive = AddListener("Hidden");
    inactive->gameObject().SetActive(false);
    // Gives the enabled listener an Update before anything happens, so that its frame check has a
    // frame to compare with.
    fx.Step();

    ASSERT_TRUE(service().SetOfflineMode(true));
    ASSERT_TRUE(service().JoinLobby());
    fx.Step();
    // The room state changes inside this call, but its callbacks wait: the two entries heard so
    // far are ConnectedToMaster and RoomList:0 from the previous step.
    ASSERT_TRUE(service().JoinRandomRoom({{"gameType", Value(1)}}, 4));
    EXPECT_TRUE(service().InRoom());
    EXPECT_TRUE(service().IsMasterClient());
    EXPECT_EQ(awake->heard.size(), 2u) << "nothing is delivered inside the call";
    fx.Step();
    EXPECT_EQ(awake->heard,
              (std::vector<std::string>{"ConnectedToMaster", "RoomList:0", "LeftLobby", "JoinedRoom"}));
    EXPECT_TRUE(awake->allAtFrameStart);
    EXPECT_TRUE(disabled->heard.empty());
    EXPECT_TRUE(inactive->heard.empty());

    // Re-enabled, it hears what comes next.
    disabled->setEnabled(true);
    // The comparison below is against the full list, so it also proves that callbacks missed while
    // disabled are not replayed.
    service().SetLocalPlayerProperties({{"PlayerLoadedLevel", Value(true)}});
    fx.Step();
    EXPECT_EQ(disabled->heard, (std::vector<std::string>{"Player1:{PlayerLoadedLevel=true}"}));
    // Player numbers count from 0 while actor numbers start at 1 here: the listener heard
    // "Player1" for the player whose number is 0. A player who is not in the room gives -1.
    EXPECT_EQ(service().GetPlayerNumber(service().LocalPlayer()), 0);
    EXPECT_EQ(service().GetPlayerNumber(Player{}), -1);
}

// Follows one offline truck from creation through calls that succeed and calls that are refused to
// its destruction.
TEST_F(RoomServiceTest, OfflineNetworkedObjectsTakeTheirIdBeforeAwakeAndTakeCalls) {
    // Set before joining, because the hit text further down expects this name for both attacker
    // and sender.
    service().SetNickName("Solo");
    service().SetOfflineMode(true);
    service().JoinRandomRoom({}, 4);
    engine::GameObject* truck = service().Instantiate("Truck", {0, 1, 0}, engine::Quaternion::identity());
    ASSERT_NE(truck, nullptr);
    auto* calls = truck->GetComponent<TruckCalls>();
    EXPECT_NE(calls->viewIdInAwake, 0);
    EXPECT_EQ(truck->transform().position(), engine::Vector3(0, 1, 0));
    // Start runs in this step, and `mineAtStart` is filled there.
    fx.Step();
    EXPECT_TRUE(calls->mineAtStart);
    EXPECT_EQ(calls->view->Owner()->actorNumber, service().LocalPlayer().actorNumber);

    // Even offline, AllViaServer keeps the delay of a round trip, so the count is still 0 after
    // the call and 2 after the next step.
    EXPECT_TRUE(calls->view->RPC("RPCAddMissilePickup", RpcTarget::AllViaServer, 2));
    EXPECT_EQ(calls->missiles, 0) << "through the server: on the next frame";
    fx.Step();
    EXPECT_EQ(calls->missiles, 2);
    // With All, the local copy runs inside the call, so the hit is checked without a step. The
    // player pointer arrives at the method as its attacker.
    EXPECT_TRUE(calls->view->RPC("TakeDamage", RpcTarget::All, 20.0f, 7.0f, &service().LocalPlayer()));
    ASSERT_EQ(calls->hits.size(), 1u);
    EXPECT_EQ(calls->hits[0], "20@7 by Solo from Solo");
    // Arguments that do not fit the method are refused and logged, not converted.
    EXPECT_TRUE(calls->view->RPC("RPCAddMissilePickup", RpcTarget::All, "two"));
    // Returns true although the method never runs: the result does not report whether the
    // arguments fitted. Only the log and the unchanged counters show the refusal.
    EXPECT_TRUE(calls->view->RPC("TakeDamage", RpcTarget::All, 20.0f));
    EXPECT_TRUE(calls->view->RPC("NoSuchMethod", RpcTarget::All));
    EXPECT_EQ(calls->missiles, 2);
    EXPECT_EQ(calls->hits.size(), 1u);
    EXPECT_TRUE(engine::LogSink::Contains("argument 1 is string, expected int"));
    EXPECT_TRUE(engine::LogSink::Contains("takes 3 argument(s), got 1"));
    EXPECT_TRUE(engine::LogSink::Contains("no such method"));

    // Read before Destroy, since the view goes away together with its object.
    const std::int32_t id = calls->view->viewId();
    EXPECT_TRUE(service().Destroy(truck));
    fx.Step();
    EXPECT_EQ(service().FindView(id), nullptr);
    EXPECT_EQ(fx.scene().Find("Truck"), nullptr);
    EXPECT_EQ(service().Instantiate("NoTemplate", {}, engine::Quaternion::identity()), nullptr);
    EXPECT_TRUE(service().client().Objects().empty()) << "an unknown template registers nothing";
}

// Plays a whole session over loopback with the service on one side and a bare room client on the
// other. The remote creates the room, which makes it the master and lets it choose the scene at
// the end.
TEST_F(RoomServiceTest, OnlineObjectsCallsStateAndScenesFromAnotherClient) {
    RoomServerConfig config;
    // Port 0 lets the system pick a free port, so the real one must be read from server.port()
    // after Start.
    config.port = 0;
    RoomServerThread server(config);
    ASSERT_TRUE(server.Start());

    TestClient remote("Remote");
    remote.client.Connect(Endpoint{"127.0.0.1", server.port()});
    ASSERT_TRUE(RunUntil([&] { return remote.client.IsConnectedAndReady(); }, {&remote}));
    RoomOptions options;
    options.customRoomProperties = {{"gameType", Value(1)}};
    // The service joins below by filtering on gameType, so the room offers that key to the lobby.
    options.customRoomPropertiesForLobby = {"gameType"};
    remote.client.CreateRoom("Room 4321", options);
    ASSERT_TRUE(RunUntil([&] { return remote.client.InRoom(); }, {&remote}));

    Listener* lobby = AddListener("Lobby");
    ASSERT_TRUE(service().ConfigureFromArguments({"game", "--server", "127.0.0.1:" + std::to_string(server.port())}));
    service().SetNickName("Local");
    // Needed for the last part, where the remote's SetRoomScene has to load "Arena" on this side
    // too.
    service().SetAutomaticallySyncScene(true);
    ASSERT_TRUE(service().ConnectUsingSettings());
    ASSERT_TRUE(RunUntil([&] { return service().IsConnectedAndReady(); }, {&remote}));
    service().JoinRandomRoom({{"gameType", Value(1)}}, 4);
    ASSERT_TRUE(RunUntil([&] { return service().InRoom(); }, {&remote}));
    EXPECT_FALSE(service().IsMasterClient());
    EXPECT_EQ(service().MasterClient()->nickName, "Remote");

    // The remote's truck is built here from the template, owned by the remote.
    auto remoteTruck = remote.client.Instantiate("Truck", {5, 0, 0}, {});
    ASSERT_TRUE(RunUntil([&] { return service().FindView(remoteTruck->viewId) != nullptr; }, {&remote}));
    NetworkView* view = service().FindView(remoteTruck->viewId);
    auto* calls = view->gameObject().GetComponent<TruckCalls>();
    fx.Step();
    EXPECT_FALSE(calls->mineAtStart);
    EXPECT_EQ(view->Owner()->nickName, "Remote");
    EXPECT_EQ(view->gameObject().transform().position(), engine::Vector3(5, 0, 0));

    // A call from the remote arrives with its arguments, the sender and its timestamp.
    const std::int32_t localActor = service().LocalPlayer().actorNumber;
    // A player travels as a PlayerRef with the actor number and is turned back into a Player here,
    // hence "by Local". All also runs the call at the sender, which gives the remote its own copy
    // of the timestamp to compare.
    remote.client.Rpc(remoteTruck->viewId, "TakeDamage", RpcTarget::All,
                      {Value(100.0f), Value(3.0f), Value(PlayerRef{localActor})});
    ASSERT_TRUE(RunUntil([&] { return calls->hits.size() == 1; }, {&remote}));
    EXPECT_EQ(calls->hits[0], "100@3 by Local from Remote");
    ASSERT_EQ(remote.seen.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls->lastTimestamp, remote.seen.calls[0].timestamp);

    // Our own truck streams its state to the remote.
    engine::GameObject* mine = service().Instantiate("Truck", {1, 0, 1}, engine::Quaternion::identity());
    ASSERT_NE(mine, nullptr);
    int sent = 0;
    // Each send takes the next number, 1, 2, 3 and so on, which makes the order visible at the
    // receiver. The second handler is null because this side only sends.
    mine->GetComponent<NetworkView>()->SetStateSync([&] { return std::vector<Value>{Value(++sent)}; }, nullptr);
    struct StateSeen : rooms::testing::RecordingListener {
        std::vector<std::int32_t> states;
        void OnViewState(const msg::ViewStateEvent& e) override { states.push_back(*e.values[0].get<std::int32_t>()); }
    } stateSeen;
    // Replaces the remote's recorder, so from here on `remote.seen` gets nothing more.
    remote.client.SetListener(&stateSeen);
    ASSERT_TRUE(RunUntil([&] { return stateSeen.states.size() >= 3; }, {&remote}));
    // Checks that states never arrive out of order; a skipped number would still pass.
    EXPECT_TRUE(std::is_sorted(stateSeen.states.begin(), stateSeen.states.end()));
    EXPECT_TRUE(stateSeen.spawned.empty() || stateSeen.spawned[0].templateName == "Truck");

    // The remote destroys its truck: gone here too. Ours cannot be destroyed by it.
    EXPECT_FALSE(remote.client.Destroy(mine->GetComponent<NetworkView>()->viewId()));
    remote.client.Destroy(remoteTruck->viewId);
    ASSERT_TRUE(RunUntil([&] { return service().FindView(remoteTruck->viewId) == nullptr; }, {&remote}));
    // Lets the removal finish in the scene, so that the count below finds only our own truck.
    fx.Step();
    EXPECT_EQ(fx.scene().FindObjectsOfType<TruckCalls>().size(), 1u);

    // The master loads a scene for the room: this client follows.
    remote.client.SetRoomScene("Arena");
    ASSERT_TRUE(RunUntil([&] { return engine::SceneManager::GetActiveSceneName() == "Arena"; }, {&remote}));
    EXPECT_NE(fx.scene().Find("ArenaMarker"), nullptr);
    EXPECT_TRUE(lobby->allAtFrameStart);

    service().Disconnect();
    remote.client.Disconnect();
}

// Subscribes to the countdown's expiry while enabled, as the match manager does.
class StartListener : public engine::Component {
public:
    int expiries = 0;
    void OnEnable() override {
        // The event is static and outlives the component, while the callback captures `this`.
        // Passing `this` as owner lets OnDisable remove exactly this subscription before the
        // object goes.
        CountdownTimer::OnCountdownTimerHasExpired.Subscribe([this] { ++expiries; }, this);
    }
    void OnDisable() override { CountdownTimer::OnCountdownTimerHasExpired.UnsubscribeOwner(this); }
};

// Walks the timer through a start in the past, its single expiry, an unrelated room change and a
// second start.
TEST_F(RoomServiceTest, StartCountdownShowsTheRemainingTimeAndExpiresOnce) {
    service().SetOfflineMode(true);
    service().JoinRandomRoom({}, 4);
    auto* timer = fx.Create("Countdown")->AddComponent<CountdownTimer>();
    auto* label = fx.Create("Caption")->AddComponent<engine::Text>();
    timer->Text = label;
    auto* listening = fx.Create("Manager")->AddComponent<StartListener>();
    auto* away = fx.Create("Away")->AddComponent<StartListener>();
    away->setEnabled(false);
    std::vector<std::string> shown;
    timer->onTextChanged.Subscribe([&](const std::string& t) { shown.push_back(t); });
    fx.Step();
    EXPECT_EQ(label->text, "");

    // Started two seconds ago on the server clock: three seconds remain.
    service().SetRoomProperties({{"StartTime", Value(static_cast<float>(service().Time() - 2.0))}});
    fx.Step();
    EXPECT_TRUE(timer->isTimerRunning());
    // rfind with position 0 tests for a prefix. The last digits are left open because a little
    // time passes after StartTime is set, so just under 3 seconds remain.
    EXPECT_EQ(label->text.rfind("Game starts in 2.9", 0), 0u) << label->text;
    // Stops about 0.1 s before the end; the next 0.2 s step crosses it, so the expiry is pinned to
    // that short window.
    fx.StepRealSeconds(2.9);
    EXPECT_EQ(listening->expiries, 0);
    fx.StepRealSeconds(0.2);
    EXPECT_EQ(listening->expiries, 1);
    EXPECT_EQ(away->expiries, 0) << "a disabled listener is not subscribed";
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(shown.back(), "");
    EXPECT_FALSE(timer->isTimerRunning());

    // Other room changes do not raise it again; a new start time does.
    service().SetRoomProperties({{"gameOver", Value(true)}});
    fx.StepRealSeconds(0.5);
    EXPECT_EQ(listening->expiries, 1);
    // SetStartTime is static and takes no duration, so the length comes from this field: 1.1 s is
    // enough to pass 1.0 s.
    timer->Countdown = 1.0f;
    CountdownTimer::SetStartTime();
    fx.StepRealSeconds(1.1);
    EXPECT_EQ(listening->expiries, 2);
}

}  // namespace

// Name plates: bots' names and flags, other players' nick names and "PlayerCountry" flags, no
// plate over the local player's own truck, the health bar, and facing the camera.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Prefabs.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Slider.h"
#include "game/combat/HealthAndDamage.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HealthUIKit.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomServerThread.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/kits/rooms/RoomTestSupport.h"
#include "tests/kits/rooms/ServiceRoomSupport.h"

namespace {

using rooms::RoomService;
using rooms::Value;

// A truck's root with its health and race progress, and the plate on a child of the root:
// the plate's panel carries the name, the health bar and the flag.
HealthUIKit* BuildTruck(engine::GameObject& root, bool networked) {
    engine::Scene& scene = root.scene();
    if (networked) root.AddComponent<rooms::NetworkView>();
    root.AddComponent<PlayerPositionController>();
    root.AddComponent<HealthAndDamage>();
    engine::GameObject* plateObject = scene.CreateGameObject("Plate", &root.transform());
    plateObject->transform().setLocalPosition({0, 3, 0});
    auto* plate = plateObject->AddComponent<HealthUIKit>();
    engine::GameObject* panel = scene.CreateGameObject("Panel", &plateObject->transform());
    plate->healthPanel = engine::Ref<engine::GameObject>(panel);
    plate->enemyName = engine::Ref<engine::Text>(scene.CreateGameObject("Name", &panel->transform())->AddComponent<engine::Text>());
    plate->healthSlider = engine::Ref<engine::Slider>(scene.CreateGameObject("Health", &panel->transform())->AddComponent<engine::Slider>());
    plate->countryFlagImg = engine::Ref<engine::Image>(scene.CreateGameObject("Flag", &panel->transform())->AddComponent<engine::Image>());
    return plate;
}

class Plates : public hud_test::HudTest {
protected:
    // A truck that is not on the network, as bots are; its race progress as the bot creator
    // leaves it.
    HealthUIKit* LocalTruck(const std::string& name, bool isAI, const std::string& driver, const std::string& country) {
        scene().BeginConstruction();
        engine::GameObject* root = Create(name);
        HealthUIKit* plate = BuildTruck(*root, false);
        auto* racer = root->GetComponent<PlayerPositionController>();
        racer->isAI = isAI;
        racer->PlayerName = driver;
        racer->playerCountry = country;
        scene().EndConstruction();
        return plate;
    }
};

TEST_F(Plates, TrucksOffTheNetworkShowTheirDriversNameAndFlag) {
    auto german = RegisterFlag("de");
    auto fallback = RegisterFlag("us");
    struct Case {
        bool isAI;
        const char* country;
        std::shared_ptr<engine::Sprite> flag;
    };
    for (const Case& c : {Case{true, "DE", german}, Case{false, "DE", german}, Case{true, "", fallback}}) {
        HealthUIKit* plate = LocalTruck("Bot", c.isAI, "Marta", c.country);
        Step();
        EXPECT_TRUE(plate->gameObject().activeInHierarchy());
        EXPECT_EQ(plate->enemyName->text, "Marta");
        EXPECT_EQ(plate->countryFlagImg->sprite, c.flag) << "country \"" << c.country << "\"";
        engine::Destroy(&plate->transform().parent()->gameObject());
        Step();
    }
}

TEST_F(Plates, PlateWithoutRaceProgressOrFlagImageLeavesWhatItCannotFill) {
    RegisterFlag("de");
    HealthUIKit* bot = LocalTruck("Bot", true, "Marta", "DE");
    bot->countryFlagImg.reset();  // the flag is optional
    scene().BeginConstruction();
    engine::GameObject* crate = Create("Crate");  // no race progress above this plate
    auto* bare = Create("Plate", &crate->transform())->AddComponent<HealthUIKit>();
    bare->enemyName = engine::Ref<engine::Text>(crate->AddComponent<engine::Text>());
    bare->enemyName->text = "placeholder";
    scene().EndConstruction();
    Step();
    EXPECT_EQ(bot->enemyName->text, "Marta");
    EXPECT_EQ(bare->enemyName->text, "placeholder");
}

TEST_F(Plates, HealthBarFollowsTheTrucksHealthAndThePanelFacesTheCamera) {
    HealthUIKit* plate = LocalTruck("Bot", true, "Marta", "DE");
    Step();
    ASSERT_TRUE(plate->healthAndDamage);
    EXPECT_FLOAT_EQ(plate->healthSlider->value(), 1.0f);
    plate->healthAndDamage->health = 35;
    Step();
    EXPECT_FLOAT_EQ(plate->healthSlider->value(), 0.35f);

    engine::GameObject* cameraObject = Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().setPosition({20, 8, -15});
    Step();
    engine::Transform& panel = plate->healthPanel->transform();
    engine::Vector3 toCamera = (cameraObject->transform().position() - panel.position()).normalized();
    EXPECT_NEAR(engine::Vector3::Dot(panel.forward(), toCamera), 1.0f, 1e-4f);
    EXPECT_NEAR(engine::Vector3::Dot(panel.right(), engine::Vector3::up()), 0.0f, 1e-4f);  // kept upright

    // Another camera drawing over the main one (an intro or finish camera): the plate turns to
    // the camera whose picture is on screen, never showing its back there.
    engine::GameObject* introObject = Create("Intro Camera");
    introObject->AddComponent<engine::Camera>()->depth = 1;
    introObject->transform().setPosition({-25, 3, 10});
    Step();
    toCamera = (introObject->transform().position() - panel.position()).normalized();
    EXPECT_NEAR(engine::Vector3::Dot(panel.forward(), toCamera), 1.0f, 1e-4f);
}

// ---- networked trucks, against a second client on an in-process server ---------------------

class NetworkedPlates : public Plates {
protected:
    NetworkedPlates() {
        engine::Prefabs::Register("HudTruck", [](engine::GameObject& root) { BuildTruck(root, true); });
        rooms::RoomServerConfig config;
        config.port = 0;
        server = std::make_unique<rooms::RoomServerThread>(config);
        remote = std::make_unique<rooms::testing::TestClient>("Ranger");
    }
    ~NetworkedPlates() override {
        remote->client.Disconnect();
        RoomService::Instance().Disconnect();
        Step(2);
        remote.reset();
        server.reset();
    }

    // Frames until `done` holds, letting the remote client talk meanwhile.
    bool Run(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            remote->client.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // This client makes the room; the remote player joins it with its country set.
    void RoomWithRemote(const rooms::PropertyTable& remoteProperties) {
        ASSERT_TRUE(server->Start());
        auto& room = RoomService::Instance();
        rooms::RoomOptions options;
        options.maxPlayers = 4;
        ASSERT_TRUE(rooms::testing::ServiceHostsRoomWithRemote(*remote, server->port(), "Plates", options,
                                                               [this](const auto& done) { return Run(done); }));
        remote->client.SetPlayerProperties(remote->client.LocalPlayer().actorNumber, remoteProperties);
        ASSERT_TRUE(Run([&] {
            const rooms::Player* p = room.GetPlayer(remote->client.LocalPlayer().actorNumber);
            return p && p->customProperties.size() >= remoteProperties.size();
        }));
    }

    // The remote player's truck as this client builds it.
    HealthUIKit* RemoteTruck() {
        remote->client.Instantiate("HudTruck", rooms::Vec3{5, 0, 5}, rooms::Quat{});
        HealthUIKit* plate = nullptr;
        Run([&] {
            for (auto* p : scene().FindObjectsOfType<HealthUIKit>(true))
                if (!p->gameObject().GetComponentInParent<rooms::NetworkView>()->IsMine()) plate = p;
            return plate != nullptr;
        });
        Step();  // its first frame
        return plate;
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    std::unique_ptr<rooms::testing::TestClient> remote;
};

TEST_F(NetworkedPlates, AnotherPlayersTruckShowsTheNickNameAndTheFlagOfPlayerCountry) {
    auto brazil = RegisterFlag("br");
    RoomWithRemote({{MultiPlayerGame::PLAYER_COUNTRY, Value("BR")}});
    HealthUIKit* plate = RemoteTruck();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->gameObject().activeInHierarchy());
    EXPECT_EQ(plate->enemyName->text, "Ranger");
    EXPECT_EQ(plate->countryFlagImg->sprite, brazil);
    // the name also goes to the truck's race progress, for the leaderboard
    EXPECT_EQ(plate->transform().parent()->gameObject().GetComponent<PlayerPositionController>()->PlayerName, "Ranger");
}

TEST_F(NetworkedPlates, ACountryThatIsNotTextShowsNoFlag) {
    RegisterFlag("us");
    RoomWithRemote({{MultiPlayerGame::PLAYER_COUNTRY, Value(7)}});
    HealthUIKit* plate = RemoteTruck();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->enemyName->text, "Ranger");
    EXPECT_EQ(plate->countryFlagImg->sprite, nullptr);
}

TEST_F(NetworkedPlates, NoPlateOverTheLocalPlayersOwnTruck) {
    RoomWithRemote({{MultiPlayerGame::PLAYER_COUNTRY, Value("BR")}});
    engine::GameObject* own = RoomService::Instance().Instantiate("HudTruck", {0, 0, 0}, engine::Quaternion::identity());
    ASSERT_NE(own, nullptr);
    HealthUIKit* plate = own->GetComponentInChildren<HealthUIKit>(true);
    Step();
    EXPECT_FALSE(plate->gameObject().activeSelf());
    plate->setPlayerUI(true);  // a scene event may still bring it back
    EXPECT_TRUE(plate->gameObject().activeSelf());
}

}  // namespace

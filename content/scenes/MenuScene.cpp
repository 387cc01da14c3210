/*
 * Builds the menu scene, partly in code and partly from interface data. Registration prepares the
 * templates, sprites and sounds and hands one build function to the scene manager under two names.
 * That function makes the yard, the rivals, the lobby and the garage before the interface, because
 * the interface's manifest can refer to objects that already exist, and it connects the garage at
 * the end. A rival table or manifest that cannot be read is logged and its step ends early, while
 * the remaining steps still run.
 */
#include "content/scenes/MenuScene.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/FlagStandIn.h"
#include "content/scenes/GarageSet.h"
#include "content/scenes/LobbyScreen.h"
#include "content/scenes/MenuPictures.h"
#include "content/ui/InterfaceBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/lobby/RivalCountryData.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/menus/BackController.h"
#include "game/menus/MainMenuManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using json = nlohmann::json;
using ui::InterfaceBuilder;

// Round helmet pictures, one colour per lobby player number.
void registerHelmets() {
    // The position in this table becomes the number in the sprite's name, "Helmets/0" to
    // "Helmets/3", so reordering the colours changes which player gets which.
    const Color colours[] = {{0.90f, 0.22f, 0.18f, 1}, {0.20f, 0.45f, 0.92f, 1}, {0.25f, 0.75f, 0.30f, 1},
                             {0.98f, 0.75f, 0.15f, 1}};
    constexpr int kSize = 32;
    for (int n = 0; n < 4; ++n) {
        std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // 15.5 is the middle of pixels 0 to 31, which keeps the circle centred on the
                // even-sized picture.
                float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                // Pixels outside the circle keep their zero bytes and so stay transparent around
                // the helmet.
                if (r > 15) continue;
                bool visor = y > 12 && y < 19 && x > 14;  // the visor faces right
                Color c = visor ? Color(0.1f, 0.1f, 0.12f, 1) : colours[n];
                std::uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
                p[0] = static_cast<std::uint8_t>(c.r * 255);
                p[1] = static_cast<std::uint8_t>(c.g * 255);
                p[2] = static_cast<std::uint8_t>(c.b * 255);
                p[3] = 255;
            }
        std::string name = "Helmets/" + std::to_string(n);
        engine::Resources::Register<engine::Sprite>(name, engine::Sprite::FromPixels(name, kSize, kSize, std::move(rgba)));
    }
}

// A chequered racing flag, 8 by 6 squares.
std::shared_ptr<engine::Sprite> chequeredFlag() {
    constexpr int kW = 64, kH = 48, kSquare = 8;
    // Every byte starts at 255, opaque white. The dark squares lower only the three colour bytes
    // to 24 and leave alpha alone. Pixel (8, 0) gives 1 + 0, which is odd and dark; (8, 8) gives 1
    // + 1 and stays white.
    std::vector<std::uint8_t> rgba(kW * kH * 4, 255);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (((x / kSquare) + (y / kSquare)) % 2 == 1)
                for (int c = 0; c < 3; ++c) rgba[static_cast<size_t>((y * kW + x) * 4 + c)] = 24;
    return engine::Sprite::FromPixels("Chequered", kW, kH, std::move(rgba));
}

// The interface's short sounds: the count-up's tick and the typewriter's clatter.
void registerSounds() {
    engine::Resources::Register<engine::AudioClip>(
        "UI/coin", engine::AudioClip::FromTone("UI/coin", 0.05f, {engine::Waveform::Sine, 1320, 0.25f}));
    engine::Resources::Register<engine::AudioClip>(
        "UI/typing", engine::AudioClip::FromTone("UI/typing", 0.08f, {engine::Waveform::Noise, 900, 0.08f}));
}

GameObject* solid(engine::Scene& scene, const std::string& name, engine::PrimitiveType shape, Vector3 at, Vector3 size,
                  Color colour, engine::Transform* parent = nullptr) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().setPosition(at);
    o->AddComponent<engine::MeshRenderer>(shape, size, colour);
    return o;
}

// The yard behind the menus: ground, tyre stacks, crates and the player's flag on its pole.
void buildYard(engine::Scene& scene) {
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().setPosition({0, 2.6f, -9});
    camera->transform().LookAt({1.5f, 2.2f, 0});
    camera->AddComponent<engine::Camera>();

    auto* air = scene.CreateGameObject("Sky")->AddComponent<engine::RenderSettings>();
    air->skyTopColor = {0.10f, 0.16f, 0.30f, 1};
    air->skyHorizonColor = {0.86f, 0.55f, 0.30f, 1};
    air->fogColor = {0.62f, 0.45f, 0.34f, 1};
    air->fogDensity = 0.012f;
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().setEulerAngles({25, -40, 0});
    sun->AddComponent<engine::Light>();

    solid(scene, "Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {200, 1, 200}, {0.42f, 0.36f, 0.29f, 1});
    const Vector3 tyres[] = {{5.5f, 0, 3}, {6.4f, 0, 3.6f}, {-1.5f, 0, 6}};
    // Three tyres to a stack, centred at heights 0.2, 0.6 and 1.0. Each is 0.38 high, so a thin
    // gap of 0.02 keeps their faces from touching.
    for (const Vector3& at : tyres)
        for (int k = 0; k < 3; ++k)
            solid(scene, "Tyre", engine::PrimitiveType::Cylinder, at + Vector3{0, 0.2f + 0.4f * static_cast<float>(k), 0},
                  {1.1f, 0.38f, 1.1f}, {0.08f, 0.08f, 0.09f, 1});
    // Each crate's height above the ground is half its size, 0.7 for 1.4 and 0.6 for 1.2, so that
    // it stands on the ground. Keep the two in step when resizing.
    solid(scene, "Crate", engine::PrimitiveType::Box, {-3, 0.7f, 5}, {1.4f, 1.4f, 1.4f}, {0.55f, 0.38f, 0.2f, 1});
    solid(scene, "Crate", engine::PrimitiveType::Box, {-4.3f, 0.6f, 5.6f}, {1.2f, 1.2f, 1.2f}, {0.5f, 0.34f, 0.18f, 1});

    solid(scene, "FlagPole", engine::PrimitiveType::Cylinder, {3.2f, 2.5f, 1}, {0.12f, 5, 0.12f}, {0.75f, 0.75f, 0.78f, 1});
    // The cloth is 2.4 wide around x 4.45, so its left edge falls at 3.25, right against the pole
    // at 3.2.
    GameObject* flag = solid(scene, "MenuFlag", engine::PrimitiveType::Box, {4.45f, 4.2f, 1}, {2.4f, 1.6f, 0.05f},
                             Color::white());
    auto* cloth = flag->GetComponent<engine::MeshRenderer>();
    cloth->material.unlit = true;
    // Slightly larger than the cloth and 0.04 nearer to the camera, which looks from negative z.
    // It therefore hides the cloth completely while it is shown, and the two faces do not fight
    // for the same depth.
    GameObject* standIn = solid(scene, "ChequeredFlag", engine::PrimitiveType::Box, {4.45f, 4.2f, 0.96f},
                                {2.44f, 1.64f, 0.05f}, Color::white());
    standIn->GetComponent<engine::MeshRenderer>()->material.texture = chequeredFlag();
    standIn->AddComponent<FlagStandIn>()->flag = engine::Ref<engine::MeshRenderer>(cloth);
}

// The rival countries of the bots: home countries, their rivals and their bot names.
void buildRivals(engine::Scene& scene) {
    auto* controller = scene.CreateGameObject("RivalsCountryController")->AddComponent<RivalsCountryController>();
    std::string path = std::string(GM_CONTENT_DIR) + "/lobby/rivals.json";
    std::ifstream in(path);
    json table;
    try {
        // A file that could not be opened also ends up here: parsing a failed stream throws a
        // parse error, so one handler covers both a missing file and bad syntax.
        table = json::parse(in);
    } catch (const json::exception& e) {
        engine::Debug::LogError("cannot read the rival table " + path + ": " + e.what());
        // The controller has been created by now and stays in the scene with an empty list.
        return;
    }
    for (const auto& entry : table) {
        // Each entry must be an object. A missing key falls back to the default given here, but a
        // value of another type throws.
        std::string code = entry.value("countryCode", "");
        // Each country gets an object of its own below the controller, named after its code, and
        // the controller's list keeps the order of the table.
        auto* data = scene.CreateGameObject(code, &controller->transform())->AddComponent<RivalCountryData>();
        data->countryCode = code;
        data->rivalsCountryCodes = entry.value("rivalsCountryCodes", std::vector<std::string>{});
        data->countryBotNames = entry.value("countryBotNames", "");
        controller->rivalCountryDataList.emplace_back(data);
    }
}

// A screen or popup of the manifest: a file of interface data built below `parent`, or
// {"object": name}, an object some other builder made already (the lobby's screen).
GameObject* buildEntry(const json& entry, engine::Transform* parent) {
    // Only entries given as a string use `parent`. An object found by name stays where its builder
    // put it.
    if (entry.is_string()) return InterfaceBuilder::BuildFile(InterfaceBuilder::DataPath(entry.get<std::string>()), parent).root;
    std::string name = entry.is_object() ? entry.value("object", "") : "";
    auto roots = engine::CurrentScene().RootObjects();
    // The condition covers both tests: with no root objects or no name the search is skipped and
    // the entry is reported below. The named object must exist before the interface is built.
    if (GameObject* found = roots.empty() || name.empty() ? nullptr : InterfaceBuilder::FindNear(*roots.front(), name))
        return found;
    engine::Debug::LogError("interface: menu/scene.json names " + entry.dump() + ", which is not in the scene");
    return nullptr;
}

// The interface: the controller's canvas with the header and the six screens, the popups on a
// canvas above it and the quit dialog above those, as menu/scene.json lists them.
void buildInterface() {
    std::string error;
    auto manifest = InterfaceBuilder::ReadFile(InterfaceBuilder::DataPath("menu/scene.json"), &error);
    if (!manifest) {
        engine::Debug::LogError("interface: " + error);
        return;
    }
    auto built = InterfaceBuilder::Build((*manifest)["root"], nullptr, "menu/scene.json");
    // The manager on the root holds the lists filled below, so without it the function stops
    // before building any screen.
    auto* menu = built.root ? built.root->GetComponent<MainMenuManager>() : nullptr;
    if (!menu) {
        engine::Debug::LogError("interface: menu/scene.json has no MainMenuManager on its root");
        return;
    }
    buildEntry((*manifest)["header"], &built.root->transform());
    // The order in the manifest becomes the index in menusList. An entry that yields no object is
    // left out and moves the later ones down by one.
    for (const auto& entry : (*manifest)["screens"])
        if (GameObject* screen = buildEntry(entry, &built.root->transform())) {
            screen->SetActive(false);  // the controller shows them
            menu->menusList.emplace_back(screen);
        }
    // The canvas is built without a parent, apart from the menu's root. Should it yield no object,
    // the popups are still built, just with no parent.
    GameObject* popups = InterfaceBuilder::Build((*manifest)["popupCanvas"], nullptr, "menu/scene.json").root;
    // Popups are numbered by their position in the manifest in the same way, so inserting one in
    // the middle renumbers those after it.
    for (const auto& entry : (*manifest)["popups"])
        if (GameObject* popup = buildEntry(entry, popups ? &popups->transform() : nullptr)) {
            popup->SetActive(false);
            menu->subMenusList.emplace_back(popup);
        }
    // popups of their own, outside the numbered list (the rating prompt)
    for (const auto& entry : manifest->value("overlays", json::array()))
        buildEntry(entry, popups ? &popups->transform() : nullptr);
    GameObject* dialogs = InterfaceBuilder::Build((*manifest)["dialogCanvas"], nullptr, "menu/scene.json").root;
    if (GameObject* dialog = buildEntry((*manifest)["exitDialog"], dialogs ? &dialogs->transform() : nullptr)) {
        dialog->SetActive(false);
        menu->exitDialog = engine::Ref<GameObject>(dialog);
    }
    // A wrong count means that the indices no longer match the expected screens or popups. It is
    // only logged; the menu stays as built.
    if (menu->menusList.size() != kMenuCount || menu->subMenusList.size() != kSubMenuCount)
        engine::Debug::LogError("interface: the menu scene has " + std::to_string(menu->menusList.size()) +
                                " screens and " + std::to_string(menu->subMenusList.size()) + " popups");
}

void buildMenuScene(engine::Scene& scene) {
    buildYard(scene);
    buildRivals(scene);
    GameObject* controller = scene.CreateGameObject("MenuController");
    controller->AddComponent<BackController>();
    BuildLobbyScreen(scene);  // its screen is the menus' lobby screen
    BuildGarageSet(scene);    // the hall behind the garage screen
    // Has to follow the lobby's builder, since a manifest entry can name an object made earlier
    // and buildEntry looks for it in the current scene.
    buildInterface();
    ConnectGarageSet(scene);
}

}  // namespace

// The comparison is case-sensitive: "UIscene" and "UIScene" pass, while "uiscene" does not.
bool IsMenuScene(const std::string& name) { return name == kMenuSceneName || name == kMenuSceneOtherName; }

// The build function is passed on, not called, so no scene object is created by it here.
void RegisterMenuScene() {
    RegisterLobbyTemplates();
    registerHelmets();
    registerSounds();
    RegisterMenuPictures();
    // the match manager comes back to "UIscene", the pause panel to "UIScene": one scene
    engine::SceneManager::Register(kMenuSceneName, buildMenuScene);
    engine::SceneManager::Register(kMenuSceneOtherName, buildMenuScene);
}

}  // namespace content

/*
 * Builds the online lobby as a tree of UI objects and wires it to one MultiLobbyPanel component.
 * The panel's object stays active and carries the logic, while a child screen holds the visible
 * rows and buttons and starts hidden. Player rows and bot rows use the same template, which has to
 * be registered before a row is created from it. The button handlers hold Refs to their targets
 * and test them at click time. The message popup and the name panel sit beside the lobby panel on
 * the canvas, so they do not depend on the screen being shown.
 */
#include "content/scenes/LobbyScreen.h"

#include "content/scenes/ArenaScene.h"

#include "content/scenes/LobbyRowLayout.h"
#include "content/scenes/LobbyScreenToggle.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lobby/DumyLobbyPlayerList.h"
#include "game/lobby/LobbyHooks.h"
#include "game/lobby/MultiInfoPanel.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/PlayerListEntry.h"
#include "game/lobby/PlayerNameHandler.h"
#include "game/menus/MainMenuManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::ui;

const Color kShade{0.05f, 0.06f, 0.08f, 0.88f};
const Color kRowShade{0.14f, 0.15f, 0.18f, 0.9f};
const Color kReadyGreen{0.35f, 0.9f, 0.35f, 1};

// Fills an empty root object with one lobby row and hands its parts to PlayerListEntry. The row is
// 64 high, so LobbyRowLayout's default step of 72 leaves 8 between neighbours.
void buildRow(GameObject& root) {
    root.layer = 5;
    root.AddComponent<engine::RectTransform>()->Place(kTop, {0, 0}, {620, 64});
    root.AddComponent<engine::Image>()->color = kRowShade;
    engine::Transform& t = root.transform();
    auto* entry = root.AddComponent<PlayerListEntry>();
    entry->PlayerColorImage = Ref<engine::Image>(Panel(t, "Flag", Color::white(), kLeft, {14, 0}, {64, 42}));
    entry->PlayerNameText = Ref<engine::Text>(Label(t, "Name", "", 28, Color::white(), kLeft, {96, 0}, {300, 50}));
    entry->PlayerNameText->alignment = engine::TextAnchor::MiddleLeft;
    // Despite its name, PlayerReadyButton holds a Text; it starts on the waiting caption, in step
    // with the ready mark being off.
    entry->PlayerReadyButton =
        Ref<engine::Text>(Label(t, "ReadyText", PlayerListEntry::kWaitingText, 24, Color::white(), kRight, {-70, 0}, {150, 50}));
    entry->PlayerReadyImage = Ref<engine::Image>(Panel(t, "ReadyMark", kReadyGreen, kRight, {-18, 0}, {36, 36}));
    entry->PlayerReadyImage->setEnabled(false);
    // The same green as the ready mark, so the entry's ready colour and the mark match.
    entry->readyColor = kReadyGreen;
}

// Returns the popup hidden, with its text and close button already wired. The lobby reference is
// kept only as a Ref inside the click handler.
MultiInfoPanel* buildInfoPopup(engine::Transform& canvas, MultiLobbyPanel& lobby) {
    GameObject* popup = Element(canvas, "MultiInfoPanel", kCentre, {0, 0}, {640, 260});
    popup->AddComponent<engine::Image>()->color = kShade;
    popup->AddComponent<engine::FocusScope>();  // the keys and the gamepad reach its control
    auto* info = popup->AddComponent<MultiInfoPanel>();
    info->msgTextView = Ref<engine::Text>(Label(popup->transform(), "Message", "", 30, Color::white(), kCentre, {0, 30}, {600, 120}));
    engine::Button* close = ButtonWithLabel(popup->transform(), "Close", "CLOSE", kBottom, {0, 24}, {220, 64});
    Ref<MultiLobbyPanel> panel(&lobby);
    close->onClick.Subscribe([panel] { if (panel) panel->OnCloseInfoClicked(); });
    // The field takes the button's whole object, not the Button component, so the control can be
    // shown or hidden with its label.
    info->cancelBtn = Ref<GameObject>(&close->gameObject());
    popup->SetActive(false);
    return info;
}

// The name panel covers the screen: the player names the truck's driver before anything else.
GameObject* buildNamePanel(engine::Transform& canvas, MultiLobbyPanel& lobby) {
    GameObject* panel = Fill(canvas, "SetNamePanel");
    panel->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.66f);
    panel->AddComponent<engine::FocusScope>();
    GameObject* box = Element(panel->transform(), "Box", kCentre, {0, 0}, {640, 300});
    box->AddComponent<engine::Image>()->color = Color(0.09f, 0.1f, 0.13f, 0.98f);
    engine::Transform& t = box->transform();
    Label(t, "Title", "YOUR NAME", 32, Color::white(), kTop, {0, -30}, {600, 50});
    GameObject* field = Element(t, "NameInput", kCentre, {0, 10}, {460, 64});
    field->AddComponent<engine::Image>()->color = kRowShade;
    auto* input = field->AddComponent<engine::InputField>();
    // Names are limited to 16 characters, which bounds what has to fit in the 440 wide text box.
    input->setCharacterLimit(16);
    input->textComponent = Ref<engine::Text>(Label(field->transform(), "Text", "", 28, Color::white(), kCentre, {0, 0}, {440, 56}));
    auto* placeholder = Label(field->transform(), "Placeholder", "Enter your name", 26, Color(1, 1, 1, 0.4f), kCentre, {0, 0}, {440, 56});
    input->placeholder = Ref<engine::Graphic>(placeholder);
    engine::Button* ok = ButtonWithLabel(t, "OK", "OK", kBottom, {0, 24}, {200, 64});
    panel->SetActive(false);  // the handler fills the field each time the panel opens
    // The handler is added while the panel is inactive, and both of its references are set before
    // this function returns, so they are in place by the first opening.
    auto* handler = panel->AddComponent<PlayerNameHandler>();
    handler->m_NameInput = Ref<engine::InputField>(input);
    handler->okButton = Ref<GameObject>(&ok->gameObject());
    Ref<PlayerNameHandler> h(handler);
    Ref<MultiLobbyPanel> lobbyRef(&lobby);
    // The handler takes the typed name before the panel closes and the menu refreshes; refreshing
    // first would leave the header a step behind. Each target is tested separately, so a missing
    // one does not stop the others.
    ok->onClick.Subscribe([h, lobbyRef] {
        if (h) h->OnNameChanged();
        if (lobbyRef) lobbyRef->showNamePanel(false);
        if (auto* menu = MainMenuManager::Instance.get()) menu->RefreshData();  // the header shows the name
    });
    return panel;
}

}  // namespace

// Entries are counted from zero, so entry 3 is "Race_Track_02-2" and entry 4, the fifth name, is
// kDemolitionScene. Inserting or reordering names shifts those positions. The list is built on the
// first call and the returned reference stays valid afterwards.
const std::vector<std::string>& OnlineArenaList() {
    // The online rotation starts at entry 3 and then runs 1, 2, 3 (entry 4, the demolition
    // arena, is for demolition only): the three race tracks that no arena card offers come
    // round online, with the stadium first in the list.
    static const std::vector<std::string> arenas = {"StadiumRaceTrack", "Race_Track_01", "Race_Track_03_Final",
                                                    "Race_Track_02-2", kDemolitionScene};
    return arenas;
}

// The key is the one that BuildLobbyScreen gives to both the player list and the bot list, so a
// change to buildRow alters both kinds of row.
void RegisterLobbyTemplates() { engine::Prefabs::Register(kPlayerRowTemplate, buildRow); }

// Creates the MultiLobbyPanel first because the popup, the name panel and the button handlers all
// need it, then fills in its references as each part is made.
void BuildLobbyScreen(engine::Scene& scene) {
    GameObject* canvas = Canvas(scene, "LobbyCanvas", 10);
    engine::Transform& c = canvas->transform();
    GameObject* panelObject = Element(c, "MultiLobbyPanel", kCentre, {0, 0}, {1280, 720});
    auto* lobby = panelObject->AddComponent<MultiLobbyPanel>();

    GameObject* screen = Fill(panelObject->transform(), "LobbyScreen");
    screen->AddComponent<engine::Image>()->color = kShade;
    screen->AddComponent<engine::FocusScope>();
    engine::Transform& s = screen->transform();
    Label(s, "Title", "ONLINE LOBBY", 40, Color::white(), kTop, {0, -40}, {800, 60});
    lobby->waitingText = Ref<engine::Text>(Label(s, "WaitingText", "Waiting for Players", 28, Color::white(), kTop, {0, -100}, {800, 50}));
    GameObject* rows = Element(s, "Insideinner", kTop, {0, -150}, {640, 300});
    rows->AddComponent<LobbyRowLayout>();
    lobby->Insideinner = Ref<GameObject>(rows);
    // The bot list begins 72 lower than the player list, one default row height, so its first row
    // lines up with the second player row. Changing rowHeight means changing this offset too.
    GameObject* botRows = Element(s, "DummyPlayerList", kTop, {0, -150 - 72}, {640, 300});
    botRows->AddComponent<LobbyRowLayout>();
    auto* dummies = panelObject->AddComponent<DumyLobbyPlayerList>();
    dummies->PlayerLIstObject = Ref<GameObject>(botRows);
    dummies->rowTemplate = kPlayerRowTemplate;
    lobby->dumyLobbyPlayerList = Ref<DumyLobbyPlayerList>(dummies);

    Ref<MultiLobbyPanel> self(lobby);
    engine::Button* start = ButtonWithLabel(s, "StartGameButton", "START", kBottomRight, {-40, 40}, {240, 76});
    start->onClick.Subscribe([self] { if (self) self->OnStartGameButtonClicked(); });
    // Built hidden with its click handler already attached, so showing the object is enough to
    // make the control usable.
    start->gameObject().SetActive(false);
    lobby->StartGameButton = Ref<engine::Button>(start);
    engine::Button* leave = ButtonWithLabel(s, "LeaveButton", "LEAVE", kBottomLeft, {40, 40}, {240, 76});
    leave->onClick.Subscribe([self] { if (self) self->OnLeaveGameButtonClicked(); });
    lobby->LeaveButton = Ref<GameObject>(&leave->gameObject());

    lobby->PlayerListEntryTemplate = kPlayerRowTemplate;
    lobby->mEnvList = OnlineArenaList();
    // Both panels are parented to the canvas, not to LobbyScreen, so hiding the screen does not
    // hide them.
    lobby->multiInfoPanel = Ref<MultiInfoPanel>(buildInfoPopup(c, *lobby));
    lobby->setNamePanel = Ref<GameObject>(buildNamePanel(c, *lobby));

    auto* toggle = panelObject->AddComponent<LobbyScreenToggle>();
    toggle->screen = Ref<GameObject>(screen);
    // Only the inner screen is switched off. Its parent keeps the lobby, the bot list and the
    // toggle active, so the toggle can show the screen again.
    screen->SetActive(false);
}

}  // namespace content

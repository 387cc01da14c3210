/*
 * Builds the match interface in code: the HUD canvas, the loading and results canvases, and the
 * pause panel. Each element is created under its parent and then stored in the component that uses
 * it, mainly HudMenuManager, EliminationModeController and HUDController. Elements needed only at
 * certain moments are wired first and then switched off, ready for those components to show. The
 * few parts that the caller needs are returned in a MatchHud. Object names matter too, as
 * BuildMatchClock finds the HUD by its canvas name.
 */
#include "content/scenes/MatchHud.h"

#include "content/audio/SoundPlacement.h"
#include "content/scenes/EliminationEndScreen.h"
#include "content/scenes/PausePanel.h"
#include "content/ui/InterfaceBuilder.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "content/scenes/HudGauges.h"
#include "content/scenes/KeyboardControls.h"
#include "engine/audio/AudioSource.h"
#include "game/hud/HUDController.h"
#include "game/hud/HudMenuManager.h"
#include "game/match/EliminationModeController.h"
#include "game/match/ReadyToGO.h"
#include "game/race/TimeTrialController.h"
#include "game/race/TimeTrialTimer.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/AnnouncerModal.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::ui;
using content::ui::InterfaceBuilder;

const Color kWhite = Color::white();
const Color kAmber{1.0f, 0.78f, 0.2f, 1};
const Color kShade{0, 0, 0, 0.45f};

// Switches an object off and returns a Ref to it, so creating, hiding and storing fit in one
// assignment. The pointer must not be null, and children are best added before or through the
// stored object, since hiding the parent covers them too.
Ref<GameObject> hidden(GameObject* o) {
    o->SetActive(false);
    return Ref<GameObject>(o);
}
}  // namespace

// The returned MatchHud carries the start countdown text, the elimination timer text, the loading
// screen and the results parent. Everything else is reached through the components on the canvas.
MatchHud BuildMatchHud(engine::Scene& scene) {
    MatchHud out;
    GameObject* canvas = Canvas(scene, "HUD Canvas", 0);
    engine::Transform& root = canvas->transform();
    auto* hud = canvas->AddComponent<HudMenuManager>();

    // race group: lap and position, top left
    GameObject* racing = Element(root, "RacingUI", kTopLeft, {20, -20}, {320, 110});
    Panel(racing->transform(), "Backdrop", kShade, kTopLeft, {0, 0}, {320, 110});
    hud->lapText = {Ref<engine::Text>(Label(racing->transform(), "LapText", "LAP: 1/1", 34, kWhite, kTopLeft, {16, -8}, {290, 46}))};
    hud->PositionText = {Ref<engine::Text>(Label(racing->transform(), "PositionText", "POS: 1/1", 34, kAmber, kTopLeft, {16, -58}, {290, 46}))};
    hud->racinUI = Ref<GameObject>(racing);

    // health bar and counters, top right
    Panel(root, "HealthBack", kShade, kTopRight, {-20, -20}, {360, 34});
    // The bar sits 5 inside its backdrop on each side: 350 by 24 within 360 by 34, with its corner
    // offset by 25 instead of 20. The horizontal fill lets the bar shorten without changing its
    // size or position.
    auto* health = Panel(root, "PlayerHealth", Color(0.2f, 0.85f, 0.3f, 1), kTopRight, {-25, -25}, {350, 24});
    health->type = engine::ImageType::Filled;
    health->fillMethod = engine::FillMethod::Horizontal;
    hud->PlayerHealth = Ref<engine::Image>(health);
    hud->missileCount = Ref<engine::Text>(Label(root, "MissileCount", "0", 30, kWhite, kTopRight, {-20, -64}, {160, 40}));
    Label(root, "MissileCaption", "MISSILES", 20, kAmber, kTopRight, {-190, -64}, {160, 40});
    hud->nitrosCount = Ref<engine::Text>(Label(root, "NitrosCount", "x0", 30, kWhite, kTopRight, {-20, -108}, {160, 40}));
    Label(root, "NitroCaption", "NITRO", 20, kAmber, kTopRight, {-190, -108}, {160, 40});

    // fire buttons, bottom right
    auto* gun = Panel(root, "BulletButton", Color(0.95f, 0.55f, 0.1f, 0.9f), kBottomRight, {-40, 40}, {150, 150});
    // A vertical fill lets the button image itself act as a gauge, while its caption is a separate
    // child label.
    gun->type = engine::ImageType::Filled;
    gun->fillMethod = engine::FillMethod::Vertical;
    Label(gun->gameObject().transform(), "Caption", "GUN", 26, kWhite, kCentre, {0, 0}, {150, 40});
    hud->bulletBtn = Ref<engine::Image>(gun);
    // The gun button takes 150 from an offset of 40, up to 190, so an offset of 210 leaves a gap
    // of 20 between the two buttons.
    auto* missileButton = Panel(root, "MissileButton", Color(0.85f, 0.15f, 0.1f, 0.9f), kBottomRight, {-210, 40}, {150, 150});
    Label(missileButton->gameObject().transform(), "Caption", "MISSILE", 24, kWhite, kCentre, {0, 0}, {150, 40});
    // a tap on the missile button fires from the stock (the gun is held with F or by the HUD)
    missileButton->gameObject().AddComponent<engine::Button>()->onClick.Subscribe(
        [hudRef = Ref<HudMenuManager>(hud)] {
            // The Ref is resolved at each tap, so a tap after the manager has gone does nothing.
            if (auto* h = hudRef.get()) h->ShootMissile();
        });

    // signs and banners, centre
    GameObject* wrong = Element(root, "WrongWay", kCentre, {0, 120}, {600, 90});
    Panel(wrong->transform(), "Back", Color(0.7f, 0.05f, 0.05f, 0.8f), kCentre, {0, 0}, {600, 90});
    Label(wrong->transform(), "Text", "WRONG WAY", 56, kWhite, kCentre, {0, 0}, {600, 90});
    // The sign's backdrop and text are children of this object, so one switch shows or hides the
    // whole sign.
    hud->wrongWay = hidden(wrong);
    GameObject* lap = Element(root, "LapComplete", kCentre, {0, 200}, {600, 90});
    Label(lap->transform(), "Text", "LAP COMPLETE", 56, kAmber, kCentre, {0, 0}, {600, 90});
    hud->LapCompleteGo = hidden(lap);
    GameObject* tutorial = Element(root, "Tutorial", kBottom, {0, 220}, {900, 70});
    Label(tutorial->transform(), "Text", "Arrows or WASD drive, Space fires a missile, F the gun, N the nitro", 26, kWhite,
          kCentre, {0, 0}, {900, 70});
    hud->TutorialText = hidden(tutorial);
    hud->resetCarButton = hidden(Element(root, "ResetCar", kBottomLeft, {40, 40}, {150, 70}));
    // Left empty here. BuildMatchClock adds the backdrop and the running clock to it, and finds it
    // through this field even while it is hidden.
    hud->demolitionTimer = hidden(Element(root, "DemolitionTimer", kTop, {0, -20}, {260, 60}));
    hud->gameOverMenu = hidden(Element(root, "GameOverMenu", kCentre, {0, 0}, {900, 600}));

    // start countdown caption ("Game starts in 3.25 seconds")
    out.startCountdownText = Ref<engine::Text>(Label(root, "StartCountdownText", "", 30, kWhite, kTop, {0, -140}, {900, 50}));

    // ready countdown: captions 3, 2, 1, GO over a dark overlay
    GameObject* readyObj = Element(root, "ReadyToGo", kCentre, {0, 0}, {1280, 720});
    auto* ready = readyObj->AddComponent<ReadyToGO>();
    // At 4000 by 4000 the overlay reaches well past its 1280 by 720 parent, so wider screens are
    // darkened to the edges as well.
    auto* black = Panel(readyObj->transform(), "BlackImage", Color(0, 0, 0, 0.25f), kCentre, {0, 0}, {4000, 4000});
    ready->blackImage = hidden(&black->gameObject());
    const char* captions[4] = {"3", "2", "1", "GO!"};
    // The order of TextArray is the order of the countdown: index 0 is "3" and index 3 is "GO!".
    // The captions share one position and start hidden, so two shown together would overlap.
    for (const char* c : captions)
        ready->TextArray.push_back(hidden(&Label(readyObj->transform(), std::string("Caption ") + c, c, 160, kAmber, kCentre,
                                                 {0, 40}, {600, 220})->gameObject()));
    // Runs after the loop so that it receives the component with its four captions already in
    // place.
    SoundPlacement::CountdownCaptions(*ready);

    // elimination and time-trial panels
    GameObject* panelObj = Element(root, "EliminationPanel", kTop, {0, -20}, {700, 120});
    // One controller serves both the elimination and the time-trial displays. Its own object stays
    // active, and only the groups inside it are hidden, so a mode can show its group without
    // touching the panel.
    auto* panel = panelObj->AddComponent<EliminationModeController>();
    GameObject* lastMan = Element(panelObj->transform(), "LastManUI", kTop, {0, 0}, {700, 80});
    panel->Position = Ref<engine::Text>(Label(lastMan->transform(), "Position", "", 28, kWhite, kLeft, {10, 0}, {220, 40}));
    panel->LapText = Ref<engine::Text>(Label(lastMan->transform(), "Lap", "", 28, kWhite, kCentre, {0, 0}, {220, 40}));
    panel->lastPlace = Ref<engine::Text>(Label(lastMan->transform(), "LastPlace", "", 28, kAmber, kRight, {-10, 0}, {240, 40}));
    panel->lastManUI = hidden(lastMan);
    // Placed 84 down, which clears the 80 high group above by 4. It is a separate group, so the
    // timer can be shown or hidden without the position, lap and last place texts.
    GameObject* lastManTime = Element(panelObj->transform(), "LastManTimeUI", kTop, {0, -84}, {300, 40});
    // The timer text is returned to the caller instead of being stored in the panel; the panel
    // keeps just the group that contains it.
    out.eliminationTimerText = Ref<engine::Text>(Label(lastManTime->transform(), "Timer", "", 30, kAmber, kCentre, {0, 0}, {300, 40}));
    panel->lastManTimeUI = hidden(lastManTime);
    // Occupies the same top position as LastManUI, so the two groups are meant to be shown one at
    // a time.
    GameObject* trial = Element(panelObj->transform(), "TimeTrialUI", kTop, {0, 0}, {400, 80});
    auto* timer = trial->AddComponent<TimeTrialTimer>();
    timer->TimerText = Ref<engine::Text>(Label(trial->transform(), "Timer", "0:00.00", 40, kWhite, kCentre, {0, 0}, {400, 60}));
    panel->timeTrialTimer = Ref<TimeTrialTimer>(timer);
    panel->BestTime = Ref<engine::Text>(Label(trial->transform(), "BestTime", "", 22, kAmber, kBottom, {0, -30}, {400, 30}));
    panel->TimeTrialGamePlayeUI = hidden(trial);
    // the panel's notice banner, from the interface data
    InterfaceBuilder::BuildFile(InterfaceBuilder::DataPath("hud/notice-banner.json"), &panelObj->transform());
    // the time-trial results: shown by the match end, it grants the rewards and keeps the time
    GameObject* trialOver = Element(root, "TimeTrialGameOverUI", kCentre, {0, 0}, {900, 520});
    Panel(trialOver->transform(), "Back", Color(0.03f, 0.03f, 0.05f, 0.9f), kCentre, {0, 0}, {900, 520});
    Label(trialOver->transform(), "Title", "TIME TRIAL", 52, kAmber, kTop, {0, -20}, {800, 70});
    // The results are a child of the canvas root, not of the elimination panel, so they can stay
    // up when that panel's groups are hidden. The controller sits on the results object and is
    // hidden with it.
    auto* trialResults = trialOver->AddComponent<TimeTrialController>();
    trialResults->currenttimeForTimeMode = Ref<engine::Text>(Label(trialOver->transform(), "Time", "", 40, kWhite, kTop, {0, -120}, {800, 60}));
    trialResults->besttimeForTimeMode = Ref<engine::Text>(Label(trialOver->transform(), "Best", "", 32, kAmber, kTop, {0, -190}, {800, 50}));
    trialResults->goldRewardForTimeMode = Ref<engine::Text>(Label(trialOver->transform(), "Gold", "", 32, kWhite, kTop, {-200, -270}, {360, 50}));
    trialResults->cashRewardForTimeMode = Ref<engine::Text>(Label(trialOver->transform(), "Cash", "", 32, kWhite, kTop, {200, -270}, {360, 50}));
    auto* leaving = Element(trialOver->transform(), "CountDown", kBottom, {0, 40}, {400, 50})->AddComponent<EndGameCountDown>();
    // The two m_CountDown fields differ: this one holds the Text on the same object, while the one
    // in trialResults holds the EndGameCountDown component itself.
    leaving->m_CountDown = Ref<engine::Text>(leaving->gameObject().AddComponent<engine::Text>());
    trialResults->m_CountDown = Ref<engine::Component>(leaving);
    // Hidden only after its texts and countdown are attached, so whoever shows it finds it
    // complete.
    panel->TimeTrialGameOverUI = hidden(trialOver);
    BuildEliminationEndScreen(root, *panel);

    // announcer
    GameObject* announcerObj = Element(root, "Announcer", kCentre, {0, 60}, {900, 160});
    auto* announcer = announcerObj->AddComponent<AnnouncerModal>();
    // Heading and body start empty rather than hidden. Each is 60 high, at the top and bottom of a
    // 160 high box, which leaves 40 between them.
    announcer->m_Heading = Ref<engine::Text>(Label(announcerObj->transform(), "Heading", "", 44, kAmber, kTop, {0, 0}, {900, 60}));
    announcer->m_Body = Ref<engine::Text>(Label(announcerObj->transform(), "Body", "", 32, kWhite, kBottom, {0, 0}, {900, 60}));

    // the bridge between the local truck's combat controller and the HUD, and its notice
    auto* controller = canvas->AddComponent<HUDController>();
    controller->announcerModal = Ref<AnnouncerModal>(announcer);
    controller->m_PickupInfoText = Ref<engine::Text>(Label(root, "PickupInfo", "", 34, kAmber, kCentre, {0, -160}, {700, 50}));
    controller->m_AudioSource = Ref<engine::AudioSource>(canvas->AddComponent<engine::AudioSource>());
    canvas->AddComponent<KeyboardControls>();
    AddSpeedAndClock(*canvas);
    // the on-screen pedals and steering, from the interface data
    InterfaceBuilder::BuildFile(InterfaceBuilder::DataPath("hud/driving-controls.json"), &root);

    // loading screen over everything, and the results' parent
    GameObject* loading = Canvas(scene, "Loading Canvas", 50);
    auto* shade = Panel(loading->transform(), "Shade", Color(0.05f, 0.05f, 0.07f, 1), kCentre, {0, 0}, {4000, 4000});
    (void)shade;
    Label(loading->transform(), "Text", "LOADING...", 48, kAmber, kCentre, {0, 0}, {600, 80});
    // The loading canvas is left active, so it covers the scene from the start until something
    // switches it off. Both the caller and HudMenuManager hold a Ref to it and can do so.
    out.loadingScreen = Ref<GameObject>(loading);
    hud->loading = Ref<GameObject>(loading);
    // An empty canvas that the caller uses as the parent for results, kept apart from the HUD so
    // that either can be hidden alone.
    out.resultsParent = Ref<GameObject>(Canvas(scene, "Results Canvas", 40));
    BuildPausePanel();
    return out;
}

}  // namespace content

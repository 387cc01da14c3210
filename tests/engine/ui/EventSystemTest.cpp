/*
 * Presses, drags and types at points of the screen and checks which widget answers. The tests
 * build canvases with the helpers from UiBuilders, call EventSystem directly with pixel
 * coordinates that start at the bottom left, then compare the returned widget and the events it
 * raised. The screen is set to the size the canvases are laid out for, so canvas units and pixels
 * are the same here. Only the scripted click travels through the input system and needs frames to
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuilders.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace uitest;

namespace {

// The middle of the 1280 x 720 screen, where the widgets under test are placed.
constexpr Vector2 kCentre{640, 360};

class Taps : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Screen::SetResolution(1280, 720); }
    // Covers 540..740 by 310..410, so buttons made on several canvases lie exactly over each
    // other. The handler keeps a reference to `log`, which has to live as long as clicks can
    // arrive, but its own copy of the name.
    Button* CentreButton(Canvas* canvas, const std::string& name, std::vector<std::string>& log) {
        Button* b = MakeButton(scene(), name, canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 100});
        b->onClick.Subscribe([&log, name] { log.push_back(name); });
        return b;
    }
};

TEST_F(Taps, TheTopmostWidgetGetsTheTap) {
    std::vector<std::string> clicked;
    Canvas* menu = MakeCanvas(scene(), "Menu", 0);
    Canvas* popup = MakeCanvas(scene(), "Popup", 5);
    CentreButton(popup, "Collect", clicked);
    CentreButton(menu, "Play", clicked);   // created later, but on a lower canvas
    CentreButton(menu, "Garage", clicked); // later sibling: over Play

    EXPECT_EQ(EventSystem::Click(kCentre)->name(), "Collect");
    // Hiding the popup uncovers the menu, where Garage lies over Play.
    popup->gameObject().SetActive(false);
    EventSystem::Click(kCentre);
    EventSystem::Click({10, 10});  // nothing there
    EXPECT_EQ(clicked, (std::vector<std::string>{"Collect", "Garage"}));

    auto drawn = CanvasOrder::Graphics();
    ASSERT_EQ(drawn.size(), 2u);
    // The list runs from back to front, so Play comes before Garage. The hidden popup adds nothing
    // to it.
    EXPECT_EQ(drawn[0]->name(), "Play");
}

TEST_F(Taps, CoversSwallowTapsUnlessTheyLetThemThrough) {
    std::vector<std::string> clicked;
    Canvas* canvas = MakeCanvas(scene());
    Button* play = CentreButton(canvas, "Play", clicked);
    // Created after the button under the same parent, so it is drawn over it, and at 400 x 400 it
    // hides it completely.
    GameObject* cover = MakeElement(scene(), "Cover", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* shade = cover->AddComponent<Image>();

    EXPECT_EQ(EventSystem::Click(kCentre), nullptr) << "a picture on top catches the tap";
    shade->raycastTarget = false;
    EXPECT_EQ(EventSystem::Click(kCentre), play);
    // Back to catching taps, so that the group added next is the only thing that can let the tap
    // through.
    shade->raycastTarget = true;
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Click(kCentre), play);

    auto* lock = play->gameObject().AddComponent<CanvasGroup>();
    lock->interactable = false;  // a greyed-out button still swallows the tap
    EXPECT_EQ(EventSystem::Click(kCentre), nullptr);
    // The two taps that reached Play; the swallowed ones raised nothing.
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(Taps, ATapOnATextInsideAButtonPressesTheButton) {
    std::vector<std::string> clicked;
    Canvas* canvas = MakeCanvas(scene());
    Button* b = CentreButton(canvas, "Play", clicked);
    GameObject* label = scene().CreateGameObject("Label", &b->transform());
    // The label fills the button, so the tap lands on the text first and has to be passed up to
    // the parent that can be pressed.
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "PLAY";
    EXPECT_EQ(EventSystem::Click(kCentre), b);
}

TEST_F(Taps, ReleasingAwayFromTheWidgetIsNoClick) {
    std::vector<std::string> clicked;
    Canvas* canvas = MakeCanvas(scene());
    CentreButton(canvas, "Play", clicked);
    EventSystem::PointerDown(kCentre);
    // A click needs the press and the release on the same widget; the release on empty screen
    // cancels it.
    EXPECT_EQ(EventSystem::PointerUp({10, 10}), nullptr);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(Taps, WorldSpaceCanvasesDoNotCatchScreenTaps) {
    std::vector<std::string> clicked;
    Canvas* plate = MakeCanvas(scene());
    plate->renderMode = RenderMode::WorldSpace;
    // The canvas is centred on its own origin, so the button spans -100..100 by -50..50 there. The
    // tap at 0,0 would hit it if canvas units were mistaken for pixels.
    plate->gameObject().GetComponent<RectTransform>()->sizeDelta = {5000, 5000};
    CentreButton(plate, "Plate", clicked);
    EXPECT_EQ(EventSystem::Click({0, 0}), nullptr);
}

TEST_F(Taps, DraggingASliderSetsTheValueUnderThePointer) {
    Canvas* canvas = MakeCanvas(scene());
    GameObject* o = MakeElement(scene(), "Volume", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 40});
    o->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    // The slider spans 440..840, so 540 is 100 of 400 units along. The press alone sets the value,
    // before any move.
    EventSystem::PointerDown({540, 360});  // a quarter along
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    // Far outside the widget, but the pressed slider keeps following the pointer and stops at its
    // maximum.
    EventSystem::PointerMove({2000, 360});  // past the end
    EXPECT_FLOAT_EQ(s->value(), 1);
    EventSystem::PointerUp({2000, 360});
}

TEST_F(Taps, DropdownListOpensChoosesAndCloses) {
    Canvas* canvas = MakeCanvas(scene());
    GameObject* o = MakeElement(scene(), "Countries", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 40});
    o->AddComponent<Image>();
    auto* d = o->AddComponent<Dropdown>();
    d->AddOptions(std::vector<std::string>{"Austria", "Belgium", "Chile"});
    std::vector<int> chosen;
    d->onValueChanged.Subscribe([&](int v) { chosen.push_back(v); });

    EventSystem::Click(kCentre);
    ASSERT_TRUE(d->isExpanded());
    // Rows of 40 below the 340..380 caption: Austria 300..340, Belgium 260..300.
    EXPECT_EQ(d->OptionAt({640, 280}), 1);
    // The tap on a row is answered by the dropdown itself, which takes the choice and folds the
    // list.
    EXPECT_EQ(EventSystem::Click({640, 280}), d);
    EXPECT_FALSE(d->isExpanded());

    EventSystem::Click(kCentre);
    EventSystem::Click({10, 700});  // beside the list: closes it, chooses nothing
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
}

TEST_F(Taps, TappingAFieldFocusesItAndReturnEndsTheEdit) {
    Canvas* canvas = MakeCanvas(scene());
    GameObject* o = MakeElement(scene(), "Name", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 40});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });

    EventSystem::TypeText("lost");  // nothing focused
    EventSystem::Click(kCentre);
    EXPECT_TRUE(field->isFocused());
    // The backspace turns "Rex" into "Re", the d makes it "Red", and the line break ends the edit
    // without becoming part of the text.
    EventSystem::TypeText("Rex\bd\n");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Red"}));

    EventSystem::Click(kCentre);
    EventSystem::Click({10, 10});  // a tap elsewhere also ends it
    // The second edit typed nothing and still reports its end.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(Taps, ScriptedClicksReachTheInterfaceThroughInput) {
    // Without this step nothing would hand the scripted pointer to the widgets while frames run.
    UISystem::Install();
    std::vector<std::string> clicked;
    Canvas* canvas = MakeCanvas(scene());
    CentreButton(canvas, "Play", clicked);
    int frame = InputScript::NextFrame() + 2;
    InputScript::Click(frame, kCentre);
    // Runs the two frames before `frame`, so the press has not happened yet.
    Step(2);
    EXPECT_TRUE(clicked.empty());
    Step(2);  // down in `frame`, up in the one after
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play"}));
}

TEST_F(Taps, EngineResetRestoresTheScreen) {
    // A size unlike the default, so that the reset has something to undo.
    Screen::SetResolution(300, 200);
    Engine::get().ResetForTests();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

}  // namespace

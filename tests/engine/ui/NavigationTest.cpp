// The keyboard and gamepad through the interface: focus scopes, moving the focus, pressing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuilders.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiNavigator.h"

using namespace engine;
using namespace uitest;

namespace {

// Feeds raw key and gamepad states and runs frames, so the whole way from input to focus to press
// is tested. What the buttons report is gathered in one list.
class Navigation : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        // Comes before any frame is run: the installed system is what moves the focus and presses
        // widgets while the tests step.
        UISystem::Install();
        Screen::SetResolution(1280, 720);
    }

    // A scope on its own canvas holding a grid of buttons named "r<row>c<col>", 200 x 80 each.
    FocusScope* Grid(const std::string& name, int rows, int columns, int sortingOrder = 0) {
        Canvas* canvas = MakeCanvas(scene(), name, sortingOrder);
        auto* scope = canvas->gameObject().AddComponent<FocusScope>();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                std::string id = "r" + std::to_string(r) + "c" + std::to_string(c);
                // Columns stand 260 apart, starting at -260, and rows 120 apart going down from
                // 120. With buttons of 200 x 80 this leaves gaps of 60 and 40, so neighbours never
                // overlap.
                Button* b = MakeButton(scene(), id, canvas->gameObject(), {0.5f, 0.5f},
                                       {static_cast<float>(c * 260 - 260), static_cast<float>(120 - r * 120)}, {200, 80});
                // The id is copied because it ends with the loop body, while the handler stays
                // with the button.
                b->onClick.Subscribe([this, id] { pressed.push_back(id); });
            }
        // One frame lets the new scope take the focus, so tests can rely on it straight away.
        Step();
        return scope;
    }

    // The key is down for one frame and released in the next, well within the time after which a
    // held key repeats. Further frames may follow the release.
    void Key(KeyCode key, int frames = 1) {
        Input::FeedKey(key, true);
        Step();
        Input::FeedKey(key, false);
        Step(frames);
    }

    // An empty string stands for no focus. Grids reuse the same ids, so the name alone does not
    // tell which canvas the widget is on.
    static std::string Focused() {
        Selectable* s = EventSystem::selected();
        return s ? s->gameObject().name : "";
    }

    std::vector<std::string> pressed;
};

TEST_F(Navigation, TabWalksTheFocusOrderRoundTheEndAndReturnPresses) {
    // The frame inside Grid has already put the focus on r0c0, before the list below gives the
    // scope its own order.
    FocusScope* scope = Grid("Menu", 1, 3);
    // an order unlike the layout's: the scope's list decides
    for (const char* n : {"r0c2", "r0c0", "r0c1"})
        scope->order.emplace_back(UiNavigator::FindByName(n));
    Step();
    EXPECT_EQ(Focused(), "r0c0") << "the focus stays where it rests while it is in the scope";
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "r0c1");
    // The order is c2, c0, c1, so the step after c1 wraps to c2, and Shift with Tab wraps back
    // again.
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "r0c2") << "round the end";
    // Shift is held around the whole Tab press, since the direction depends on both being down
    // together.
    Input::FeedKey(KeyCode::LeftShift, true);
    Key(KeyCode::Tab);
    Input::FeedKey(KeyCode::LeftShift, false);
    EXPECT_EQ(Focused(), "r0c1");
    Key(KeyCode::Return);
    Key(KeyCode::KeypadEnter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"r0c1", "r0c1"}));
}

TEST_F(Navigation, ArrowsGoToTheNearestWidgetThatWayOrOnInFocusOrder) {
    Grid("Menu", 2, 3);
    EXPECT_EQ(Focused(), "r0c0") << "a new scope takes the focus on its first widget";
    struct Case {
        KeyCode key;
        const char* lands;
    };
    // The cases are one walk, each starting where the last one ended. The final left arrow at r0c0
    // finds nothing to its left and steps back in order, which wraps to the last widget, r1c2.
    for (Case c : {Case{KeyCode::RightArrow, "r0c1"}, {KeyCode::RightArrow, "r0c2"}, {KeyCode::DownArrow, "r1c2"},
                   {KeyCode::LeftArrow, "r1c1"}, {KeyCode::UpArrow, "r0c1"},
                   // nothing further up: the previous widget in order
                   {KeyCode::UpArrow, "r0c0"}, {KeyCode::LeftArrow, "r1c2"}}) {
        Key(c.key);
        EXPECT_EQ(Focused(), c.lands) << "after " << static_cast<int>(c.key);
    }
}

TEST_F(Navigation, ATapOverWithinAFrameStillMovesTheFocus) {
    Grid("Menu", 2, 1);
    // Neither key is still down when the frame runs, so looking only at held keys would miss them.
    // The walk is r1c0, r0c0 and, with the press after the loop, r1c0 again.
    for (KeyCode key : {KeyCode::DownArrow, KeyCode::UpArrow}) {
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);  // down and up between two frames, as a quick key does
        Step();
    }
    Input::FeedKey(KeyCode::DownArrow, true);
    Input::FeedKey(KeyCode::DownArrow, false);
    Step();
    EXPECT_EQ(Focused(), "r1c0");
}

TEST_F(Navigation, GamepadDPadStickAndAWorkLikeTheKeys) {
    Grid("Menu", 3, 1);
    Input::FeedGamepadConnected(true);
    Input::FeedGamepadButton(GamepadButton::DPadDown, true);
    Step();
    // Released before the stick is used, so each move comes from one control only.
    Input::FeedGamepadButton(GamepadButton::DPadDown, false);
    Step();
    EXPECT_EQ(Focused(), "r1c0");
    Input::FeedGamepadAxis(GamepadAxis::LeftY, -0.9f);  // stick down
    Step();
    // The stick has to return to the middle, as a direction that stays held would start to repeat.
    Input::FeedGamepadAxis(GamepadAxis::LeftY, 0);
    Step();
    EXPECT_EQ(Focused(), "r2c0");
    Input::FeedGamepadButton(GamepadButton::A, true);
    Step();
    Input::FeedGamepadButton(GamepadButton::A, false);
    Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"r2c0"}));
}

TEST_F(Navigation, AHeldDirectionRepeatsAfterAPause) {
    Grid("Menu", 8, 1);
    Input::FeedKey(KeyCode::DownArrow, true);
    Step();  // moves at once
    EXPECT_EQ(Focused(), "r1c0");
    StepRealSeconds(0.35);
    EXPECT_EQ(Focused(), "r1c0") << "no repeat within the first 0.4 s";
    // Now 0.45 s in, just past the first pause, so exactly one repeat has come.
    StepRealSeconds(0.1);
    EXPECT_EQ(Focused(), "r2c0");
    // At 0.70 s the repeats due near 0.52 and 0.64 have been added, and the next is not due until
    // about 0.76.
    StepRealSeconds(0.25);  // then about every 0.12 s
    EXPECT_EQ(Focused(), "r4c0");
    Input::FeedKey(KeyCode::DownArrow, false);
    // Time enough for several repeats, had the release not stopped them.
    StepRealSeconds(0.5);
    EXPECT_EQ(Focused(), "r4c0");
}

TEST_F(Navigation, APopupTakesTheFocusAndTheMenuGetsItBackWhenItCloses) {
    Grid("Menu", 1, 2);
    // Moves the menu's focus to r0c1, so that r0c0 afterwards can only be the popup's button.
    Key(KeyCode::RightArrow);
    FocusScope* popup = Grid("Popup", 1, 1, 10);
    EXPECT_EQ(Focused(), "r0c0");
    EXPECT_EQ(FocusScope::Current(), popup);
    Key(KeyCode::Return);
    EXPECT_EQ(pressed.size(), 1u);
    // Hiding the popup takes its scope out of play, and the next frame hands the focus back to the
    // scope below.
    popup->gameObject().SetActive(false);
    Step();
    ASSERT_NE(EventSystem::selected(), nullptr);
    // Looks at the parent canvas, because both grids have a button called r0c0.
    EXPECT_EQ(EventSystem::selected()->gameObject().transform().parent()->gameObject().name, "Menu");
    // a scope on top with nothing to press (a loading screen) leaves the keys nothing to do
    FocusScope* loading = MakeCanvas(scene(), "Loading", 20)->gameObject().AddComponent<FocusScope>();
    Step();
    EXPECT_EQ(FocusScope::Current(), loading);
    Key(KeyCode::Return);
    // Still the one press from the popup: Return does not reach the menu under the loading canvas.
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(Navigation, AnOpenDropDownTakesTheArrowsAndReturnChoosesTheRow) {
    Canvas* canvas = MakeCanvas(scene(), "Settings");
    canvas->gameObject().AddComponent<FocusScope>();
    GameObject* o = MakeElement(scene(), "Country", canvas->gameObject(), {0.5f, 0.5f}, {0, 200}, {300, 40});
    o->AddComponent<Image>();
    auto* list = o->AddComponent<Dropdown>();
    list->visibleRows = 5;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("Country " + std::to_string(i));
    list->AddOptions(names);
    std::vector<int> chosen;
    list->onValueChanged.Subscribe([&](int v) { chosen.push_back(v); });
    Step();
    // The closed dropdown has the focus, so Return opens it as it would press a button.
    Key(KeyCode::Return);
    ASSERT_TRUE(list->isExpanded());
    EXPECT_EQ(list->shownOptionCount(), 5);
    EXPECT_FALSE(list->OptionRect(5)) << "rows beyond the view are not on screen";
    for (int i = 0; i < 7; ++i) Key(KeyCode::DownArrow);
    EXPECT_EQ(list->highlightedOption(), 7);
    // The view moves only as far as needed: with five rows shown, row 7 is the last of them when
    // the first is 7 - 5 + 1 = 3.
    EXPECT_EQ(list->firstShownOption(), 3) << "the keys' row is scrolled into view";
    EXPECT_TRUE(list->OptionRect(7));
    Key(KeyCode::Return);
    EXPECT_FALSE(list->isExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{7}));

    // the wheel scrolls an open list, within its ends
    list->Show();
    Input::FeedScroll({0, -10});
    Step();
    // The last possible first row is 20 - 5 = 15; the wheel stops there, with row 19 at the
    // bottom.
    EXPECT_EQ(list->firstShownOption(), 15);
    auto last = list->OptionRect(19);
    ASSERT_TRUE(last);
    // The two lookups must agree after scrolling: the middle of a row's rectangle leads back to
    // the same row.
    EXPECT_EQ(list->OptionAt(last->center()), 19);
}

TEST_F(Navigation, ScriptsPressWidgetsByNameOnTheTopCanvasFirst) {
    std::vector<std::string> log;
    Canvas* menu = MakeCanvas(scene(), "Menu", 0);
    Canvas* popup = MakeCanvas(scene(), "Popup", 10);
    Button* under = MakeButton(scene(), "Close", menu->gameObject(), {0.5f, 0.5f}, {0, -200}, {100, 50});
    Button* over = MakeButton(scene(), "Close", popup->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    under->onClick.Subscribe([&] { log.push_back("menu"); });
    over->onClick.Subscribe([&] { log.push_back("popup"); });
    Step();
    EXPECT_EQ(UiNavigator::PressByName("Close"), over);
    // A widget that cannot be pressed is skipped, so the search goes on to the one of the same
    // name on the lower canvas.
    over->interactable = false;
    EXPECT_EQ(UiNavigator::PressByName("Close"), under);
    under->gameObject().SetActive(false);
    // One Close is locked and the other hidden, so nothing is pressed, the same as for a name
    // nobody has.
    EXPECT_EQ(UiNavigator::PressByName("Close"), nullptr);
    EXPECT_EQ(UiNavigator::PressByName("Nothing"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "menu"}));
}

}  // namespace

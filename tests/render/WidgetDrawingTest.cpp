/*
 * Draws a few interface widgets in a hidden window and judges them by the pixels. The fixture
 * builds a black canvas with a white button, and tests add further widgets to it. Changes are made
 * in the callback after frame one, so the next frame shows them. Pointer position and button state
 * carry over from one run to the next within a test, so the order of the runs matters.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/WindowFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// A menu on black: a white button in the middle, a drop-down and a name field.
class WidgetDrawing : public WindowFixture {
protected:
    // The black backing fills the canvas, so a white widget at half opacity reads as 0.5 in any
    // channel.
    void SetUp() override {
        menu = Create("Menu");
        menu->AddComponent<RectTransform>();
        menu->AddComponent<Canvas>();
        GameObject* back = Create("Back", &menu->transform());
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<Image>()->color = Color::black();

        // The button is anchored at the canvas's centre, so pixel (640, 360) of a 1280 by 720
        // window lies in its middle.
        GameObject* b = Element("Play", {0.5f, 0.5f}, {0, 0}, {200, 80});
        b->AddComponent<Image>()->color = Color::white();
        button = b->AddComponent<Button>();
        button->targetGraphic = Ref<Graphic>(b->GetComponent<Image>());
    }
    GameObject* Element(const char* name, Vector2 anchor, Vector2 at, Vector2 size) {
        GameObject* o = Create(name, &menu->transform());
        o->AddComponent<RectTransform>()->Place(anchor, at, size);
        return o;
    }
    // The button's brightness in the last frame after `setup` ran between frames one and two.
    float ButtonShade(std::function<void()> setup) {
        Picture p = RunAndGrab(Options(2), [&](long long frame) {
            if (frame == 1) setup();
        });
        // The red channel is enough, as button and background are both shades of grey.
        return p.At(640, 360).r;
    }
    GameObject* menu = nullptr;
    Button* button = nullptr;
};

// Each run builds on the one before: the press happens where the hover left the pointer. The
// button is released before the run that switches it off, so that shade isn't a pressed one.
TEST_F(WidgetDrawing, TheButtonAnswersThePointerAndShowsWhenItIsOff) {
    const float normal = ButtonShade([] { Input::FeedMousePosition({10, 10}); });
    const float hovered = ButtonShade([] { Input::FeedMousePosition({640, 360}); });
    const float pressed = ButtonShade([] { Input::FeedMouseButton(0, true); });
    Input::FeedMouseButton(0, false);
    const float off = ButtonShade([this] { button->interactable = false; });
    EXPECT_NEAR(normal, 1, 0.01f);
    EXPECT_LT(hovered, normal - 0.05f);
    EXPECT_LT(pressed, hovered - 0.05f);
    EXPECT_LT(off, 0.5f) << "greyed and faded";

    // The pointer is moved away again for this run, so no hover tint mixes with the fading: white
    // at 0.5 over black gives 0.5.
    button->interactable = true;
    button->gameObject().AddComponent<CanvasGroup>()->setAlpha(0.5f);
    EXPECT_NEAR(ButtonShade([] { Input::FeedMousePosition({10, 10}); }), 0.5f, 0.02f) << "its group fades it over the black";
}

TEST_F(WidgetDrawing, AnOpenDropDownListsItsOptionsOverTheMenuAndMarksTheChosenOne) {
    GameObject* d = Element("Country", {0.5f, 1}, {0, -40}, {300, 40});
    d->AddComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1};
    auto* dropdown = d->AddComponent<Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"Austria", "Brazil", "Chile", "Denmark"});
    // Values count from zero, so this chooses Chile, and row 2 is the one that must carry the
    // mark.
    dropdown->setValue(2);
    Picture shown;
    Rect rows[4];
    // The option rectangles are read in the same callback as the picture, while the list is open
    // and the two still match.
    RunAndGrab(Options(2), [&](long long frame) {
        if (frame == 1) dropdown->Show();
        if (frame == 2) {
            shown = Grab();
            for (int i = 0; i < 4; ++i) rows[i] = *dropdown->OptionRect(i);
        }
    });
    for (int i = 0; i < 4; ++i) {
        Rect r = rows[i];
        // Most of a row must be its light background, with enough dark pixels left for a name. The
        // selected row has to meet the same limits.
        int light = shown.Count(r, {0.97f, 0.97f, 0.97f, 1}, 0.05f);
        int ink = shown.Count(r, {0.2f, 0.2f, 0.2f, 1}, 0.15f);
        EXPECT_GT(light, static_cast<int>(r.width * r.height * 0.6f)) << "row " << i;
        EXPECT_GT(ink, 40) << "row " << i << " has its option's name";
    }
    // Screen y grows upwards, so a lower row has the smaller y.
    EXPECT_LT(rows[3].y, rows[0].y) << "the list opens downwards";
    // The chosen row carries a mark before its name, where the other rows have none.
    auto leftInk = [&](int i) {
        // The strip is the first 18 pixels of the row, the room before the name. One stray dark
        // pixel in an unmarked row fails the test.
        return shown.Count({rows[i].x, rows[i].y, 18, rows[i].height}, {0.3f, 0.3f, 0.3f, 1}, 0.3f);
    };
    EXPECT_GT(leftInk(2), 12);
    EXPECT_EQ(leftInk(1), 0);
}

TEST_F(WidgetDrawing, AFocusedNameFieldShowsItsCaretAfterTheText) {
    GameObject* f = Element("Name", {0.5f, 0}, {0, 100}, {400, 50});
    f->AddComponent<Image>()->color = Color::white();
    GameObject* label = Create("Label", &f->transform());
    label->AddComponent<RectTransform>()->Stretch(10, 0, 10, 0);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 30;
    text->color = Color::black();
    text->alignment = TextAnchor::MiddleLeft;
    auto* field = f->AddComponent<InputField>();
    field->textComponent = Ref<Text>(text);
    field->setText("Ann");
    Rect box = *f->GetComponent<RectTransform>()->ScreenRect();

    // Gives the rightmost column that holds a dark pixel, or -1 if there is none. Five pixels at
    // the top and bottom of the field are left out, so its edges don't count as ink.
    auto darkColumns = [&](const Picture& p) {
        int last = -1;
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x)
            for (int y = static_cast<int>(box.y) + 5; y < static_cast<int>(box.yMax()) - 5; ++y)
                if (p.At(x, y).r < 0.3f) last = x;
        return last;
    };
    // The first run, without focus, shows where the name itself ends. The caret is then whatever
    // dark column appears further right.
    const int withoutCaret = darkColumns(RunAndGrab(Options(2)));
    // Three frames on the fixed clock: the caret's first half-second, it is showing.
    const int withCaret = darkColumns(RunAndGrab(Options(3), [&](long long frame) {
        if (frame == 1) EventSystem::SetSelected(field);
    }));
    ASSERT_TRUE(field->isFocused());
    EXPECT_GT(withoutCaret, static_cast<int>(box.x) + 30) << "the name is drawn";
    EXPECT_GT(withCaret, withoutCaret) << "a bar just after the last letter";
    // The upper limit ties the caret to the last letter: a bar elsewhere in the 400-unit field
    // would also lie to the right of the text.
    EXPECT_LT(withCaret, withoutCaret + 12);
}

}  // namespace

/*
 * Checks the widgets' own rules by calling their methods directly, with no pointer, keyboard or
 * frames involved. A recurring pattern is to subscribe to a widget's event, set values, and
 * compare the whole list of raised values, which catches missing and surplus events alike. Linked
 * parts such as fills, check marks, captions and placeholders are made as separate objects and
 * must follow the widget. Values out of range are expected to be brought into range, not refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiBuilders.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace uitest;

namespace {

class Widgets : public ::testing::Test, public EngineFixture {
protected:
    template <class T>
    T* Widget(const char* name = "w") {
        // The widget stands alone on a fresh object, without a canvas, which is enough for testing
        // its values.
        return Create(name)->AddComponent<T>();
    }
};

TEST_F(Widgets, ImageFillStaysWithinZeroAndOne) {
    auto* bar = Widget<Image>("health");
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}};
    // NaN needs its own case, as every comparison with it is false and it can slip through an
    // ordinary clamp; here it counts as 0.
    for (auto c : cases) {
        bar->setFillAmount(c.in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.out) << c.in;
    }
}

TEST_F(Widgets, SliderClampsRoundsAndRaisesOnlyOnChange) {
    auto* s = Widget<Slider>();
    std::vector<float> raised;
    s->onValueChanged.Subscribe([&](float v) { raised.push_back(v); });

    s->setValue(0.4f);
    s->setValue(0.4f);  // same value: nothing
    s->setValue(7);     // clamped to 1
    s->setValue(3);     // still 1: nothing
    // Changes the value but not the list of raised ones.
    s->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(raised, (std::vector<float>{0.4f, 1}));
    EXPECT_FLOAT_EQ(s->value(), 0.2f);

    raised.clear();
    // Raised before the minimum, so the range is never upside down: a minimum of 2 would lie above
    // the old maximum of 1. The value 0.2 still fits and nothing is raised.
    s->setMaxValue(10);
    s->setMinValue(2);  // the value moves into the new range
    s->setWholeNumbers(true);
    // Rounds to 5, so the normalized value is (5 - 2) / (10 - 2) = 3/8.
    s->setValue(4.6f);
    EXPECT_EQ(raised, (std::vector<float>{2, 5}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 3.0f / 8.0f);
}

TEST_F(Widgets, SliderFillFollowsTheValue) {
    auto* s = Widget<Slider>();
    auto* fill = Create("fill")->AddComponent<RectTransform>();
    s->fillRect = Ref<RectTransform>(fill);
    s->setValue(0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    // The fill now grows from the right edge: a value of 0.25 covers 0.75 to 1. The next setValue
    // puts the new anchors in place.
    s->direction = SliderDirection::RightToLeft;
    s->setValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
}

TEST_F(Widgets, ToggleRaisesOnceAndShowsItsCheckMark) {
    auto* t = Widget<Toggle>();
    auto* mark = Create("mark")->AddComponent<Image>();
    t->graphic = Ref<Graphic>(mark);
    std::vector<bool> raised;
    t->onValueChanged.Subscribe([&](bool on) { raised.push_back(on); });
    // A new toggle starts switched on.
    t->setIsOn(true);  // already on: nothing
    t->setIsOn(false);
    t->setIsOn(false);
    // The check mark has to follow even when no event is raised.
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_TRUE(mark->enabled());
    t->setIsOn(false);
    EXPECT_FALSE(mark->enabled());
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    auto* group = Widget<ToggleGroup>("group");
    auto* tilt = Widget<Toggle>("tilt");
    auto* wheel = Widget<Toggle>("wheel");
    // Both toggles start on, so the order of joining decides which one stays on.
    tilt->setGroup(group);
    wheel->setGroup(group);  // joins while on: gives way to the one already on
    EXPECT_TRUE(tilt->isOn());
    EXPECT_FALSE(wheel->isOn());

    wheel->setIsOn(true);
    EXPECT_FALSE(tilt->isOn());
    // Refused, because the group does not allow switching off and would be left with none on.
    wheel->setIsOn(false);  // the last one on stays on
    EXPECT_TRUE(wheel->isOn());
    group->allowSwitchOff = true;
    wheel->setIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, InputFieldLimitsCharactersNotBytes) {
    auto* field = Widget<InputField>();
    std::vector<std::string> changes;
    field->onValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
    field->setCharacterLimit(3);
    // The "ë" takes two bytes in UTF-8, so the three characters kept are four bytes long. Counting
    // bytes would cut the letter in half.
    field->setText("Zoë Lee");
    EXPECT_EQ(field->text(), "Zoë");
    field->setText("Zoë!");  // still "Zoë" once cut: nothing changed
    // A smaller limit cuts the text already there and raises the change.
    field->setCharacterLimit(2);
    EXPECT_EQ(field->text(), "Zo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo"}));
}

TEST_F(Widgets, InputFieldEditingEndsOnceWithTheText) {
    auto* field = Widget<InputField>();
    auto* label = Create("label")->AddComponent<Text>();
    auto* hint = Create("hint")->AddComponent<Text>();
    field->textComponent = Ref<Text>(label);
    field->placeholder = Ref<Graphic>(hint);
    std::vector<std::string> ended;
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });

    field->AppendText("ignored");  // not focused
    field->ActivateInputField();
    // Typing updates the label at once and hides the placeholder.
    field->AppendText("Ann é");
    field->Backspace();  // removes the whole "é"
    // Takes the space away too, leaving "Ann".
    field->Backspace();
    EXPECT_EQ(label->text, "Ann");
    EXPECT_FALSE(hint->enabled());
    field->AppendText("a\nb");  // a line break ends the edit; the rest is not typed
    // The line break has already ended the edit, so this must not report it a second time.
    field->DeactivateInputField();
    EXPECT_EQ(ended, (std::vector<std::string>{"Anna"}));

    field->setText("");
    EXPECT_TRUE(hint->enabled());
    field->readOnly = true;
    // A read-only field refuses the focus, so typing has no way in.
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(Widgets, DropdownValueStaysInsideTheOptionsAndRaisesOnlyOnChange) {
    auto* d = Widget<Dropdown>("countries");
    auto* caption = Create("caption")->AddComponent<Text>();
    auto* flag = Create("flag")->AddComponent<Image>();
    d->captionText = Ref<Text>(caption);
    d->captionImage = Ref<Image>(flag);
    std::vector<int> raised;
    d->onValueChanged.Subscribe([&](int v) { raised.push_back(v); });

    // Must neither raise an event nor be remembered for when options arrive.
    d->setValue(3);  // no options yet: nothing
    auto at = Sprite::Create("at", 30, 20);
    // The first option is shown as soon as there is one, without an event, since the value was 0
    // already.
    d->AddOptions(std::vector<Dropdown::OptionData>{{"Afghanistan", nullptr}, {"Austria", at}, {"Belgium", nullptr}});
    EXPECT_EQ(caption->text, "Afghanistan");
    EXPECT_FALSE(flag->enabled()) << "no picture for this option";

    d->setValue(1);
    d->setValue(1);
    d->setValue(-1);  // into the list: 0
    d->setValue(-1);  // still 0: nothing
    // Beyond the end means the last of three options, so the value is 2.
    d->setValue(99);  // the last one
    EXPECT_EQ(raised, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(caption->text, "Belgium");

    // The caption and picture follow although nothing is raised.
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "Austria");
    EXPECT_EQ(flag->sprite, at);
    EXPECT_TRUE(flag->enabled());

    d->ClearOptions();
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(caption->text, "");
    // Emptying the list puts the value back to 0 from 1 without raising it.
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(Widgets, ButtonPressNeedsAnOperableButton) {
    Canvas* canvas = MakeCanvas(scene());
    Button* b = MakeButton(scene(), "Play", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40});
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });

    // The only press that may count. Below, each obstacle is set up alone and undone before the
    // next, so every refusal has a single cause: the button's own flag, the group above it, an
    // inactive object, a disabled component.
    EXPECT_TRUE(b->Press());
    b->interactable = false;
    EXPECT_FALSE(b->Press());
    b->interactable = true;
    group->interactable = false;
    EXPECT_FALSE(b->Press());
    group->interactable = true;
    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->Press());
    b->gameObject().SetActive(true);
    b->setEnabled(false);
    EXPECT_FALSE(b->Press());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, CanvasGroupsMultiplyAlphaAndStopAtIgnoreParentGroups) {
    GameObject* outer = Create("outer");
    GameObject* inner = Create("inner", &outer->transform());
    auto* label = inner->AddComponent<Text>();
    label->color.a = 0.5f;
    outer->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    auto* own = inner->AddComponent<CanvasGroup>();
    own->setAlpha(0.8f);
    // The text's own alpha and both groups are multiplied: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(label->visibleAlpha(), 0.5f * 0.5f * 0.8f);
    // The inner group still counts, but the outer one no longer does, so 0.4 remains.
    own->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(label->visibleAlpha(), 0.5f * 0.8f);
    // Alpha is held within its range, so 3 becomes 1.
    own->setAlpha(3);
    EXPECT_FLOAT_EQ(own->alpha(), 1);
}

}  // namespace

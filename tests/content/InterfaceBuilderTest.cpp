// Interface data to objects: layout, widgets, operations called by name, fields, bindings,
// templates, focus order, and the reports of data that is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ui/InterfaceBuilder.h"
#include "content/ui/UiRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using content::ui::InterfaceBuilder;
using content::ui::UiRegistry;
using json = nlohmann::json;

namespace {

// Builds small interfaces from JSON text and checks the objects that come out, from rectangles on
// the canvas to the reports about faulty data. The fixture registers the fields, event and
// operations of a Console controller by name; InterfaceBuilder::Build matches the names in the
// data against that registry and wires up the widgets. Simulated clicks and typing then run the
// operations, which append a line to Console's calls, so that one comparison covers which
// operations ran, in what order and with what argument. Page is there for an operation that takes
// an enum, which the data gives as a number.
enum class Page { First, Second, Third };

// A screen controller as the game's are: fields the data fills, operations its buttons call.
class Console : public engine::Component {
public:
    // Typed to a component: "@Title" in the data finds an element by name and then takes its Text,
    // and an element without one is reported as an error.
    engine::Ref<engine::Text> title;
    // Takes the element itself, so any named element will do.
    engine::Ref<engine::GameObject> panel;
    // Filled by elements that bind themselves to it, one entry for each such element.
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<std::string> hints;
    float speed = 0;
    int laps = 0;
    bool loud = false;
    std::shared_ptr<engine::Sprite> badge;
    engine::Event<> done;

    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Pick(int n) { calls.push_back("Pick " + std::to_string(n)); }
    // Logged as the enum's number, so Page::Third appears as "Show 2".
    void Show(Page p) { calls.push_back("Show " + std::to_string(static_cast<int>(p))); }
    void Sound(bool on) { calls.push_back(std::string("Sound ") + (on ? "on" : "off")); }
    void Name(const std::string& s) { calls.push_back("Name " + s); }
};

// EngineFixture supplies Step, which runs the engine, and Create, which makes a bare object.
class Builder : public ::testing::Test, public engine::EngineFixture {
protected:
    void SetUp() override {
        // The expected rectangles below are worked out for a canvas of 1280 by 720; another
        // resolution would change nearly all of them.
        engine::Screen::SetResolution(1280, 720);
        // Ties the names used in the data to members of Console. The member's type decides what
        // the data may hold: laps, an int, turns down the text "three".
        UiRegistry::Kind<Console>("Console")
            .Field("title", &Console::title)
            .Field("panel", &Console::panel)
            .Field("pages", &Console::pages)
            .Field("hints", &Console::hints)
            .Field("speed", &Console::speed)
            .Field("laps", &Console::laps)
            .Field("loud", &Console::loud)
            .Field("badge", &Console::badge)
            .Event("done", &Console::done)
            .Operation("Open", &Console::Open)
            .Operation("Pick", &Console::Pick)
            .Operation("Show", &Console::Show)
            .Operation("Sound", &Console::Sound)
            .Operation("Name", &Console::Name);
    }

    // Text that is not valid JSON throws from the parser and never gets as far as the result's
    // errors. The frame afterwards gives the new objects a chance to start and be laid out before
    // a test measures or clicks them.
    InterfaceBuilder::Result Make(const std::string& text) {
        auto r = InterfaceBuilder::Build(json::parse(text), nullptr, "test");
        Step();
        return r;
    }

    // Measures in canvas units from the bottom-left corner. A missing element is reported and
    // gives an empty rectangle, so the comparison fails as well but nothing crashes.
    static engine::Rect RectOf(engine::GameObject& root, const std::string& name) {
        engine::GameObject* o = InterfaceBuilder::FindNear(root, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *engine::RectTransform::RectInCanvasOf(*o) : engine::Rect{};
    }

    // The middle in screen coordinates, as EventSystem::Click takes them. The name has to exist,
    // because the result of the search is used unchecked.
    static engine::Vector2 Centre(engine::GameObject& root, const std::string& name) {
        return engine::RectTransform::ScreenRectOf(*InterfaceBuilder::FindNear(root, name))->center();
    }
};

TEST_F(Builder, AnchorsPositionsSizesAndListsLayTheElementsOut) {
    auto r = Make(R"({"type": "canvas", "name": "Screen", "children": [
        {"type": "panel", "name": "Header", "anchor": "top", "pos": [0, -10], "size": [600, 80]},
        {"type": "panel", "name": "Shade", "stretch": [10, 20, 30, 40]},
        {"type": "text", "name": "Corner", "anchor": [1, 0], "pos": [-5, 5], "size": [100, 30], "text": "v1"},
        {"type": "list", "name": "Grid", "anchor": "top-left", "pos": [100, -200], "size": [500, 300],
         "direction": "grid", "columns": 3, "cell": [100, 50], "spacing": [10, 20], "padding": 5,
         "repeat": 5, "item": {"type": "button", "name": "Level{n}", "caption": "LEVEL {n}"}}
    ]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    engine::GameObject& root = *r.root;
    // An element hangs by the same point as its anchor, here the middle of its top edge: x = 640 -
    // 300 = 340 and y = 720 - 10 - 80 = 630.
    EXPECT_EQ(RectOf(root, "Header"), engine::Rect(340, 630, 600, 80));
    // The four stretch numbers are margins for left, bottom, right and top: width 1280 - 10 - 30 =
    // 1240, height 720 - 20 - 40 = 660.
    EXPECT_EQ(RectOf(root, "Shade"), engine::Rect(10, 20, 1240, 660));
    // Anchor [1, 0] is the bottom-right corner: x = 1280 - 5 - 100 = 1175, with y 5 above the
    // bottom.
    EXPECT_EQ(RectOf(root, "Corner"), engine::Rect(1175, 5, 100, 30));
    // grid: three a row, rows top down, from the list's top-left less the padding
    EXPECT_EQ(RectOf(root, "Level1"), engine::Rect(105, 465, 100, 50));
    // The list's top-left is at (100, 520), so with the padding the first cell starts at x 105.
    // The third is two steps of 100 + 10 further: 105 + 220 = 325.
    EXPECT_EQ(RectOf(root, "Level3"), engine::Rect(325, 465, 100, 50));
    // The fourth item opens the second row, one step of 50 + 20 below the first: 465 - 70 = 395.
    EXPECT_EQ(RectOf(root, "Level4"), engine::Rect(105, 395, 100, 50));
    // A button's caption is a Text on a child object. {n} counts from 1, so the fifth copy reads
    // 5.
    auto* caption = InterfaceBuilder::FindNear(root, "Level5")->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(caption->text, "LEVEL 5");
}

TEST_F(Builder, WidgetsCallTheirOperationsByNameWithTheDatasArgumentOrTheirValue) {
    auto r = Make(R"({"type": "canvas", "name": "Screen", "component": "Console", "children": [
        {"type": "button", "name": "OpenButton", "anchor": "center", "pos": [0, 200], "size": [200, 60],
         "caption": "OPEN", "onClick": "Console.Open"},
        {"type": "list", "name": "Picks", "anchor": "center", "pos": [0, 100], "size": [660, 60],
         "direction": "horizontal", "cell": [200, 60], "spacing": 20, "repeat": 3,
         "item": {"type": "button", "name": "Pick{n}", "onClick": {"call": "Console.Pick", "arg": "{n}"}}},
        {"type": "button", "name": "Third", "anchor": "center", "pos": [0, 0], "size": [200, 60],
         "onClick": "Console.Show", "arg": 2},
        {"type": "toggle", "name": "SoundToggle", "anchor": "center", "pos": [0, -100], "size": [200, 60],
         "isOn": true, "onChanged": "Console.Sound"},
        {"type": "input", "name": "NameField", "anchor": "center", "pos": [0, -200], "size": [300, 60],
         "onEndEdit": "Console.Name"},
        {"type": "button", "name": "OpenAndPick", "anchor": "center", "pos": [0, -300], "size": [200, 60],
         "onClick": ["Console.Open", {"call": "Console.Pick", "arg": 7}]}
    ]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    engine::GameObject& root = *r.root;
    auto* console = root.GetComponent<Console>();
    // Clicks go through the screen position, so layout and hit testing have to be right too. The
    // toggle starts on, hence its first click reports off and the second on.
    for (const char* name : {"OpenButton", "Pick3", "Pick1", "Third", "SoundToggle", "SoundToggle"})
        engine::EventSystem::Click(Centre(root, name));
    engine::EventSystem::Click(Centre(root, "NameField"));
    // The line end finishes the edit, and that is when onEndEdit passes on the text typed so far,
    // without the line end itself.
    engine::EventSystem::TypeText("Ann\n");
    engine::EventSystem::Click(Centre(root, "OpenAndPick"));  // a list of operations, in order
    // Pick's argument was written as the string "{n}"; after the number is filled in it still
    // arrives as an int.
    EXPECT_EQ(console->calls, (std::vector<std::string>{"Open", "Pick 3", "Pick 1", "Show 2", "Sound off",
                                                         "Sound on", "Name Ann", "Open", "Pick 7"}));
    auto* open = InterfaceBuilder::FindNear(root, "OpenButton")->GetComponent<engine::Button>();
    EXPECT_EQ(open->targetGraphic.get(), static_cast<engine::Graphic*>(open->gameObject().GetComponent<engine::Image>())) << "the backdrop shows hover and press";
}

TEST_F(Builder, OperationsFindTheirControllerWhenTheyRunEvenOneMadeLater) {
    auto r = Make(R"({"type": "canvas", "name": "Popup", "children": [
        {"type": "button", "name": "Go", "anchor": "center", "size": [200, 60], "onClick": "Console.Open"}]})");
    // The build succeeds without any Console in the scene, since it checks the kind and operation
    // names against the registry.
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    engine::Vector2 go = Centre(*r.root, "Go");
    engine::EventSystem::Click(go);  // no controller yet: logged, nothing else
    // The controller sits on an object of its own, not above the button, so the search has to
    // reach beyond the button's parents.
    auto* console = Create("Controller")->AddComponent<Console>();
    Step();
    engine::EventSystem::Click(go);
    // A single call: the first click was dropped, not kept until a controller turned up.
    EXPECT_EQ(console->calls, std::vector<std::string>{"Open"});
}

TEST_F(Builder, FieldsTakeValuesElementsAndBindings) {
    auto flag = engine::Sprite::Create("badge", 4, 4);
    // Registered before the build, because "Badges/gold" is looked up while the field is being
    // filled.
    engine::Resources::Register<engine::Sprite>("Badges/gold", flag);
    auto r = Make(R"({"type": "canvas", "name": "Screen",
        "components": [{"type": "Console", "fields": {
            "title": "@Title", "panel": "@Body", "speed": 2.5, "laps": 3, "loud": true,
            "hints": ["Boost on straights", "Ram the leader"], "badge": "Badges/gold"},
            "events": {"done": {"call": "Console.Pick", "arg": 9}}}],
        "children": [
            {"type": "text", "name": "Title", "anchor": "top", "size": [400, 60], "text": "GARAGE"},
            {"type": "group", "name": "Body", "children": [
                {"name": "PageA", "bind": "Console.pages"},
                {"name": "PageB", "bind": "Console.pages", "active": false},
                {"name": "Title"}]}
        ]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    auto* console = r.root->GetComponent<Console>();
    // Body holds a second element called Title, which has no Text. Had that one been picked, this
    // reference would be empty.
    ASSERT_TRUE(console->title);
    EXPECT_EQ(console->title->text, "GARAGE") << "the nearest \"Title\" is the text in the root's own branch";
    EXPECT_EQ(console->panel->name, "Body");
    // The entries follow the order of the data, and PageB is bound although it is built inactive.
    ASSERT_EQ(console->pages.size(), 2u);
    EXPECT_EQ(console->pages[0]->name, "PageA");
    EXPECT_EQ(console->pages[1]->name, "PageB");
    EXPECT_FLOAT_EQ(console->speed, 2.5f);
    EXPECT_EQ(console->laps, 3);
    EXPECT_TRUE(console->loud);
    EXPECT_EQ(console->hints, (std::vector<std::string>{"Boost on straights", "Ram the leader"}));
    // Compares pointers, so the field has to hold the registered sprite itself and not a copy.
    EXPECT_EQ(console->badge, flag);
    // The data tied this event to Pick with a fixed argument, so raising it with no value still
    // delivers the 9.
    console->done.Invoke();
    EXPECT_EQ(console->calls, std::vector<std::string>{"Pick 9"});
    // The registry is reached through static calls and does not belong to the fixture, so the test
    // removes its own entry.
    engine::Resources::Unregister<engine::Sprite>("Badges/gold");
}

TEST_F(Builder, TemplatesInTheDataBuildAFreshCopyEachTime) {
    auto r = Make(R"({"templates": {"Row": {"name": "Row", "size": [300, 40], "anchor": "top",
                                            "component": "Console",
                                            "children": [{"type": "text", "name": "Label", "text": "row",
                                                          "bind": "Console.title"}]}},
                      "root": {"type": "canvas", "name": "Board"}})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    // Building the data also registers its templates as prefabs, under their keys; no Row exists
    // in the scene until one is instantiated.
    ASSERT_TRUE(engine::Prefabs::Has("Row"));
    engine::GameObject* a = engine::Prefabs::Instantiate("Row", {}, {}, &r.root->transform());
    engine::GameObject* b = engine::Prefabs::Instantiate("Row", {}, {}, &r.root->transform());
    ASSERT_TRUE(a && b);
    auto* ca = a->GetComponent<Console>();
    auto* cb = b->GetComponent<Console>();
    ASSERT_TRUE(ca && cb && ca->title && cb->title);
    EXPECT_NE(ca->title.get(), cb->title.get()) << "each copy binds its own label";
    // The label bound to the first copy has to hang directly under that copy, which shows that the
    // binding did not reach into the second.
    EXPECT_EQ(&ca->title->gameObject().transform().parent()->gameObject(), a);
}

TEST_F(Builder, FocusNamesTheOrderOfAScope) {
    // The focus list names No first although Yes comes first among the children and stands further
    // left, so neither of those orders could pass by chance.
    auto r = Make(R"({"type": "canvas", "name": "Dialog", "focus": ["No", "Yes"], "children": [
        {"type": "button", "name": "Yes", "anchor": "center", "pos": [-150, 0], "size": [200, 60], "onClick": "Console.Open"},
        {"type": "button", "name": "No", "anchor": "center", "pos": [150, 0], "size": [200, 60], "onClick": "Console.Open"}]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
    auto* scope = r.root->GetComponent<engine::FocusScope>();
    ASSERT_NE(scope, nullptr);
    auto reachable = scope->Reachable();
    ASSERT_EQ(reachable.size(), 2u);
    EXPECT_EQ(reachable[0]->gameObject().name, "No");
    EXPECT_EQ(reachable[1]->gameObject().name, "Yes");
}

TEST_F(Builder, WrongDataIsReportedWithItsPlaceAndTheRestIsStillBuilt) {
    // Each element carries one mistake, and report is the part of the message that has to name it.
    struct Case {
        const char* element;
        const char* report;
    };
    const Case cases[] = {
        {R"({"type": "slider"})", "unknown element type \"slider\""},
        {R"({"type": "text", "txt": "typo"})", "unknown key \"txt\" for a text"},
        {R"({"type": "button", "onClick": "Consol.Open"})", "unknown kind \"Consol\""},
        {R"({"type": "button", "onClick": "Console.Close"})", "Console has no operation \"Close\""},
        {R"({"type": "button", "onClick": "Open"})", "is not \"Kind.Method\""},
        {R"({"type": "button", "onClick": ["Console.Open", "Console.Shut"]})", "Console has no operation \"Shut\""},
        {R"({"component": "Console", "components": [{"type": "Console", "fields": {"sped": 1}}]})",
         "Console has no field \"sped\""},
        {R"({"components": [{"type": "Console", "fields": {"title": "@Nowhere"}}]})", "no element named \"Nowhere\""},
        {R"({"components": [{"type": "Console", "fields": {"laps": "three"}}]})", "expects a whole number"},
        {R"({"components": [{"type": "Console", "fields": {"title": "@Box"}}], "children": [{"name": "Box"}]})",
         "has no component of the field's type"},
        {R"({"bind": "Console.speeds"})", "Console has no field \"speeds\""},
        {R"({"type": "panel", "color": "mauve-ish"})", "is a colour"},
        {R"({"anchor": "middle", "size": [1, 1]})", "unknown anchor \"middle\""},
        {R"({"type": "image", "sprite": "Nope/none"})", "no picture named \"Nope/none\""},
    };
    for (const Case& c : cases) {
        // The faulty element goes between two sound ones, so that After shows whether the builder
        // carried on past the mistake.
        json data = json::parse(R"({"type": "canvas", "name": "Screen", "children": [
            {"name": "Before"}, {"name": "Broken"}, {"name": "After"}]})");
        json broken = json::parse(c.element);
        // The name is put in here, so the path in the report is Screen/Broken for all the cases.
        broken["name"] = "Broken";
        data["children"][1] = broken;
        auto r = InterfaceBuilder::Build(data, nullptr, "screen.json");
        // Exactly one report: a mistake must not set off others. As an ASSERT it also protects the
        // reads of errors[0] below.
        ASSERT_EQ(r.errors.size(), 1u) << c.element << ": " << ::testing::PrintToString(r.errors);
        // The place is made up of the source name given to Build and the path of names from the
        // root down.
        EXPECT_NE(r.errors[0].find("screen.json: Screen/Broken: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.report), std::string::npos) << r.errors[0];
        ASSERT_TRUE(r.root);
        EXPECT_NE(InterfaceBuilder::FindNear(*r.root, "After"), nullptr) << c.element;
        engine::Destroy(r.root);
        // Runs a frame after Destroy so that the old tree is gone before the next case builds
        // elements with the same names.
        Step();
    }
}

}  // namespace

// The back key elsewhere (back buttons, their blocker, the quit-on-back screens) and the
// loading popup's hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/menus/BackButton.h"
#include "game/menus/BackButtonBlocker.h"
#include "game/menus/Loading.h"
#include "game/menus/MenuManager.h"
#include "game/menus/OnBack.h"

using namespace menu_test;

namespace {

// Builds small screens of buttons, presses the back key and checks who acted on it. Back makes a
// button that writes its name into a shared list when clicked, so the list shows both which button
// answered and in what order. New controls are given a frame before the key is pressed, except
// where a test needs one to appear during the press. The remaining tests cover the quit request,
// the scene loads and the typed hint.
class Companions : public MenuTest {
protected:
    // B chooses the component that listens for the key. A blocker gets the same recording click
    // handler, so a click on it would show in the list as well.
    template <class B = BackButton>
    engine::Button* Back(const std::string& name) {
        engine::GameObject* o = Create(name);
        auto* button = o->AddComponent<engine::Button>();
        // The name is captured by copy, because the parameter is a reference that may be gone by
        // the time the button is clicked.
        button->onClick.Subscribe([this, name] { pressed.push_back(name); });
        o->AddComponent<B>();
        return button;
    }
    // Grows over a whole test and is not cleared between presses, so each check covers the earlier
    // presses too.
    std::vector<std::string> pressed;
};

TEST_F(Companions, OnlyTheLastEnabledBackButtonActsAndABlockerSwallowsTheKey) {
    engine::Button* results = Back("Results");
    engine::Button* pause = Back("Pause");
    Step();
    PressBack();
    EXPECT_EQ(pressed, std::vector<std::string>{"Pause"});

    pause->gameObject().SetActive(false);  // the pause panel closed: the results get the key
    PressBack();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Pause", "Results"}));

    engine::Button* question = Back<BackButtonBlocker>("Question");
    Step();
    PressBack();
    EXPECT_EQ(pressed.size(), 2u) << "the blocker on top swallows it";
    question->gameObject().SetActive(false);

    results->interactable = false;  // the last one cannot act: nobody does
    PressBack();
    EXPECT_EQ(pressed.size(), 2u);
    results->interactable = true;
    // Switches off the Button component while its object and BackButton stay active, a different
    // case from the closed pause panel above.
    results->setEnabled(false);
    PressBack();
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(Companions, AButtonPressedByTheBackKeyThatOpensAnotherActsOnceAFrame) {
    engine::Button* first = Back("First");
    Step();
    // Subscribed after the recording handler, so "First" is noted before the second button exists.
    // That button then joins while the press is still being handled and must not receive it.
    first->onClick.Subscribe([this] { Back("Second"); });  // opens a panel with its own back button
    PressBack();
    EXPECT_EQ(pressed, std::vector<std::string>{"First"});
    PressBack();
    EXPECT_EQ(pressed, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(Companions, QuitOnBackScreensHideTheirOtherControlAndQuit) {
    engine::GameObject* back = Create("Back");
    engine::GameObject* screen = Create("StartScreen");
    // The screen is inactive while OnBack is added, so its enabling waits until the back reference
    // has been assigned.
    screen->SetActive(false);
    auto* onBack = screen->AddComponent<OnBack>();
    onBack->back = engine::Ref<engine::GameObject>(back);
    screen->SetActive(true);
    EXPECT_FALSE(back->activeSelf());
    screen->SetActive(false);
    EXPECT_TRUE(back->activeSelf());
    screen->SetActive(true);
    Step();
    EXPECT_TRUE(onBack->isStartCalled);
    EXPECT_FALSE(engine::Application::quitRequested());
    PressBack();
    EXPECT_TRUE(engine::Application::quitRequested());

    // Clears the first quit request, which would otherwise satisfy the last check of this test by
    // itself.
    engine::Application::ResetForTests();
    std::vector<std::string> loaded;
    for (const char* name : {MenuManager::kCarScene, MenuManager::kBikeScene})
        engine::SceneManager::Register(name, [&loaded, name](engine::Scene&) { loaded.push_back(name); });
    auto* start = Create("Start")->AddComponent<MenuManager>();
    start->playCarScene();
    Step();
    // The scene load replaced the scene that held the first menu object, so the second choice
    // needs a new one.
    engine::GameObject* again = Create("Start");
    start = again->AddComponent<MenuManager>();
    start->playBikeScene();
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Race_Track_01", "Race_Track_02-2"}));
    Create("Start")->AddComponent<MenuManager>();
    PressBack();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Companions, TheLoadingPopupTypesOneOfItsHints) {
    scene().BeginConstruction();
    engine::GameObject* popup = Create("Loading");
    // Kept inactive until the hints and the writer are in place, so that typing begins with the
    // activation below.
    popup->SetActive(false);
    engine::GameObject* hintObject = Create("Hint", &popup->transform());
    auto* hint = hintObject->AddComponent<engine::Text>();
    auto* writer = hintObject->AddComponent<UITextTypeWriter>();
    writer->txt = engine::Ref<engine::Text>(hint);
    auto* loading = popup->AddComponent<Loading>();
    loading->instructions = {"Boost on straights.", "Save your nitro."};
    loading->textTypeWriter = engine::Ref<UITextTypeWriter>(writer);
    scene().EndConstruction();

    popup->SetActive(true);
    // No frame has run since the activation, so the first letter must come from enabling the popup
    // and not from an update.
    EXPECT_EQ(hint->text.size(), 1u) << "the first letter at once";
    StepGameSeconds(1);
    // Which hint is picked is not fixed, so either is accepted. The longer one has 19 characters,
    // and one second has to be enough to type it in full.
    EXPECT_TRUE(hint->text == loading->instructions[0] || hint->text == loading->instructions[1]) << hint->text;
    EXPECT_FALSE(writer->typing());
}

}  // namespace

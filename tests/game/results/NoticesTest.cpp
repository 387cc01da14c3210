// In-match notices: the announcer, the in-match leaderboard panel, notifications, the kill
// log's phrases and the counting label.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "game/core/StringBuilding.h"
#include "game/results/AnnouncerModal.h"
#include "game/results/InGameLeaderboardModal.h"
#include "game/results/InGameNotification.h"
#include "game/results/InGameNotificationManager.h"
#include "game/results/KillLogPhrases.h"
#include "game/results/NumberDisplay.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::Color;
using engine::GameObject;

namespace {

// Drives the short messages of a match and reads back the text and visibility they leave behind.
// The panel tests wire a component on an inactive object, activate it and then call Show() and
// Hide(). The notification and counting tests advance game time in steps and compare what is on
// screen at chosen moments. The phrase tests need no scene: they fill the lists of a
// KillLogPhrases object and compare the strings it returns.
class NoticesTest : public ::testing::Test, public results_test::World {};

TEST_F(NoticesTest, TheAnnouncerHidesUntilAskedAndWritesWhatItHas) {
    GameObject* o = Create("Announcer");
    // The object is inactive while the component and its labels are added, so the announcer wakes
    // only when everything is wired. Waking makes it hide itself, which is why the object is
    // inactive again right after SetActive(true).
    o->SetActive(false);
    auto* announcer = o->AddComponent<AnnouncerModal>();
    announcer->m_Body = results_test::AddLabel(*o, "Body");
    announcer->m_Heading = results_test::AddLabel(*o, "Heading");
    o->SetActive(true);  // the interface wakes with the scene
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(AnnouncerModal::s_Instance(), announcer);

    // The heading comes first and the body second. An empty heading is written as empty text and
    // does not keep the panel from showing.
    announcer->Show("", "Every one left the room");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(announcer->m_Body->text, "Every one left the room");
    EXPECT_EQ(announcer->m_Heading->text, "");
    announcer->Hide();
    EXPECT_FALSE(o->activeSelf());

    // Without labels it still shows.
    announcer->m_Body.reset();
    announcer->m_Heading.reset();
    announcer->Show("Heads up", "body");
    EXPECT_TRUE(o->activeSelf());
}

// The first announcer to wake keeps the shared instance, and a later one has its whole object
// removed, not only its component.
TEST_F(NoticesTest, ASecondAnnouncerRemovesItself) {
    auto* first = Create("Announcer")->AddComponent<AnnouncerModal>();
    GameObject* second = Create("Announcer 2");
    second->AddComponent<AnnouncerModal>();
    // The removal is looked for after a frame has run; from then on second points at a destroyed
    // object and must not be followed.
    Step();
    EXPECT_EQ(AnnouncerModal::s_Instance(), first);
    EXPECT_EQ(scene().Find("Announcer 2"), nullptr);
    (void)second;
}

// Follows the same pattern as the announcer: the panel is wired while inactive, hides itself on
// waking and registers as the shared instance.
TEST_F(NoticesTest, TheInMatchLeaderboardPanelShowsItsHeading) {
    GameObject* o = Create("InGameLeaderboard");
    o->SetActive(false);
    auto* panel = o->AddComponent<InGameLeaderboardModal>();
    panel->m_Heading = results_test::AddLabel(*o, "Heading");
    o->SetActive(true);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(InGameLeaderboardModal::s_Instance(), panel);

    panel->LazyLoad();
    panel->Show("Standings");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(panel->m_Heading->text, "Standings");
    panel->Hide();
    EXPECT_FALSE(o->activeSelf());
}

// Each notification lives three seconds from its own arrival. Those sent at 0, 1 and 2 seconds
// therefore go at 3, 4 and 5, and the checks sit 0.05 seconds either side of these moments.
TEST_F(NoticesTest, NotificationsVanishInTheOrderTheyCame) {
    // The label and the notification component share the root object, so shownTexts() can read the
    // text straight from each child of the manager.
    engine::Prefabs::Register("TestNotification", [](GameObject& root) {
        root.AddComponent<engine::Text>();
        root.AddComponent<InGameNotification>();
    });
    GameObject* o = Create("Notifications");
    auto* manager = o->AddComponent<InGameNotificationManager>();
    manager->notificationTemplate = "TestNotification";

    // Children are read in sibling order, so the comparison covers the order of the notifications
    // as well as their texts.
    auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < o->transform().childCount(); ++i)
            texts.push_back(o->transform().GetChild(i)->gameObject().GetComponent<engine::Text>()->text);
        return texts;
    };
    const double start = engine::Time::timeAsDouble();
    // Steps only the time still missing to a moment counted from start. Overshoot from whole
    // frames is taken off the next wait and does not add up over the test.
    auto at = [&](double seconds) { StepGameSeconds(start + seconds - engine::Time::timeAsDouble()); };

    manager->Notify("first");
    at(1.0);
    manager->Notify("second");
    at(2.0);
    manager->Notify("third");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"first", "second", "third"}));

    at(2.95);
    EXPECT_EQ(shownTexts().size(), 3u);
    at(3.05);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"second", "third"}));
    at(3.95);
    EXPECT_EQ(shownTexts().size(), 2u);
    at(4.05);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"third"}));
    at(5.05);
    EXPECT_TRUE(shownTexts().empty());
}

// The lifetime set on the template replaces the usual three seconds: at 0.45 seconds the
// notification is still there, at 0.55 it is gone.
TEST_F(NoticesTest, ANotificationLivesItsOwnLifetime) {
    engine::Prefabs::Register("LongNotification", [](GameObject& root) {
        root.AddComponent<engine::Text>();
        root.AddComponent<InGameNotification>()->m_Lifetime = 0.5f;
    });
    auto* manager = Create("Notifications")->AddComponent<InGameNotificationManager>();
    manager->notificationTemplate = "LongNotification";
    manager->Notify("short");
    StepGameSeconds(0.45);
    EXPECT_EQ(manager->transform().childCount(), 1);
    StepGameSeconds(0.1);
    EXPECT_EQ(manager->transform().childCount(), 0);
}

const Color kRed{1, 0, 0};
const Color kBlue{0, 0, 1};

// Every occurrence of a placeholder is replaced, also when a name appears twice or the victim
// comes first. Each list holds a single phrase, which makes the random choice certain.
TEST(KillLogPhrasesTest, EveryPlaceholderGetsTheColouredName) {
    const std::string ann = StringBuilding::GetColorisedPlayerName("Ann", kRed);
    const std::string bob = StringBuilding::GetColorisedPlayerName("Bob", kBlue);
    // The expected texts are built with the same colouring helper, so its output is pinned here
    // first; otherwise an error in it would go unnoticed below.
    ASSERT_EQ(ann, "<color=#FF0000>Ann</color>");
    struct Case {
        std::string phrase, expected;
    };
    const Case cases[] = {
        {"[killer] wrecked [victim]", ann + " wrecked " + bob},
        {"[killer] got [victim]! [killer] is unstoppable", ann + " got " + bob + "! " + ann + " is unstoppable"},
        {"[victim] met [killer] and [victim] lost", bob + " met " + ann + " and " + bob + " lost"},
        {"no names here", "no names here"},
    };
    for (const Case& c : cases) {
        KillLogPhrases phrases;
        phrases.m_KillPhrases = {c.phrase};
        EXPECT_EQ(phrases.GetRandomKillPhrase("Ann", kRed, "Bob", kBlue), c.expected) << c.phrase;
    }
    KillLogPhrases suicide;
    suicide.m_SuicidePhrases = {"[victim] drove off, [victim]!"};
    EXPECT_EQ(suicide.GetRandomSuicidePhrase("Bob", kBlue), bob + " drove off, " + bob + "!");
}

// With nothing in the lists a built-in phrase is returned, and its placeholders are filled like
// those of a listed one. The colour tags are stripped so that only the wording is compared.
TEST(KillLogPhrasesTest, EmptyListsFallBackToTheBuiltInPhrases) {
    KillLogPhrases phrases;
    EXPECT_EQ(phrases.GetRandomKillPhraseSyntax(), "[killer] killed [victim]");
    EXPECT_EQ(phrases.GetRandomSuicidePhraseSyntax(), "[victim] committed suicide");
    EXPECT_EQ(engine::RichText::Strip(phrases.GetRandomKillPhrase("Ann", kRed, "Bob", kBlue)), "Ann killed Bob");
    EXPECT_EQ(engine::RichText::Strip(phrases.GetRandomSuicidePhrase("Bob", kBlue)), "Bob committed suicide");
}

// Inserted names must not be searched again. Replacing [killer] first and then [victim] over the
// whole result would turn this phrase into "Bob killed Bob".
TEST(KillLogPhrasesTest, NamesAreNotReadAsPlaceholders) {
    KillLogPhrases phrases;
    const std::string out = phrases.GetRandomKillPhrase("[victim]", kRed, "Bob", kBlue);
    EXPECT_EQ(engine::RichText::Strip(out), "[victim] killed Bob");
}

TEST(KillLogPhrasesTest, EveryPhraseOfTheListIsDrawn) {
    // A fixed seed makes the draws the same on each run, so the test cannot fail by chance on one
    // run and pass on the next.
    engine::Random::InitState(5);
    KillLogPhrases phrases;
    phrases.m_KillPhrases = {"a", "b", "c"};
    phrases.m_SuicidePhrases = {"x", "y"};
    std::set<std::string> kills, suicides;
    for (int i = 0; i < 200; ++i) {
        kills.insert(phrases.GetRandomKillPhraseSyntax());
        suicides.insert(phrases.GetRandomSuicidePhraseSyntax());
    }
    // Comparing whole sets checks both directions: each phrase was drawn at least once, and
    // nothing came from outside the list, such as a built-in phrase.
    EXPECT_EQ(kills, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(suicides, (std::set<std::string>{"x", "y"}));
}

// Adds a label and its NumberDisplay on one object to the world of the notice tests. Watch() looks
// at the label once per frame, so a value that came and went within a single frame would not be
// recorded.
class NumberDisplayTest : public NoticesTest {
protected:
    NumberDisplayTest() {
        GameObject* o = Create("Gold");
        label = o->AddComponent<engine::Text>();
        display = o->AddComponent<NumberDisplay>();
    }
    // Every value the label shows, one entry per change, over `seconds`.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> shown{label->text};
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            Step();
            if (label->text != shown.back()) shown.push_back(label->text);
        }
        return shown;
    }
    engine::Text* label = nullptr;
    NumberDisplay* display = nullptr;
};

// One second is cut into eight steps of 12.5, and the fraction is dropped for display: 12.5 shows
// as 12 and 37.5 as 37. Watching for two seconds leaves a full second in which a repeated
// completion call would show up.
TEST_F(NumberDisplayTest, CountsUpInEightStepsAndCompletesOnce) {
    int completed = 0;
    display->SetTargetValue(0, 100, 1, [&] { ++completed; });
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(Watch(2.0), (std::vector<std::string>{"0", "12", "25", "37", "50", "62", "75", "87", "100"}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(display->m_Current, 100);
}

// Half a second gives four steps, the same eighth of a second per step as in the longer count. At
// a quarter of the way the curve gives 0.0625, so 93.75 is shown as 93; at three quarters 43.75 is
// shown as 43.
TEST_F(NumberDisplayTest, CountsDownAndFollowsTheCurve) {
    display->m_Curve = [](float t) { return t * t; };
    display->SetTargetValue(100, 0, 0.5f);
    // Four steps at 0.25, 0.5, 0.75 and 1 of the way, eased: 100 - 100 t^2, cut toward zero.
    EXPECT_EQ(Watch(1.0), (std::vector<std::string>{"100", "93", "75", "43", "0"}));
}

// The second target arrives while the first count is still halfway. Its start value must show at
// once, and the old count must not write to the label again or disturb the new ending.
TEST_F(NumberDisplayTest, AFreshTargetRestartsTheCount) {
    display->SetTargetValue(0, 100, 1);
    StepGameSeconds(0.5);
    int completed = 0;
    display->SetTargetValue(1000, 1200, 1, [&] { ++completed; });
    EXPECT_EQ(label->text, "1000");
    StepGameSeconds(1.2);
    EXPECT_EQ(label->text, "1200");
    EXPECT_EQ(completed, 1);
}

// A length of zero must still finish on the target. The wait of 0.2 seconds leaves room for one
// step of an eighth of a second.
TEST_F(NumberDisplayTest, ACountOfNoLengthLandsAtTheFirstStep) {
    display->SetTargetValue(5, 50, 0);
    StepGameSeconds(0.2);
    EXPECT_EQ(label->text, "50");
}

}  // namespace

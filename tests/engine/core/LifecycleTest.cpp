/*
 * Pins down the order in which components are woken, enabled, started, updated, disabled and
 * destroyed. Recorder components append "object.call" lines to one global journal, which the tests
 * compare whole or count after stepping frames. The journal is cleared before each test and often
 * again midway, so that only the calls under test remain. Other tests cover weak references,
 * delayed destruction and the transform hierarchy that passes activity and position down to
 * children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

// Global so that it outlives the recorders: their OnDestroy entries are read after they are gone.
std::vector<std::string> journal;

// Records every life-cycle call with its object's name.
class Recorder : public Component {
public:
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

private:
    void note(const char* what) { journal.push_back(gameObject().name + "." + what); }
};

class Lifecycle : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { journal.clear(); }
    // Matches whole entries and ignores order, for tests where only the number of calls matters.
    size_t count(const std::string& entry) const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(Lifecycle, CreatedThenEnabledThenStartedBeforeFirstUpdate) {
    Create("a")->AddComponent<Recorder>();
    // Awake and OnEnable have run inside AddComponent itself; Start waits for the first frame and
    // comes just before that frame's Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, InactiveObjectIsNotCreatedUntilFirstActivated) {
    GameObject* o = Create("a");
    // Must come before AddComponent, which would wake the recorder at once on an active object.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(count("a.Start"), 1u);
    EXPECT_EQ(count("a.Update"), 1u);
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingReenables) {
    GameObject* parent = Create("p");
    GameObject* child = Create("c", &parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    Step();
    // Drops the first Awake, OnEnable and Start, so the zero counts further down mean that none of
    // them ran a second time.
    journal.clear();

    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(rec->isActiveAndEnabled());
    // The child's own flag stays set while its parent is off; only the combined state through the
    // parents changes. That is why reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Step(2);
    EXPECT_EQ(count("c.Update"), 0u);

    parent->SetActive(true);
    Step();
    EXPECT_EQ(count("c.OnEnable"), 1u);
    EXPECT_EQ(count("c.Awake"), 0u);  // created once only
    EXPECT_EQ(count("c.Start"), 0u);  // started once only
    EXPECT_EQ(count("c.Update"), 1u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButStaysCreated) {
    auto* rec = Create("a")->AddComponent<Recorder>();
    Step();
    rec->setEnabled(false);
    journal.clear();
    Step(3);
    EXPECT_TRUE(journal.empty());
    rec->setEnabled(true);
    Step();
    // Enabling again repeats OnEnable, but neither Awake nor Start.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndReferencesReadEmpty) {
    GameObject* o = Create("a");
    GameObject* child = Create("child", &o->transform());
    auto* rec = o->AddComponent<Recorder>();
    // The raw pointers must not be used once the frame has ended; these references can still be
    // asked, and read as empty.
    Ref<GameObject> ref(o);
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(rec);
    Step();
    journal.clear();

    Destroy(o);
    EXPECT_TRUE(ref);                          // still there until the frame ends
    EXPECT_EQ(scene().Find("a"), nullptr);     // but gone from queries at once
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(ref.get(), nullptr);
    // No "a.Update" appears: an object marked for destruction before the frame gets no update in
    // it. The child went with its parent although Destroy was called on the parent alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyWithDelayUsesGameTime) {
    Ref<GameObject> ref(Create("a"));
    Destroy(ref.get(), 1.0f);
    // 0.9 s falls short of the one-second delay and the further 0.2 s passes it.
    StepGameSeconds(0.9);
    EXPECT_TRUE(ref);
    StepGameSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentsOfATemplateWakeAfterTheBuilderSetTheirFields) {
    struct Configured : Component {
        int value = 0;
        // Stays at -1 until Awake has run, which tells "not woken yet" from "woken with value
        // still 0".
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    scene().BeginConstruction();
    auto* c = Create("a")->AddComponent<Configured>();
    c->value = 7;
    EXPECT_EQ(c->seenInAwake, -1);
    scene().EndConstruction();
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    GameObject* hidden = Create("hidden");
    hidden->SetActive(false);
    GameObject* o = Create("o");
    auto* rec = o->AddComponent<Recorder>();
    // The parent's inactive state applies within the SetParent call, with no frame stepped in
    // between, and detaching undoes it just as directly.
    o->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    o->transform().SetParent(nullptr);
    EXPECT_TRUE(rec->isActiveAndEnabled());
}

TEST_F(Lifecycle, WorldTransformFollowsParent) {
    GameObject* p = Create("p");
    GameObject* c = Create("c", &p->transform());
    c->transform().setLocalPosition({0, 0, 2});
    p->transform().setPosition({10, 0, 0});
    // A yaw of 90 degrees turns the child's local +z offset of 2 into world +x, so it lands at x =
    // 10 + 2 = 12 and z = 0.
    p->transform().setRotation(Quaternion::Euler(0, 90, 0));
    Vector3 w = c->transform().position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    Vector3 back = c->transform().InverseTransformPoint(w);
    EXPECT_NEAR(back.sqrMagnitude(), 0, 1e-6);
    // Detaches while keeping the world position, so x stays 12 although the local offset was (0,
    // 0, 2).
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 12, 1e-4);
}

}  // namespace

namespace {
// Activating the parent walks its children while each child's Awake removes itself from that same
// list. An index walk over the live list would wake "a", see "b" slide into its place and skip it.
TEST_F(Lifecycle, ChildrenThatDetachThemselvesWhileWakingDoNotHideTheirSiblings) {
    struct Detacher : Component {
        void Awake() override { transform().SetParent(nullptr, true); }
    };
    GameObject* parent = Create("parent");
    // Keeps the children asleep while they are built, so all three wake within the single
    // SetActive(true) below.
    parent->SetActive(false);
    std::vector<Ref<Recorder>> recorders;
    for (const char* n : {"a", "b", "c"}) {
        GameObject* child = Create(n, &parent->transform());
        child->AddComponent<Detacher>();
        recorders.push_back(Ref<Recorder>(child->AddComponent<Recorder>()));
    }
    parent->SetActive(true);
    for (auto& r : recorders) EXPECT_TRUE(r->isActiveAndEnabled()) << r->gameObject().name;
    // Zero children left shows that every Detacher ran and the list really shrank during the walk.
    EXPECT_EQ(parent->transform().childCount(), 0);
}
}  // namespace

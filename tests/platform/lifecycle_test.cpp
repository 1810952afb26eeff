// The object model's lifecycle: hook order, activation, destruction, handles.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/world_fixture.h"

namespace {

// Writes hook calls as strings into one global journal and compares it with the expected order.
// Tests build objects from scene JSON or through Lifecycle::Add, step the world and read the
// journal back. The fixture empties the journal before each test because the variable outlives
// them, and some tests clear it again to look at one stretch only. Other tests check handles,
// look-ups, parenting and scene changes directly on the world, and the last part checks which
// update phases a component type takes part in.
std::vector<std::string> journal;
std::string nextLabel;  // label of the next Recorder made at run time

// Writes every hook it receives, tagged with its label, to the journal.
class Recorder : public eng::Component {
public:
    // Read once, when the component is constructed. A label in scene JSON replaces it before Awake
    // runs, so even the first journal entry carries the scene's label.
    std::string label = nextLabel;
    int updates = 0;
    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "label", label); }
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override {
        // Only the first Update goes into the journal, which keeps it short over many steps; the
        // counter goes on for tests that need the number.
        if (updates++ == 0) journal.push_back(label + ".Update");
    }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
    void OnApplicationQuit() override { journal.push_back(label + ".Quit"); }
};

// Runs before the others in every phase.
class EarlyRecorder : public Recorder {};

// The initializer of this constant runs the registration during static initialization, so scene
// JSON can already name both types when the first test loads one.
const bool registered = [] {
    auto& r = eng::Registry::instance();
    r.Register<Recorder>("TestRecorder");
    // Lower values run first, so -100 puts this type ahead of Recorder, which keeps the default
    // order.
    r.Register<EarlyRecorder>("TestEarlyRecorder").executionOrder = -100;
    return true;
}();

class Lifecycle : public test::WorldTest {
protected:
    Lifecycle() { journal.clear(); }
    Recorder* Add(eng::GameObject* g, std::string label) {
        // Must be set before AddComponent, because Awake and OnEnable run inside that call and
        // already write the label.
        nextLabel = std::move(label);
        auto* r = g->AddComponent<Recorder>();
        // Cleared so that a Recorder created later without a label of its own does not pick up
        // this one.
        nextLabel.clear();
        return r;
    }
};

TEST_F(Lifecycle, SceneLoadAwakesEveryObjectBeforeAnyStartInExecutionOrder) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestRecorder", "label": "a"}]},
        {"name": "B", "components": [{"type": "TestRecorder", "label": "b"}],
         "children": [{"name": "C", "components": [{"type": "TestEarlyRecorder", "label": "hub"}]}]}
    ]})");
    // hub is the last object in the scene, nested under B, yet comes first through its execution
    // order. Each component gets OnEnable right after its own Awake, and no Start runs during the
    // load.
    EXPECT_EQ(journal, (std::vector<std::string>{"hub.Awake", "hub.OnEnable", "a.Awake", "a.OnEnable",
                                                 "b.Awake", "b.OnEnable"}));
    journal.clear();
    Step();
    // All three Starts come before the first Update, so an Update can rely on what any Start has
    // set up.
    EXPECT_EQ(journal, (std::vector<std::string>{"hub.Start", "a.Start", "b.Start", "hub.Update", "a.Update",
                                                 "b.Update"}));
}

TEST_F(Lifecycle, AddedComponentAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto* g = world.CreateObject("G");
    Add(g, "x");
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilFirstActivated) {
    auto roots = Load(R"({"objects": [{"name": "P", "active": false,
        "children": [{"name": "Kid", "components": [{"type": "TestRecorder", "label": "k"}]}]}]})");
    Step(3);
    EXPECT_TRUE(journal.empty());
    // The search from a transform finds a child of an inactive parent, where world.Find passes
    // over inactive objects.
    auto* kid = roots[0]->transform().Find("Kid")->gameObject();
    auto* rec = kid->GetComponent<Recorder>();
    EXPECT_EQ(rec->updates, 0);

    // Awake was put off while the parent was inactive. It runs inside this call, without waiting
    // for a step; Start waits for the next one.
    roots[0]->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"k.Awake", "k.OnEnable"}));
    Step();
    EXPECT_EQ(rec->updates, 1);
    EXPECT_EQ(journal.back(), "k.Update");

    roots[0]->SetActive(false);
    EXPECT_EQ(journal.back(), "k.OnDisable");
    Step(2);
    EXPECT_EQ(rec->updates, 1);
    roots[0]->SetActive(true);
    EXPECT_EQ(journal.back(), "k.OnEnable");  // no second Awake or Start
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.Start"), 1);
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "label": "a", "enabled": false}]}]})");
    Step(2);
    // A disabled component on an active object still gets its Awake. The enabled flag holds back
    // OnEnable, Start and Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
    auto* g = world.CreateObject("G");
    auto* child = world.CreateObject("Child", &g->transform());
    Recorder* r = Add(child, "c");
    eng::Ref<eng::GameObject> ref(g);
    eng::Ref<Recorder> compRef(r);
    Step();

    world.Destroy(g);
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    EXPECT_EQ(world.Find("G"), g);
    Step();
    EXPECT_FALSE(ref);
    // Destroying the parent takes the child and its component with it, so a handle to the
    // component reads null too.
    EXPECT_FALSE(compRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world.Find("G"), nullptr);
    EXPECT_EQ(journal.back(), "c.OnDestroy");
    EXPECT_EQ(*(journal.end() - 2), "c.OnDisable");
}

TEST_F(Lifecycle, HandleToAReusedSlotStaysNull) {
    eng::Ref<eng::GameObject> old(world.CreateObject("Old"));
    world.Destroy(old.get());
    // The step completes the destruction, so the slot is already free when the next object is
    // made.
    Step();
    // The freed slot goes to the next object; the old handle must not see it.
    eng::Ref<eng::GameObject> fresh(world.CreateObject("New"));
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
}

TEST_F(Lifecycle, FindsByNamePathTagAndType) {
    auto roots = Load(R"({"objects": [
        {"name": "UI", "children": [{"name": "SellButton", "tag": "Btn"},
                                    {"name": "Hidden", "active": false, "components": [{"type": "TestRecorder"}]}]},
        {"name": "Other", "components": [{"type": "TestRecorder"}]}]})");
    EXPECT_NE(world.Find("UI/SellButton"), nullptr);
    EXPECT_EQ(world.Find("SellButton"), world.Find("UI/SellButton"));
    // Look-up by path skips inactive objects, as does FindObjectsOfType unless it is passed true:
    // 1 Recorder without it, 2 with it.
    EXPECT_EQ(world.Find("UI/Hidden"), nullptr);
    EXPECT_EQ(world.FindWithTag("Btn"), world.Find("SellButton"));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
    world.Find("SellButton")->SetTag("Changed");
    // A changed tag counts at once, with no step in between.
    EXPECT_EQ(world.FindWithTag("Btn"), nullptr);
}

TEST_F(Lifecycle, QuitReachesEveryLiveComponentOnce) {
    Add(world.CreateObject("A"), "a");
    auto* b = world.CreateObject("B");
    Add(b, "b");
    // Being inactive does not keep a component from hearing about the quit, and the second Quit
    // call reaches nobody.
    b->SetActive(false);
    world.Quit();
    world.Quit();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Quit"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Quit"), 1);
}

TEST_F(Lifecycle, ParentingKeepsOrResetsTheWorldPose) {
    auto* parent = world.CreateObject("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* a = world.CreateObject("A");
    a->transform().SetLocalPosition({1, 2, 3});
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
    // With true the world position stays at 1, so the local one becomes (1 - 10) / 2 = -4.5 under
    // a parent at 10 with scale 2.
    EXPECT_NEAR(a->transform().localPosition().x, -4.5, 1e-5);

    auto* b = world.CreateObject("B");
    b->transform().SetLocalPosition({1, 2, 3});
    b->transform().SetParent(&parent->transform(), false);
    // With false the local values stay and the world position moves: 10 + 2 * 1 = 12 for x, and 2
    // * 3 = 6 for z.
    EXPECT_NEAR(b->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(b->transform().position().z, 6, 1e-5);
}

TEST_F(Lifecycle, LoadingASceneKeepsOnlyObjectsMarkedToSurvive) {
    auto* keep = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keep);
    world.CreateObject("Gone");
    world.SetBuildScenes({"scenes/loader.json", "scenes/main.json"});
    // The index counts from 0 in the list above, so this loads scenes/main.json. The change is
    // complete when the call returns; no step is needed before the look-ups.
    ASSERT_TRUE(world.LoadSceneNow(1));
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.Find("Gone"), nullptr);
    EXPECT_EQ(world.activeSceneIndex(), 1);
}

}  // namespace

// Only the phases a type overrides are stepped: the override may come from
// a base between it and Component, may be private, and a type the world
// does not know when it is added (a bare unique_ptr) is stepped in all.
class LateOnly : public eng::Component {
public:
    void LateUpdate() override { journal.push_back("late"); }
};
class InheritsLate : public LateOnly {};
class PrivateFixed : public eng::Component {
    // The override is private, yet the phase must still be detected from outside the class.
    void FixedUpdate() override { journal.push_back("fixed"); }
};
class Plain : public eng::Component {};

// These checks run at compile time. The result is a set of phase flags, 0 for a type that
// overrides no phase.
static_assert(eng::PhasesOf<Plain>::value() == 0);
static_assert(eng::PhasesOf<LateOnly>::value() == eng::Component::kLateUpdate);
static_assert(eng::PhasesOf<InheritsLate>::value() == eng::Component::kLateUpdate);
// Recorder overrides many hooks, but only Update is a stepped phase; Awake, Start and the rest do
// not count.
static_assert(eng::PhasesOf<Recorder>::value() == eng::Component::kUpdate);
static_assert(eng::PhasesOf<PrivateFixed>::value() == eng::Component::kFixedUpdate);

TEST_F(Lifecycle, EachPhaseStepsTheComponentsThatOverrideItInOrder) {
    eng::GameObject* g = world.CreateObject("G");
    g->AddComponent<InheritsLate>();
    g->AddComponent<PrivateFixed>();
    // Passed as a ready-made pointer, the component is marked for all phases. The ones it does not
    // override run the empty base versions, so it still writes just one "late".
    auto* bare = g->AddComponent(std::make_unique<InheritsLate>());
    EXPECT_EQ(bare->phases(), eng::Component::kAllPhases);
    Add(g, "r");
    // Drops the Awake and OnEnable entries that Add has just written.
    journal.clear();
    world.Step(0.02f);
    // Start comes before the fixed update, then Update, then LateUpdate. The step of 0.02 holds
    // exactly one fixed update, and "late" appears twice because two InheritsLate components were
    // added.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "fixed", "r.Update", "late", "late"}));
}

// Scene files: fields, references, templates, and a clear refusal of every
// kind of bad file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "support/world_fixture.h"

namespace {

// Loads JSON scene text into a test world and checks either the objects that were built or the
// message given when loading is refused. One component type carries fields of many kinds and is
// registered as TestLoadable, the name the JSON uses for it. References are checked by comparing
// pointers with objects found in the world, calls by a counter on the component they reach. The
// expected error texts quote object paths and field names, so they depend on the names declared in
// VisitFields. Template tests also switch the loader's assets folder, which is shared by the whole
// process.
class Loadable : public eng::Component {
public:
    // A nested record describes itself through the same visitor as the component, which is how
    // "rows" can be read as a list of objects.
    struct Row {
        int level = 0;
        float value = 0;
        void Visit(eng::FieldVisitor& v) {
            eng::Field(v, "level", level);
            eng::Field(v, "value", value);
        }
    };
    // Starts at 7 rather than 0, so a test can tell an untouched default from a field that was
    // reset.
    int count = 7;
    float speed = 0;
    bool flag = false;
    std::string title;
    eng::Vector3 offset;
    eng::Color tint;
    std::vector<Row> rows;
    std::vector<int> numbers;
    // Both are written as object paths, but target points at the object itself while peer points
    // at the component of this type on it.
    eng::Ref<eng::GameObject> target;
    eng::Ref<Loadable> peer;
    eng::Template prefab;
    eng::Call action;
    // Not visited below, so a scene file cannot set it; it changes only through the two
    // operations.
    int pressed = 0;

    void Press() { ++pressed; }
    void PressBy(int n) { pressed += n; }
    // These strings are what "op" in a scene file selects. An undeclared name, such as Fly in the
    // bad-file table, is refused while loading.
    static void Declare(eng::ComponentType<Loadable>& t) { t.Op("Press", &Loadable::Press).Op("PressBy", &Loadable::PressBy); }
    // Each string is both the JSON key and the name shown in error messages. A key that is not
    // listed here is refused as an unknown field.
    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "count", count);
        eng::Field(v, "speed", speed);
        eng::Field(v, "flag", flag);
        eng::Field(v, "title", title);
        eng::Field(v, "offset", offset);
        eng::Field(v, "tint", tint);
        eng::Field(v, "rows", rows);
        eng::Field(v, "numbers", numbers);
        eng::Field(v, "target", target);
        eng::Field(v, "peer", peer);
        eng::Field(v, "prefab", prefab);
        eng::Field(v, "action", action);
    }
    void CheckRules(eng::RuleChecker& r) const override {
        // The second argument ties the message to a field: a count of -1 is reported as "A
        // TestLoadable.count: must not be negative". Zero passes.
        r.Require(count >= 0, "count", "must not be negative");
    }
};

// The lambda runs while the constant is initialised, ahead of main, so the type is known before a
// test loads a scene. The value itself is never read.
const bool registered = [] {
    eng::Registry::instance().Register<Loadable>("TestLoadable");
    return true;
}();

using Loader = test::WorldTest;

TEST_F(Loader, FillsFieldsAndResolvesReferencesAfterTheWholeTree) {
    // A refers to B and to B's child, which come later in the text, so these references can only
    // be resolved once the whole tree exists.
    auto roots = Load(R"({"objects": [
      // comments are allowed
      {"name": "A", "components": [{"type": "TestLoadable", "speed": 2.5, "flag": true, "title": "关卡",
         "offset": [1, 2, 3], "tint": "#ff000080", "numbers": [1, 2, 3],
         "rows": [{"level": 1, "value": 10.5}, {"level": 2}],
         "target": {"ref": "B/Deep"}, "peer": {"ref": "B"},
         "action": {"ref": "B", "op": "PressBy", "arg": 3}}]},
      {"name": "B", "components": [{"type": "TestLoadable"}], "children": [{"name": "Deep"}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<Loadable>();
    auto* b = roots[1]->GetComponent<Loadable>();
    EXPECT_EQ(a->count, 7);  // absent fields keep their defaults
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->title, "关卡");
    EXPECT_EQ(a->offset, eng::Vector3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, giving 128/255, about 0.502.
    EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(a->rows.size(), 2u);
    EXPECT_FLOAT_EQ(a->rows[0].value, 10.5f);
    EXPECT_EQ(a->rows[1].level, 2);
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->target.get(), world.Find("B/Deep"));
    EXPECT_EQ(a->peer.get(), b);
    // Calling through the stored operation must also pass the stored argument: one PressBy with 3
    // takes pressed from 0 to 3.
    EXPECT_TRUE(a->action.Invoke());
    EXPECT_EQ(b->pressed, 3);
}

TEST_F(Loader, TemplatesAreInstantiatedWithTheirOwnRelativeReferences) {
    std::string error;
    // Paths inside a template start at its own root: "Body" is a child of Car and "." is Car
    // itself.
    eng::Template t = eng::SceneLoader::TemplateFromString(R"({"object": {"name": "Car",
        "components": [{"type": "TestLoadable", "target": {"ref": "Body"}, "peer": {"ref": "."}}],
        "children": [{"name": "Body"}]}})", &error, "car");
    ASSERT_TRUE(t) << error;
    auto* one = world.Instantiate(t, {5, 0, 0}, {});
    auto* two = world.Instantiate(t);
    ASSERT_TRUE(one && two);
    auto* c1 = one->GetComponent<Loadable>();
    EXPECT_EQ(c1->target.get(), one->transform().Find("Body")->gameObject());
    EXPECT_EQ(c1->peer.get(), c1);
    // The second copy must find its own Body. A path looked up once and shared would leave both
    // copies pointing at the same child.
    EXPECT_EQ(two->GetComponent<Loadable>()->target.get(), two->transform().Find("Body")->gameObject());
    EXPECT_FLOAT_EQ(one->transform().position().x, 5);
}

struct BadFile {
    const char* what;
    const char* json;
    const char* expected;  // part of the message
};

class BadFiles : public Loader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedNamingFileObjectAndField) {
    std::string error = LoadError(GetParam().json);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << GetParam().what << ": " << error;
    // "<string>" stands where a file name would be, as the JSON came from memory.
    EXPECT_NE(error.find("<string>"), std::string::npos) << error;
    // Holds even for rows where the object is well formed and only a reference or data rule fails,
    // so a late refusal must leave no half-built scene.
    EXPECT_EQ(world.objectCount(), 0u) << "a refused file builds nothing";
}

// Expected texts are matched as substrings. List indices count from zero, so [1, 2.5] fails at
// numbers[1]. The number 333E3333 is valid JSON grammar but exceeds the largest double, about
// 1.8E308, and is refused as malformed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"broken JSON", R"({"objects": [)", "malformed JSON"},
        BadFile{"a number past double", R"({"objects": [{"name": "A", "x": 333E3333}]})", "malformed JSON"},
        BadFile{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "A: unknown component \"Nope\""},
        BadFile{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "sped": 1}]}]})",
                "A TestLoadable.sped: unknown field"},
        BadFile{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "count": "x"}]}]})",
                "A TestLoadable.count: expected an integer, got string"},
        BadFile{"wrong type in a list",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "numbers": [1, 2.5]}]}]})",
                "A TestLoadable.numbers[1]: expected an integer"},
        BadFile{"dangling reference",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "target": {"ref": "A/None"}}]}]})",
                "A TestLoadable.target: dangling reference \"A/None\""},
        BadFile{"reference of the wrong kind",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "peer": {"ref": "B"}}]}, {"name": "B"}]})",
                "\"B\" has no TestLoadable"},
        BadFile{"unknown operation",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "action": {"ref": "A", "op": "Fly"}}]}]})",
                "operation Fly"},
        BadFile{"path outside the assets folder",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "prefab": {"asset": "../etc/passwd"}}]}]})",
                "may not leave the assets folder"},
        BadFile{"absolute path",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "prefab": {"asset": "/etc/passwd"}}]}]})",
                "absolute paths are not allowed"},
        BadFile{"missing template",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "prefab": {"asset": "templates/none"}}]}]})",
                "file not found"},
        BadFile{"broken data rule",
                R"({"objects": [{"name": "A", "components": [{"type": "TestLoadable", "count": -1}]}]})",
                "A TestLoadable.count: must not be negative"},
        BadFile{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A.colour: unknown object key"}));

TEST_F(Loader, ShippedScenesLoad) {
    // Index 0 below picks the first path in this list.
    world.SetBuildScenes({"scenes/loader.json", "scenes/main.json"});
    EXPECT_TRUE(world.LoadSceneNow(0));
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

// Templates named by a scene are read on first use: a scene naming a
// malformed one still loads, and building it fails with the file named.
TEST_F(Loader, TemplateIsParsedOnFirstInstantiation) {
    namespace fs = std::filesystem;
    // The assets folder is static state of the loader, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::string oldRoot = eng::SceneLoader::AssetsRoot();
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("sr-lazy-templates-" + std::to_string(getpid()));
    fs::create_directories(root / "templates");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(root / "templates/good.json") << R"({"object": {"name": "Good", "children": [{"name": "Kid"}]}})";
    std::ofstream(root / "templates/bad.json") << R"({"object": {"name": )";
    eng::SceneLoader::SetAssetsRoot(root.string());

    std::string error = LoadError(R"({"objects": [
        {"name": "A", "components": [{"type": "TestLoadable", "prefab": {"asset": "templates/good"}}]},
        {"name": "B", "components": [{"type": "TestLoadable", "prefab": {"asset": "templates/bad"}}]}]})");
    // The malformed template goes unnoticed here because it is not parsed yet. A template whose
    // file does not exist is refused at load, as the table above shows.
    EXPECT_EQ(error, "");
    Loadable* a = world.Find("A")->GetComponent<Loadable>();
    Loadable* b = world.Find("B")->GetComponent<Loadable>();
    eng::GameObject* good = world.Instantiate(a->prefab);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->transform().Find("Kid"));
    // Instantiation reports the parse failure by returning null and adding one entry to errors,
    // instead of throwing.
    EXPECT_FALSE(world.Instantiate(b->prefab));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/bad: malformed JSON"), std::string::npos) << errors[0];
    errors.clear();

    eng::SceneLoader::SetAssetsRoot(oldRoot);
    fs::remove_all(root);
}

}  // namespace

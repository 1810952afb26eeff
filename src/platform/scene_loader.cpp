/*
 * Turns JSON scenes and templates into game objects in a World. Text is located under the assets
 * folder and parsed, then one Builder creates the objects and ReadVisitor fills each component's
 * fields, queuing references in `pending`. References are resolved only once the tree stands,
 * since they may point at objects further down the file. Problems gather in one error list; a
 * build with errors is discarded, and otherwise the tree is activated as the last step, except
 * when validating. Templates are cached by name and parsed on first use.
 */
#include "platform/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

using nlohmann::json;
namespace fs = std::filesystem;
using namespace std::string_view_literals;

// A template file is read and parsed on its first instantiation, not when a
// scene naming it loads: the main scene names every car, level and hall
// template, and most are never built in a session.
struct TemplateData {
    std::string file;
    // Set on the first attempt, whether it succeeds or not, so a broken file is not read again for
    // each instance.
    mutable bool parsed = false;
    mutable json root;  // the OBJECT of the template, once parsed
    // Doubles as the success flag: once `parsed` is true, an empty error means `root` is usable.
    mutable std::string error;  // why it could not be parsed

    // The template's object, or null with `error` set.
    const json* Root() const;
};

// The loader builds objects without running their lifecycle.
struct LoaderAccess {
    // Writes the flag directly and then reports the change of hierarchy, which a bare write to the
    // field would leave out.
    static void SetActive(GameObject* g, bool a) {
        g->activeSelf_ = a;
        GameObject::HierarchyChanged();
    }
    static void SetLoading(GameObject* g, bool l) { g->loading_ = l; }
    static void SetEnabled(Component* c, bool e) { c->enabled_ = e; }
};

namespace {

std::string& assetsRoot() {
#ifdef SR_ASSETS_DIR
    static std::string root = SR_ASSETS_DIR;
#else
    // Relative, so it depends on the directory the program is started from.
    static std::string root = "assets";
#endif
    return root;
}

// The assets folder with its links resolved, worked out once per root.
const fs::path& canonicalRoot(std::error_code& ec) {
    // `of` records which root the cached path was worked out for, so a changed root is noticed
    // without being told. A failure empties both values, which makes the next call try again. `ec`
    // is written only when the path is recomputed, so callers pass in a fresh one.
    static std::string of;
    static fs::path canonical;
    if (canonical.empty() || of != assetsRoot()) {
        canonical = fs::weakly_canonical(assetsRoot(), ec);
        of = ec ? std::string() : assetsRoot();
        if (ec) canonical.clear();
    }
    return canonical;
}

// Keyed by the name as the caller wrote it. The transparent comparator lets a string_view be
// looked up without building a string first.
std::map<std::string, std::shared_ptr<const TemplateData>, std::less<>>& templateCache() {
    static std::map<std::string, std::shared_ptr<const TemplateData>, std::less<>> cache;
    return cache;
}

// Turns the parser's exceptions into a false return with a message that names the file. `*out`
// keeps its old value on failure, because the parse throws before the assignment. Comments are
// allowed in the files.
bool ParseJson(std::string_view text, json* out, std::string* error, std::string_view file) {
    try {
        *out = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const json::exception& e) {  // a syntax error, or a number past double
        *error = std::string(file) + ": malformed JSON: " + e.what();
        return false;
    }
}

// Gives the JSON type as a word for messages, as in "expected a string, got number".
const char* KindName(const json& j) { return j.type_name(); }

// One reference waiting for the whole tree to exist.
struct PendingRef {
    // Exactly one of `field` and `call` is set, and ResolveAll chooses its branch by `field`. Both
    // point into a component that is already built, so that storage must not move before the
    // references are resolved.
    RefBase* field = nullptr;
    Call* call = nullptr;
    // Set for fields only. It is kept by address, so the RefKind passed to Reference must live
    // until ResolveAll.
    const RefKind* kind = nullptr;
    std::string path;
    std::string component;  // for calls: the component type, or empty
    GameObject* base = nullptr;  // root that relative paths start from
    bool sceneRoots = false;     // paths start with a root object's name
    std::string context;
};

// Builds one file's objects and collects everything that could go wrong.
class Builder {
public:
    Builder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

    // An empty list is what marks a build as good. Most faults are added here and reading goes on,
    // so one load can report many of them.
    std::vector<std::string> errors;
    // Includes the objects of nested templates, with a parent always ahead of its children. Rule
    // checks, teardown and activation all work from this list.
    std::vector<GameObject*> created;  // file order
    // Shared by the file and every template nested in it, which is why each entry carries its own
    // base.
    std::vector<PendingRef> pending;

    // A null `fileRoot` makes the new object the base for relative references below it. Returns
    // null if the object itself cannot be built; faults inside it are only recorded.
    GameObject* BuildObject(const json& j, Transform* parent, GameObject* fileRoot, bool sceneRoots,
                            const std::string& file);
    // Call this once, after the last BuildObject, since a path can name an object that appears
    // later in the file.
    void ResolveAll(const std::vector<GameObject*>& sceneRootObjects);
    // Belongs after ResolveAll, so that a rule about a reference sees it filled in.
    void CheckRules();
    void Fail(const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    }
    World& world() { return world_; }

private:
    World& world_;
    // Used as the prefix of rule failures only; errors met while building name the template they
    // came from.
    std::string file_;
    // Counts nesting through children and through instances alike.
    int depth_ = 0;
};

// Reads editor fields of one component from its JSON object.
class ReadVisitor final : public FieldVisitor {
public:
    // Keeps pointers into `obj`, so the JSON must outlive the visitor.
    ReadVisitor(Builder& b, const json& obj, std::string context, GameObject* base, bool sceneRoots)
        : b_(b), context_(std::move(context)), base_(base), sceneRoots_(sceneRoots) {
        // The bottom frame has an empty `where`, which makes Where() fall back to the component's
        // context.
        frames_.push_back({&obj, false, 0, {}, ""});
        // BuildObject handles these two keys itself. Marking them as read keeps Finish from
        // reporting them as unknown.
        frames_.back().used = {"type", "enabled"};
    }

    // Must follow VisitFields: until the component has asked for its fields, they would all count
    // as unknown. Nested structs are checked by their own EndStruct.
    void Finish() { CheckUnknown(frames_.front()); }

    // As with the other readers here, an absent field leaves `v` at the component's default. A
    // float without a fraction is accepted, so 3.0 reads as 3 while 3.5 is refused.
    void Int(const char* n, int& v) override {
        if (const json* j = Get(n)) {
            if (j->is_number_integer()) {
                // Read wide first so the range can be tested: 3000000000 is reported instead of
                // being cut down to 32 bits.
                auto x = j->get<long long>();
                if (x < INT32_MIN || x > INT32_MAX) return Wrong(n, "an integer out of range");
                v = static_cast<int>(x);
            } else if (j->is_number_float() && j->get<double>() == static_cast<double>(static_cast<long long>(j->get<double>()))) {
                v = static_cast<int>(j->get<double>());
            } else {
                Wrong(n, "an integer", *j);
            }
        }
    }
    void Float(const char* n, float& v) override {
        if (const json* j = Get(n)) {
            if (j->is_number()) v = j->get<float>();
            else Wrong(n, "a number", *j);
        }
    }
    void Bool(const char* n, bool& v) override {
        if (const json* j = Get(n)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Wrong(n, "true or false", *j);
        }
    }
    void String(const char* n, std::string& v) override {
        if (const json* j = Get(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else Wrong(n, "a string", *j);
        }
    }
    // The target is assigned only after the whole list has been accepted, so a bad element cannot
    // leave a half-read vector.
    void Vec2(const char* n, Vector2& v) override {
        float f[2];
        if (Numbers(n, f, 2, 2)) v = {f[0], f[1]};
    }
    void Vec3(const char* n, Vector3& v) override {
        float f[3];
        if (Numbers(n, f, 3, 3)) v = {f[0], f[1], f[2]};
    }
    // The length picks the meaning: three numbers are Euler angles, four are a quaternion in the
    // order x, y, z, w, which is normalised. A count of 0 means absent or wrong and leaves `v`
    // alone.
    void Rotation(const char* n, Quaternion& v) override {
        float f[4] = {0, 0, 0, 1};
        int got = NumbersAny(n, f, 3, 4);
        if (got == 3) v = math::Euler(f[0], f[1], f[2]);
        else if (got == 4) v = math::Normalize({f[0], f[1], f[2], f[3]});
    }
    void Colour(const char* n, Color& v) override {
        // Peek rather than Get, because inside a list Get moves on to the next element. Looking
        // with Get and then calling NumbersAny would consume two entries for one colour.
        const json* j = Peek(n);
        if (j && j->is_string()) {
            // Consumes the value now that its form is known: it marks the field as read, or steps
            // past the list element.
            Get(n);
            if (!ParseHex(j->get<std::string>(), v)) Wrong(n, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        // Alpha starts at 1, so a list of three numbers gives an opaque colour.
        float f[4] = {1, 1, 1, 1};
        if (NumbersAny(n, f, 3, 4)) v = {f[0], f[1], f[2], f[3]};
    }
    // Only records what to look up; ResolveAll writes the field. Null and an absent key both leave
    // it unchanged.
    void Reference(const char* n, RefBase& v, const RefKind& kind) override {
        const json* j = Get(n);
        if (!j || j->is_null()) return;
        // contains() comes first because operator[] on a const json must not be given a missing
        // key. The size test refuses any key beside "ref".
        if (!j->is_object() || !j->contains("ref") || !(*j)["ref"].is_string() || j->size() != 1)
            return Wrong(n, "{\"ref\": \"Path/To/Object\"} or null", *j);
        PendingRef p;
        p.field = &v;
        p.kind = &kind;
        p.path = (*j)["ref"].get<std::string>();
        p.base = base_;
        p.sceneRoots = sceneRoots_;
        p.context = Where(n);
        b_.pending.push_back(std::move(p));
    }
    // LoadTemplate checks that the file exists but does not parse it, so malformed content shows
    // up at the first build and not here. This also lets a template name itself as an asset
    // without endless recursion.
    void TemplateAsset(const char* n, Template& v) override {
        const json* j = Get(n);
        if (!j || j->is_null()) return;
        if (!j->is_object() || !j->contains("asset") || !(*j)["asset"].is_string())
            return Wrong(n, "{\"asset\": \"templates/name\"} or null", *j);
        std::string err;
        v = SceneLoader::LoadTemplate((*j)["asset"].get<std::string>(), &err);
        if (!v) b_.Fail(Where(n), err);
    }
    // Stores the operation's name and argument at once and queues the target for ResolveAll. An
    // unknown key or a bad argument is recorded, and reading continues with the rest.
    void Operation(const char* n, Call& v) override {
        const json* j = Get(n);
        if (!j || j->is_null()) return;
        if (!j->is_object() || !j->contains("ref") || !j->contains("op") || !(*j)["ref"].is_string() ||
            !(*j)["op"].is_string())
            return Wrong(n, "{\"ref\": path, \"op\": name}", *j);
        for (auto& [key, val] : j->items()) {
            if (key != "ref" && key != "op" && key != "component" && key != "arg")
                b_.Fail(Where(n), "unknown key \"" + key + "\" in an operation");
        }
        v.op = (*j)["op"].get<std::string>();
        if (j->contains("arg")) {
            const json& a = (*j)["arg"];
            // Integers are tested before numbers in general, so 2 is passed as an int and 2.0 as a
            // float. A bool becomes 1 or 0.
            if (a.is_number_integer()) v.arg = a.get<int>();
            else if (a.is_number()) v.arg = a.get<float>();
            else if (a.is_string()) v.arg = a.get<std::string>();
            else if (a.is_boolean()) v.arg = a.get<bool>() ? 1 : 0;
            else b_.Fail(Where(n), "an operation argument must be a number, a bool or a string");
        }
        PendingRef p;
        p.call = &v;
        p.path = (*j)["ref"].get<std::string>();
        if (j->contains("component")) {
            // Optional: left empty, the first component on the target that has the operation is
            // taken.
            if ((*j)["component"].is_string()) p.component = (*j)["component"].get<std::string>();
            else b_.Fail(Where(n), "\"component\" must be a type name");
        }
        p.base = base_;
        p.sceneRoots = sceneRoots_;
        p.context = Where(n);
        b_.pending.push_back(std::move(p));
    }
    // Puts the array on top of the frame stack, so the reads that follow take its elements in turn
    // and ignore the field name. A false return pushes nothing, and EndList must then not be
    // called.
    bool BeginList(const char* n, size_t& count) override {
        const json* j = Get(n);
        if (!j) return false;
        if (!j->is_array()) {
            Wrong(n, "a list", *j);
            return false;
        }
        count = j->size();
        frames_.push_back({j, true, 0, {}, Where(n)});
        return true;
    }
    // Elements have no names, so there is nothing to check for unknown keys.
    void EndList() override { frames_.pop_back(); }
    // Same contract as BeginList: call EndStruct only after a true return, or the enclosing frame
    // is popped.
    bool BeginStruct(const char* n) override {
        const json* j = Get(n);
        if (!j) return false;
        if (!j->is_object()) {
            Wrong(n, "an object", *j);
            return false;
        }
        frames_.push_back({j, false, 0, {}, Where(n)});
        return true;
    }
    // The check has to come before the pop, while the frame and its list of read names still
    // exist.
    void EndStruct() override {
        CheckUnknown(frames_.back());
        frames_.pop_back();
    }

private:
    struct Frame {
        const json* node;
        bool isArray;
        // Next element to hand out, and so one past the element being read.
        size_t index;
        std::vector<std::string> used;  // field names read; a handful, so a list
        std::string where;
    };

    // Builds the path shown in messages. Get has already stepped past the current element, hence
    // the minus one: reading the third entry of `points` leaves the index at 3 and reports
    // "points[2]".
    std::string Where(const char* n) const {
        const Frame& f = frames_.back();
        std::string base = f.where.empty() ? context_ : f.where;
        if (f.isArray) return base + "[" + std::to_string(f.index == 0 ? 0 : f.index - 1) + "]";
        return n ? base + "." + n : base;
    }
    // Same lookup as Get, but without advancing a list or marking a name as read.
    const json* Peek(const char* n) const {
        const Frame& f = frames_.back();
        if (f.isArray) return f.index < f.node->size() ? &(*f.node)[f.index] : nullptr;
        auto it = f.node->find(n);
        return it == f.node->end() ? nullptr : &*it;
    }
    // Returns null for a missing name or past the end of a list. The name is marked as read before
    // its type is examined, so a value of the wrong type yields one error and not a second one for
    // an unknown field.
    const json* Get(const char* n) {
        Frame& f = frames_.back();
        if (f.isArray) return f.index < f.node->size() ? &(*f.node)[f.index++] : nullptr;
        auto it = f.node->find(n);
        if (it == f.node->end()) return nullptr;
        f.used.emplace_back(n);
        return &*it;
    }
    void CheckUnknown(const Frame& f) {
        if (f.isArray) return;
        // Reports leftover keys, so a misspelled field name is an error instead of a silently kept
        // default.
        for (auto& [key, val] : f.node->items())
            if (std::find(f.used.begin(), f.used.end(), key) == f.used.end()) b_.Fail((f.where.empty() ? context_ : f.where) + "." + key, "unknown field");
    }
    void Wrong(const char* n, const std::string& expected, const json& got) {
        b_.Fail(WhereLast(n), "expected " + expected + ", got " + KindName(got));
    }
    void Wrong(const char* n, const std::string& expected) { b_.Fail(WhereLast(n), "expected " + expected); }
    // Where() for a value already consumed by Get().
    std::string WhereLast(const char* n) const { return Where(n); }

    bool Numbers(const char* n, float* out, int minCount, int maxCount) {
        return NumbersAny(n, out, minCount, maxCount) != 0;
    }
    // Returns how many numbers were read, or 0 if the field is absent or wrong, so `minCount` must
    // be at least 1. `out` needs room for `maxCount` values and may be partly written when 0 is
    // returned.
    int NumbersAny(const char* n, float* out, int minCount, int maxCount) {
        const json* j = Get(n);
        if (!j) return 0;
        if (!j->is_array() || static_cast<int>(j->size()) < minCount || static_cast<int>(j->size()) > maxCount) {
            Wrong(n, "a list of " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers",
                  *j);
            return 0;
        }
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number()) {
                Wrong(n, "numbers only", *j);
                return 0;
            }
            out[i] = (*j)[i].get<float>();
        }
        return static_cast<int>(j->size());
    }
    // Accepts "#rrggbb" and "#rrggbbaa". "#ff8000" gives 255, 128, 0 and the preset alpha 255,
    // which become 1, about 0.502, 0 and 1.
    static bool ParseHex(const std::string& s, Color& c) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string byte = s.substr(1 + 2 * i, 2);
            // Checked by hand because stoul alone would take a sign or a leading space, such as
            // "+f", and throws when it finds no digits.
            if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            v[i] = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }

    Builder& b_;
    std::string context_;
    GameObject* base_;
    bool sceneRoots_;
    std::vector<Frame> frames_;
};

// Passes failures from a component's own rules into the Builder's error list, prefixed with the
// object and component they concern.
class RuleCollector final : public RuleChecker {
public:
    RuleCollector(Builder& b, std::string context) : b_(b), context_(std::move(context)) {}
    void Fail(std::string_view field, std::string_view message) override {
        b_.Fail(context_ + "." + std::string(field), std::string(message));
    }

private:
    Builder& b_;
    std::string context_;
};

// On failure the result is empty, so `*ok` must be tested before the elements are indexed.
std::vector<float> ReadTriple(const json& j, size_t minN, size_t maxN, bool* ok) {
    std::vector<float> out;
    *ok = j.is_array() && j.size() >= minN && j.size() <= maxN;
    if (!*ok) return out;
    for (auto& x : j) {
        if (!x.is_number()) { *ok = false; return {}; }
        out.push_back(x.get<float>());
    }
    return out;
}

GameObject* Builder::BuildObject(const json& j, Transform* parent, GameObject* fileRoot, bool sceneRoots,
                                 const std::string& file) {
    if (!j.is_object()) {
        Fail(file, "an object must be a JSON object, got " + std::string(KindName(j)));
        return nullptr;
    }
    // Stops runaway recursion: a template that instantiates itself would otherwise never end.
    // Level 64 is still built and level 65 is refused.
    if (++depth_ > 64) {
        Fail(file, "objects nested too deep (or a template that contains itself)");
        // The guard below does not exist yet on this path, so the count is put back by hand.
        --depth_;
        return nullptr;
    }
    // Lowers the depth again on each of the many returns that follow.
    struct DepthGuard { int& d; ~DepthGuard() { --d; } } guard{depth_};

    // An instance of another template, with a few overrides.
    if (j.contains("instance")) {
        if (!j["instance"].is_string()) {
            Fail(file, "\"instance\" must be a template name");
            return nullptr;
        }
        std::string err;
        Template t = SceneLoader::LoadTemplate(j["instance"].get<std::string>(), &err);
        const json* root = t ? t.data()->Root() : nullptr;
        if (!root) {
            // Two different failures: the template could not be found, or it was found and its
            // text could not be used.
            Fail(file, t ? t.data()->error : err);
            return nullptr;
        }
        // The null file root makes the instance's own root the base for its references.
        // `sceneRoots` is false even inside a scene, since a template's paths are relative to
        // itself. Its file name is passed on so that errors point at the template.
        GameObject* g = BuildObject(*root, parent, nullptr, false, t.data()->file);
        if (!g) return nullptr;
        // Applied after the template is built, so these values replace its own. Only the keys
        // below can be overridden; "components" or "children" beside "instance" is an error, and
        // so is a name, tag or active value of the wrong type.
        for (auto& [keyText, val] : j.items()) {
            // Compared as a view: a length check first, no strlen of each literal.
            const std::string_view key = keyText;
            bool ok = true;
            if (key == "instance"sv) continue;
            if (key == "name"sv && val.is_string()) g->SetName(val.get<std::string>());
            else if (key == "active"sv && val.is_boolean()) LoaderAccess::SetActive(g, val.get<bool>());
            else if (key == "tag"sv && val.is_string()) g->SetTag(val.get<std::string>());
            else if (key == "position"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalPosition({v[0], v[1], v[2]}); }
            else if (key == "rotation"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalRotation(math::Euler(v[0], v[1], v[2])); }
            else if (key == "scale"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalScale({v[0], v[1], v[2]}); }
            else Fail(file + ": " + g->Path() + "." + keyText, "not a valid instance override");
            if (!ok) Fail(file + ": " + g->Path() + "." + keyText, "expected a list of 3 numbers");
        }
        return g;
    }

    std::string name = "GameObject";
    if (j.contains("name")) {
        if (j["name"].is_string()) name = j["name"].get<std::string>();
        else Fail(file, "\"name\" must be a string");
    }
    auto owned = std::make_unique<GameObject>(&world_, name);
    // Taken before the move below, which leaves `owned` empty and the world as the owner.
    GameObject* g = owned.get();
    // Marked before the world receives the object and before any component is added.
    LoaderAccess::SetLoading(g, true);
    world_.AdoptObject(std::move(owned));
    // Recorded right after adoption, ahead of the steps that can fail, so that a failed build
    // still has the object on its list for teardown.
    created.push_back(g);
    if (parent) g->transform().SetParent(parent, false);
    // The first object of a file becomes the base, and all its descendants receive the same one.
    if (!fileRoot) fileRoot = g;
    const std::string at = file + ": " + g->Path();

    // Three keys are skipped here: the name is already set, and components and children are read
    // below. Any other key that is not listed is reported.
    for (auto& [keyText, val] : j.items()) {
        // Compared as a view: a length check first, no strlen of each literal.
        const std::string_view key = keyText;
        // Only the three list keys can clear this, so the test at the end of the loop does not
        // fire for the others.
        bool ok = true;
        if (key == "name"sv || key == "components"sv || key == "children"sv) continue;
        if (key == "tag"sv) { if (val.is_string()) g->SetTag(val.get<std::string>()); else Fail(at + ".tag", "expected a string"); }
        else if (key == "active"sv) { if (val.is_boolean()) LoaderAccess::SetActive(g, val.get<bool>()); else Fail(at + ".active", "expected true or false"); }
        else if (key == "position"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalPosition({v[0], v[1], v[2]}); }
        else if (key == "rotation"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalRotation(math::Euler(v[0], v[1], v[2])); }
        else if (key == "scale"sv) { auto v = ReadTriple(val, 3, 3, &ok); if (ok) g->transform().SetLocalScale({v[0], v[1], v[2]}); }
        else Fail(at + "." + keyText, "unknown object key");
        if (!ok) Fail(at + "." + keyText, "expected a list of 3 numbers");
    }

    if (j.contains("components")) {
        const json& comps = j["components"];
        if (!comps.is_array()) Fail(at + ".components", "expected a list");
        else
            for (const json& cj : comps) {
                // A bad entry is skipped and the loop goes on, so one faulty component does not
                // hide errors in the next.
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Fail(at + ".components", "each component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                auto c = Registry::instance().Create(type);
                if (!c) {
                    Fail(at, "unknown component \"" + type + "\"");
                    continue;
                }
                // Attached before its fields are read, because the visitor queues pointers into
                // the component that must hold until ResolveAll.
                Component* comp = g->AddComponent(std::move(c));
                ReadVisitor v(*this, cj, at + " " + type, fileRoot, sceneRoots);
                // "enabled" is the component's own switch, not an editor field.
                if (cj.contains("enabled")) {
                    if (cj["enabled"].is_boolean()) LoaderAccess::SetEnabled(comp, cj["enabled"].get<bool>());
                    else Fail(at + " " + type + ".enabled", "expected true or false");
                }
                // The component names its fields one by one and the visitor fills each from the
                // JSON. Whatever it never asked for is then reported by Finish.
                comp->VisitFields(v);
                v.Finish();
            }
    }
    if (j.contains("children")) {
        const json& kids = j["children"];
        if (!kids.is_array()) Fail(at + ".children", "expected a list");
        else
            for (const json& k : kids) BuildObject(k, &g->transform(), fileRoot, sceneRoots, file);
    }
    return g;
}

// Fills every queued field and call, or records why it cannot. In a scene, "Hall/Door/Handle"
// splits into the root name "Hall" and the rest "Door/Handle"; in a template, the whole path is
// searched from the base object.
void Builder::ResolveAll(const std::vector<GameObject*>& sceneRootObjects) {
    for (PendingRef& p : pending) {
        GameObject* target = nullptr;
        if (p.sceneRoots) {
            std::string_view path = p.path;
            std::string_view first = path.substr(0, path.find('/'));
            std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
            for (GameObject* r : sceneRootObjects)
                if (r->name() == first) {
                    // Root names may repeat. If this root lacks the rest of the path, the loop
                    // tries the next one with the same name.
                    Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
                    if (t) { target = t->gameObject(); break; }
                }
        } else if (p.base) {
            // A template refers to its own root with "." or an empty path.
            if (p.path == "." || p.path.empty()) target = p.base;
            else if (Transform* t = p.base->transform().Find(p.path)) target = t->gameObject();
        }
        if (!target) {
            Fail(p.context, "dangling reference \"" + p.path + "\"");
            continue;
        }
        if (p.field) {
            // The field's kind picks the wanted object out of the target; null means that the
            // target has none.
            Object* o = p.kind->resolve(*target);
            if (!o) {
                const ComponentInfo* info = Registry::instance().Find(*p.kind->type);
                Fail(p.context, "\"" + p.path + "\" has no " + (info ? info->name : std::string("such component")));
                continue;
            }
            *p.field = RefBase(o);
            continue;
        }
        // A bound operation: the named component, or the first that has it.
        Component* chosen = nullptr;
        // Components are tried in order. One that matches the name but lacks the operation is
        // passed over, so a later one of the same type can still be chosen.
        for (auto& c : target->components()) {
            const ComponentInfo* info = c->info();
            if (!info) continue;
            if (!p.component.empty() && info->name != p.component) continue;
            if (info->FindOperation(p.call->op)) { chosen = c.get(); break; }
        }
        if (!chosen) {
            Fail(p.context, "\"" + p.path + "\" has no " + (p.component.empty() ? "component" : p.component) +
                                " with operation " + p.call->op);
            continue;
        }
        p.call->target = chosen;
    }
    // The entries are done with, and dropping them also drops their pointers into components.
    pending.clear();
}

void Builder::CheckRules() {
    for (GameObject* g : created)
        for (auto& c : g->components()) {
            RuleCollector rc(*this, file_ + ": " + g->Path() + " " + c->TypeName());
            c->CheckRules(rc);
        }
}

// Keeps the parentless objects, since `created` lists descendants as well.
std::vector<GameObject*> RootsOf(const std::vector<GameObject*>& created) {
    std::vector<GameObject*> out;
    for (GameObject* g : created)
        if (!g->transform().parent()) out.push_back(g);
    return out;
}

// Tears down a failed build without running any lifecycle.
void Discard(World& world, const std::vector<GameObject*>& created) {
    // The list of roots is complete before the first one is destroyed, so no parent link is read
    // from an object that is already gone.
    for (GameObject* r : RootsOf(created)) world.DestroyImmediate(r);
}

}  // namespace

void SceneLoader::SetAssetsRoot(std::string root) {
    assetsRoot() = std::move(root);
    // Entries are keyed by name alone, and under a new root the same name can mean a different
    // file.
    ClearTemplateCache();
}
const std::string& SceneLoader::AssetsRoot() { return assetsRoot(); }

// Returns the full path with links resolved, or an empty string with `*error` set. The name is
// first checked as text and then again after resolution, because a link is only visible on disk.
std::string SceneLoader::ResolveAssetPath(std::string_view name, std::string* error) {
    std::string n(name);
    auto refuse = [&](const std::string& why) {
        *error = "asset \"" + n + "\": " + why;
        return std::string();
    };
    if (n.empty()) return refuse("empty name");
    // A backslash separates folders on Windows but is an ordinary character elsewhere, and a NUL
    // would cut the path short in system calls.
    if (n.find('\\') != std::string::npos || n.find('\0') != std::string::npos) return refuse("invalid characters");
    fs::path rel(n);
    if (rel.is_absolute()) return refuse("absolute paths are not allowed");
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside.
    for (auto& part : rel)
        if (part == "..") return refuse("paths may not leave the assets folder");
    // "levels/one" becomes "levels/one.json"; a name that already has an extension is left as it
    // is.
    if (!rel.has_extension()) rel += ".json";
    std::error_code ec;
    const fs::path& root = canonicalRoot(ec);
    // The weak form also accepts a path that does not exist, which leaves the "file not found"
    // message to the callers.
    fs::path full = ec ? fs::path() : fs::weakly_canonical(root / rel, ec);
    if (ec) return refuse("cannot resolve path");
    // Symbolic links inside assets/ must not lead out of it either.
    auto r = root.string(), f = full.string();
    // A shared prefix is not enough: with the root "/data/assets", the path "/data/assets2/x"
    // starts the same way. The character after the prefix must therefore be a slash.
    if (f.compare(0, r.size(), r) != 0 || (f.size() > r.size() && f[r.size()] != '/'))
        return refuse("paths may not leave the assets folder");
    return f;
}

bool SceneLoader::ReadAssetText(std::string_view name, std::string* text, std::string* error) {
    std::string path = ResolveAssetPath(name, error);
    if (path.empty()) return false;
    // Binary mode keeps the bytes as they are, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "asset \"" + std::string(name) + "\": file not found (" + path + ")";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *text = ss.str();
    return true;
}

namespace {

// Checks the parsed text of a template file and keeps its object.
bool TakeTemplateObject(json doc, json* root, std::string* error, std::string_view name) {
    // The types are checked in order, because contains() and the lookups need an object to work
    // on. `doc` is taken by value so that its "object" can be moved out instead of copied.
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        *error = std::string(name) + ": a template file holds {\"object\": {...}}";
        return false;
    }
    *root = std::move(doc["object"]);
    return true;
}

}  // namespace

const json* TemplateData::Root() const {
    if (!parsed) {
        // Set before the attempt, so a failure is remembered along with its error and later calls
        // return null without touching the disk.
        parsed = true;
        std::string text;
        json doc;
        // Each step runs only if the one before it succeeded, so `error` holds the first failure.
        if (SceneLoader::ReadAssetText(file, &text, &error) && ParseJson(text, &doc, &error, file) &&
            TakeTemplateObject(std::move(doc), &root, &error, file))
            error.clear();
    }
    return error.empty() ? &root : nullptr;
}

Template SceneLoader::TemplateFromString(std::string_view text, std::string* error, std::string_view name) {
    json doc;
    if (!ParseJson(text, &doc, error, name)) return {};
    auto data = std::make_shared<TemplateData>();
    data->file = std::string(name);
    // There is no file behind this text, so Root() must not try to read one by that name.
    data->parsed = true;
    if (!TakeTemplateObject(std::move(doc), &data->root, error, name)) return {};
    return Template(std::string(name), std::move(data));
}

// Failures are not cached, so a missing file is looked for again on the next call. Because the key
// is the name as written, "car" and "car.json" get separate entries for the same file. `*error` is
// left alone on success.
Template SceneLoader::LoadTemplate(std::string_view name, std::string* error) {
    auto& cache = templateCache();
    if (auto it = cache.find(name); it != cache.end()) return Template(std::string(name), it->second);
    // The file must exist inside the assets folder now; its text is read
    // and checked when it is first built.
    const std::string path = ResolveAssetPath(name, error);
    if (path.empty()) return {};
    std::error_code ec;
    // This overload reports through `ec` instead of throwing. A folder with a matching name is
    // refused too.
    if (!fs::is_regular_file(path, ec)) {
        *error = "asset \"" + std::string(name) + "\": file not found (" + path + ")";
        return {};
    }
    auto data = std::make_shared<TemplateData>();
    data->file = std::string(name);
    cache[std::string(name)] = data;
    return Template(std::string(name), std::move(data));
}

void SceneLoader::ClearTemplateCache() { templateCache().clear(); }

namespace {

// Takes both document forms: "objects" holds a scene, whose references start with a root's name,
// and "object" holds a template, whose references start at its root. The result is all or nothing,
// and `*error` is written only on failure.
std::vector<GameObject*> BuildDocument(World& world, const json& doc, const std::string& file, std::string* error,
                                       bool validateOnly = false) {
    Builder b(world, file);
    std::vector<GameObject*> roots;
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        for (auto& k : doc.items())
            if (k.key() != "objects") b.Fail(file, "unknown top-level key \"" + k.key() + "\"");
        for (const json& o : doc["objects"])
            if (GameObject* g = b.BuildObject(o, nullptr, nullptr, true, file)) roots.push_back(g);
        // Waits until every root is built, so an object can refer to a root listed after it.
        b.ResolveAll(roots);
    } else if (doc.is_object() && doc.contains("object")) {
        GameObject* g = b.BuildObject(doc["object"], nullptr, nullptr, false, file);
        if (g) roots.push_back(g);
        b.ResolveAll(roots);
    } else {
        b.Fail(file, "expected {\"objects\": [...]} or {\"object\": {...}}");
    }
    // Runs even when errors exist already, so rule failures appear in the same report.
    b.CheckRules();
    if (!b.errors.empty()) {
        std::string all;
        for (auto& e : b.errors) all += (all.empty() ? "" : "\n") + e;
        *error = all;
        Discard(world, b.created);
        return {};
    }
    // Skipped when validating, which leaves the objects built but not activated.
    if (!validateOnly) world.ActivateLoadedTree(b.created);
    return roots;
}

}  // namespace

// An empty result means failure or a scene with no objects. Pass in an empty `*error` to tell them
// apart, since success does not clear it.
std::vector<GameObject*> SceneLoader::LoadFromString(World& world, std::string_view text, std::string* error,
                                                     std::string_view fileName) {
    json doc;
    if (!ParseJson(text, &doc, error, fileName)) return {};
    return BuildDocument(world, doc, std::string(fileName), error);
}

bool SceneLoader::LoadScene(World& world, const std::string& name, std::string* error) {
    std::string text;
    if (!ReadAssetText(name, &text, error)) return false;
    json doc;
    if (!ParseJson(text, &doc, error, name)) return false;
    // BuildDocument would also accept a template here, so the scene form is demanded first.
    if (!doc.is_object() || !doc.contains("objects")) {
        *error = name + ": a scene file holds {\"objects\": [...]}";
        return false;
    }
    // The return value is read from this string, and BuildDocument does not touch it on success;
    // text left by an earlier call would look like a failure.
    error->clear();
    BuildDocument(world, doc, name, error);
    return error->empty();
}

// Failures go to the log and the caller gets null. The template's text is read here if this is its
// first use.
GameObject* SceneLoader::Instantiate(World& world, const Template& tmpl, Transform* parent, const Vector3* position,
                                     const Quaternion* rotation) {
    const json* root = tmpl.data()->Root();
    if (!root) {
        log::Error(tmpl.data()->error);
        return nullptr;
    }
    Builder b(world, tmpl.name());
    GameObject* g = b.BuildObject(*root, parent, nullptr, false, tmpl.data()->file);
    // No scene roots are needed, because references in a template start from their own base.
    b.ResolveAll({});
    if (!b.errors.empty() || !g) {
        for (auto& e : b.errors) log::Error(e);
        Discard(world, b.created);
        return nullptr;
    }
    // Applied after the build, so they replace the template's own placement, and before
    // activation, so the tree is already in place when it is activated.
    if (position) g->transform().SetPosition(*position);
    if (rotation) g->transform().SetRotation(*rotation);
    world.ActivateLoadedTree(b.created);
    return g;
}

// Builds the file for real in a temporary world, so references and component rules are tested as
// in a load. A failed build adds a single string to `errors`, with one line per problem.
bool SceneLoader::Validate(std::string_view name, std::vector<std::string>* errors) {
    std::string text, error;
    if (!ReadAssetText(name, &text, &error)) {
        errors->push_back(error);
        return false;
    }
    json doc;
    if (!ParseJson(text, &doc, &error, name)) {
        errors->push_back(error);
        return false;
    }
    // Local to this call, so the objects built for the check stay out of any world in use.
    World scratch;
    BuildDocument(scratch, doc, std::string(name), &error, /*validateOnly=*/true);
    if (!error.empty()) {
        errors->push_back(error);
        return false;
    }
    return true;
}

}  // namespace eng

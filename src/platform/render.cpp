/*
 * Holds the state behind drawing: a material library, the fields and rules of renderers and
 * lights, and the global sky and fog settings. The library is filled from an optional JSON file
 * the first time it is consulted, and names it does not know are given a fresh material on
 * request. Renderers share library materials until one asks for its own copy. Mesh and light kinds
 * are stored as text and parsed when needed, so a bad name survives long enough for the rule check
 * to report it. Library and sky settings are each one static object shared by the whole process.
 */
#include "platform/render.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/scene_loader.h"

namespace eng {

using nlohmann::json;

// ---- materials ---------------------------------------------------------------

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

// A property that was never set is not an error in these getters: colours read as white, textures
// as an empty name, offsets and floats as zero.
Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{} : it->second;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

namespace {

constexpr const char* kLibraryFile = "materials.json";

struct Library {
    std::map<std::string, MaterialPtr, std::less<>> byName;
    bool loaded = false;
};

// Built on the first call, so it can be used from other static initialisers whatever their order.
Library& library() {
    static Library lib;
    return lib;
}

void EnsureLoaded() {
    Library& lib = library();
    if (lib.loaded) return;
    // Set before reading, because LoadFromString calls back into this function and would otherwise
    // recurse without end. It also means a broken file is reported once and not read again until
    // Reload.
    lib.loaded = true;
    std::string path, error, text;
    path = SceneLoader::ResolveAssetPath(kLibraryFile, &error);
    if (path.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // the file is optional
    if (!SceneLoader::ReadAssetText(kLibraryFile, &text, &error) ||
        !Materials::LoadFromString(text, &error, kLibraryFile))
        log::Error(error);
}

bool ParseHex(const std::string& s, Color& c) {
    // Only the seven-character form without alpha and the nine-character form with it are
    // accepted. For example, "#ff8000" gives red 1, green 128/255 (about 0.5), blue 0, and alpha
    // stays at its preset 1.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        std::string byte = s.substr(1 + 2 * i, 2);
        // Checked before std::stoul, which would throw on text with no digits and would quietly
        // accept a sign or leading space such as "+5".
        if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        v[i] = static_cast<float>(std::stoul(byte, nullptr, 16)) / 255.0f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

// [r, g, b(, a)] or "#rrggbb(aa)", as in scene files.
bool ReadColor(const json& j, Color& c) {
    if (j.is_string()) return ParseHex(j.get<std::string>(), c);
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Alpha is preset to 1, so a three-number array gives an opaque colour. Numbers are taken as
    // they are, without clamping to 0..1.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        f[i] = j[i].get<float>();
    }
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadVec2(const json& j, Vector2& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// One library entry; problems are appended to `errors`.
MaterialPtr ReadEntry(const json& e, const std::string& where, std::vector<std::string>& errors) {
    // Messages carry the full path to the value, such as "materials.json: materials[2].color:
    // expected ...".
    auto fail = [&](const std::string& key, const std::string& msg) { errors.push_back(where + "." + key + ": " + msg); };
    if (!e.is_object()) {
        errors.push_back(where + ": expected an object");
        return nullptr;
    }
    // The entry is const, and indexing a const JSON object with a missing key is not allowed, so
    // contains has to come first.
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
        errors.push_back(where + ": needs a \"name\"");
        return nullptr;
    }
    auto m = std::make_shared<Material>(e["name"].get<std::string>());
    // A bad value is noted and the loop goes on, so one pass reports every problem in the entry.
    // The material returned may then be incomplete; the caller must look at the error list before
    // using it.
    for (auto& [key, val] : e.items()) {
        if (key == "name") continue;
        if (key == "shader") {
            if (val.is_string()) m->SetShader(val.get<std::string>());
            else fail(key, "expected a string");
        } else if (key == "color") {
            Color c;
            if (ReadColor(val, c)) m->SetColor(c);
            else fail(key, "expected a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
        } else if (key == "texture") {
            if (val.is_string()) m->SetMainTexture(val.get<std::string>());
            else fail(key, "expected a texture name");
        } else if (key == "offset") {
            Vector2 o;
            if (ReadVec2(val, o)) m->SetMainTextureOffset(o);
            else fail(key, "expected [x, y]");
        } else if (key == "colors" || key == "textures" || key == "floats") {
            if (!val.is_object()) {
                fail(key, "expected an object of named properties");
                continue;
            }
            for (auto& [prop, pv] : val.items()) {
                Color c;
                // A value of the wrong kind fails its own test, matches no other branch and so
                // ends in the final else, which picks the message by group.
                if (key == "colors" && ReadColor(pv, c)) m->SetColor(prop, c);
                else if (key == "textures" && pv.is_string()) m->SetTexture(prop, pv.get<std::string>());
                else if (key == "floats" && pv.is_number()) m->SetFloat(prop, pv.get<float>());
                else fail(key + "." + prop, key == "colors" ? "expected a colour" : key == "textures" ? "expected a texture name" : "expected a number");
            }
        } else {
            // Unknown keys count as errors, so a misspelt key rejects the library instead of being
            // ignored.
            fail(key, "unknown key");
        }
    }
    return m;
}

}  // namespace

MaterialPtr Materials::Find(std::string_view name) {
    EnsureLoaded();
    auto& lib = library().byName;
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

// Never returns null for a non-empty name. An unknown name is registered as a new material, so
// later requests for it share the same object. An empty name means no material.
MaterialPtr Materials::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    if (MaterialPtr m = Find(name)) return m;
    auto m = std::make_shared<Material>(std::string(name));
    // Find has already loaded the file and missed, so this cannot shadow an entry from it.
    library().byName.emplace(std::string(name), m);
    return m;
}

void Materials::Add(MaterialPtr material) {
    if (!material) return;
    EnsureLoaded();
    // Replaces the library's pointer, not the object behind it: whoever already holds the earlier
    // material of that name keeps it.
    library().byName.insert_or_assign(material->name(), std::move(material));
}

std::vector<std::string> Materials::names() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, m] : library().byName) out.push_back(name);
    return out;
}

void Materials::Reload() {
    // Only the library's own references are dropped. Materials added or created by code leave the
    // library too, and renderers keep the objects they hold.
    library().byName.clear();
    library().loaded = false;
    EnsureLoaded();
}

// All or nothing: the library is changed only when the whole text is free of errors. On failure
// the messages go to error, which must not be null.
bool Materials::LoadFromString(std::string_view text, std::string* error, std::string_view fileName) {
    const std::string file(fileName);
    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // a syntax error, or a number past double
        *error = file + ": malformed JSON: " + e.what();
        return false;
    }
    // The size test refuses any further top-level key beside "materials".
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array() || doc.size() != 1) {
        *error = file + ": a material library holds {\"materials\": [...]}";
        return false;
    }
    std::vector<std::string> errors;
    std::vector<MaterialPtr> read;
    std::map<std::string, size_t> seen;
    const json& list = doc["materials"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = file + ": materials[" + std::to_string(i) + "]";
        MaterialPtr m = ReadEntry(list[i], where, errors);
        // Without a usable name there is no material, and ReadEntry has already recorded why.
        if (!m) continue;
        // emplace keeps the first index, so if entries 0, 2 and 5 share a name, both later ones
        // are reported against materials[0].
        if (auto [it, fresh] = seen.emplace(m->name(), i); !fresh)
            errors.push_back(where + ": the name \"" + m->name() + "\" is already used by materials[" +
                             std::to_string(it->second) + "]");
        read.push_back(std::move(m));
    }
    if (!errors.empty()) {
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
        *error = all;
        return false;
    }
    // The library file must be in place first, so that entries from this text override it and not
    // the reverse. When the call comes from EnsureLoaded itself, the flag is already set and this
    // returns at once.
    EnsureLoaded();
    for (auto& m : read) library().byName.insert_or_assign(m->name(), m);
    return true;
}

void Field(FieldVisitor& v, const char* name, MaterialPtr& material) {
    std::string text = material ? material->name() : std::string();
    const std::string before = text;
    v.String(name, text);
    // The pointer is touched only when the visitor changed the name. A visitor that merely reads
    // therefore leaves a renderer's private copy in place, though the library may not know its
    // name. Changing the text to empty clears the material.
    if (text != before) material = Materials::Get(text);
}

// ---- renderers ---------------------------------------------------------------

Material* Renderer::material() {
    // The first call swaps the shared material for a private copy, so changes made through the
    // result do not reach other users of the original. Later calls return the same copy. With no
    // material set, the copy starts from a default one.
    if (!ownsInstance_) {
        auto copy = std::make_shared<Material>(material_ ? *material_ : Material());
        copy->SetName(copy->name() + " (Instance)");
        material_ = std::move(copy);
        ownsInstance_ = true;
    }
    return material_.get();
}

namespace {
constexpr std::pair<const char*, PrimitiveMesh> kMeshes[] = {
    {"box", PrimitiveMesh::Box},         {"sphere", PrimitiveMesh::Sphere}, {"cylinder", PrimitiveMesh::Cylinder},
    {"capsule", PrimitiveMesh::Capsule}, {"plane", PrimitiveMesh::Plane},   {"quad", PrimitiveMesh::Quad},
};
}  // namespace

std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name) {
    // The same table serves both directions, so a new mesh needs one row here; the rule message
    // below lists the names separately.
    for (auto& [n, m] : kMeshes)
        if (name == n) return m;
    return std::nullopt;
}

const char* PrimitiveMeshName(PrimitiveMesh mesh) {
    for (auto& [n, m] : kMeshes)
        if (m == mesh) return n;
    return "box";
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    eng::Field(v, "mesh", meshName_);
}

// Scene text may hold any string, so the name is checked here and not while the fields are
// visited.
void MeshRenderer::CheckRules(RuleChecker& r) const {
    r.Require(ParsePrimitiveMesh(meshName_).has_value(), "mesh",
              "unknown mesh \"" + meshName_ + "\" (box, sphere, cylinder, capsule, plane or quad)");
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    eng::Field(v, "sprite", sprite_);
    eng::Field(v, "color", color_);
}

// ---- lights ------------------------------------------------------------------

namespace {
std::optional<LightType> ParseLightType(std::string_view s) {
    if (s == "directional") return LightType::Directional;
    if (s == "point") return LightType::Point;
    if (s == "spot") return LightType::Spot;
    return std::nullopt;
}
}  // namespace

// An unknown name acts as a point light, so callers get a valid type even when the rules have not
// been checked.
LightType Light::type() const { return ParseLightType(type_).value_or(LightType::Point); }

void Light::SetType(LightType t) {
    // Must write exactly the words ParseLightType knows, or the type would not read back.
    type_ = t == LightType::Directional ? "directional" : t == LightType::Spot ? "spot" : "point";
}

void Light::VisitFields(FieldVisitor& v) {
    eng::Field(v, "lightType", type_);
    eng::Field(v, "color", color_);
    eng::Field(v, "intensity", intensity_);
    eng::Field(v, "range", range_);
    eng::Field(v, "spotAngle", spotAngle_);
}

void Light::CheckRules(RuleChecker& r) const {
    r.Require(ParseLightType(type_).has_value(), "lightType",
              "unknown light type \"" + type_ + "\" (directional, point or spot)");
    r.Require(intensity_ >= 0, "intensity", "must not be negative");
    r.Require(range_ >= 0, "range", "must not be negative");
    // Both ends are excluded, unlike intensity and range, where zero is allowed.
    r.Require(spotAngle_ > 0 && spotAngle_ < 180, "spotAngle", "must lie between 0 and 180 degrees");
}

// ---- sky and fog ---------------------------------------------------------------

namespace {

struct SkyAndFog {
    MaterialPtr skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
};

SkyAndFog& settings() {
    static SkyAndFog s;
    return s;
}

// The default sky: a clear day.
constexpr Color kDefaultTop{0.24f, 0.47f, 0.85f, 1};
constexpr Color kDefaultHorizon{0.74f, 0.86f, 1.0f, 1};
constexpr Color kDefaultBottom{0.35f, 0.35f, 0.38f, 1};

Color SkyColor(const char* property, Color fallback) {
    const MaterialPtr& sky = settings().skybox;
    // HasColor is asked first because GetColor answers white for a missing property, which would
    // hide the fallback.
    return sky && sky->HasColor(property) ? sky->GetColor(property) : fallback;
}

}  // namespace

MaterialPtr RenderSettings::skybox() { return settings().skybox; }
void RenderSettings::SetSkybox(MaterialPtr sky) { settings().skybox = std::move(sky); }
Color RenderSettings::skyTopColor() { return SkyColor(Material::kSkyTop, kDefaultTop); }
Color RenderSettings::skyHorizonColor() { return SkyColor(Material::kSkyHorizon, kDefaultHorizon); }
Color RenderSettings::skyBottomColor() { return SkyColor(Material::kSkyBottom, kDefaultBottom); }

bool RenderSettings::fog() { return settings().fog; }
void RenderSettings::SetFog(bool on) { settings().fog = on; }
Color RenderSettings::fogColor() { return settings().fogColor; }
void RenderSettings::SetFogColor(Color c) { settings().fogColor = c; }
float RenderSettings::fogStartDistance() { return settings().fogStart; }
float RenderSettings::fogEndDistance() { return settings().fogEnd; }
// Stored as given, in any order; FogAmount copes with an end that is not beyond the start.
void RenderSettings::SetFogDistances(float start, float end) {
    settings().fogStart = start;
    settings().fogEnd = end;
}

float RenderSettings::FogAmount(float distance) {
    const SkyAndFog& s = settings();
    if (!s.fog) return 0;
    // An empty or reversed range becomes a hard edge at the end distance, which also avoids
    // dividing by zero below.
    if (s.fogEnd <= s.fogStart) return distance >= s.fogEnd ? 1.0f : 0.0f;
    // Linear between the two distances and clamped outside them: with start 0 and end 300, a
    // distance of 75 gives 0.25 and 400 gives 1.
    return std::clamp((distance - s.fogStart) / (s.fogEnd - s.fogStart), 0.0f, 1.0f);
}

// Assigning a fresh struct restores the defaults declared in it and releases the skybox reference,
// so a field added there is reset as well.
void RenderSettings::Reset() { settings() = SkyAndFog{}; }

}  // namespace eng

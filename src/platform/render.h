#pragma once
// Rendering state: materials and their library, mesh and sprite renderers,
// lights, and the scene-wide sky and fog. Headless this is state that tests
// read; the desktop backend draws it.
//
// Materials are shared assets, named, kept in one library that is filled
// from assets/materials.json when that file exists:
//
//   { "materials": [
//       { "name": "car_red", "color": [0.8, 0.1, 0.1], "texture": "metal", "offset": [0, 0] },
//       { "name": "sky_day", "shader": "sky-gradient",
//         "colors": { "_TopColor": "#3a7bd5", "_MiddleColor": "#bcdcff", "_BottomColor": "#ffffff" } },
//       { "name": "glass", "shader": "transparent", "color": [0.6, 0.8, 1, 0.4],
//         "floats": { "_Glossiness": 0.9 }, "textures": { "_DetailTex": "dots" } } ] }
//
// A name that the library does not know yields a white material of that name,
// created on first use, so a scene never fails over a missing material.
//
// A renderer holds one material. sharedMaterial() is the library's object:
// changing it changes every renderer that shares it. material() gives the
// renderer its own copy on first access (named "<name> (Instance)") and
// returns that copy from then on; sharedMaterial() then returns the copy too.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

class Material {
public:
    // Property names the engine's shaders read.
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    // The gradient sky: top, horizon and bottom colours.
    static constexpr const char* kSkyTop = "_TopColor";
    static constexpr const char* kSkyHorizon = "_MiddleColor";
    static constexpr const char* kSkyBottom = "_BottomColor";

    explicit Material(std::string name = "Default", std::string shader = "standard");

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // "standard", "unlit", "transparent", "sprite", "sky-gradient" ...: how
    // the backend draws it.
    const std::string& shader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }

    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    std::string mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::string texture) { SetTexture(kMainTex, std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(kMainTex, o); }

    // Named properties. A property never set reads as white, no texture
    // (empty name), a zero offset and 0.
    bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c) { colors_.insert_or_assign(std::string(property), c); }
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture) {
        textures_.insert_or_assign(std::string(property), std::move(texture));
    }
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 o) {
        offsets_.insert_or_assign(std::string(property), o);
    }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { floats_.insert_or_assign(std::string(property), v); }

    // Everything set, for the backend.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, Vector2, std::less<>>& textureOffsets() const { return offsets_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::string name_;
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

// The material library: one shared material per name, for the whole process.
class Materials {
public:
    // The library's material, or null when it has none of that name.
    static MaterialPtr Find(std::string_view name);
    // The library's material, made white under that name when unknown. An
    // empty name gives null.
    static MaterialPtr Get(std::string_view name);
    // Adds or replaces by name.
    static void Add(MaterialPtr material);
    static std::vector<std::string> names();
    // Forgets every material (changes made by the game included) and reads
    // assets/materials.json again when it exists; a bad file is logged and
    // leaves the library empty.
    static void Reload();
    // Adds the materials of a library file's text. A bad file adds nothing
    // and returns false with every problem in `error`, each naming the entry
    // and the key.
    static bool LoadFromString(std::string_view json, std::string* error, std::string_view fileName = "<string>");
};

// Editor fields that hold a material name it by its library name.
void Field(FieldVisitor& v, const char* name, MaterialPtr& material);

// Base of everything drawn in the world.
class Renderer : public Component {
public:
    // The renderer's current material: the library's, or its own copy once
    // material() has made one. May be null (drawn as the default material).
    const MaterialPtr& sharedMaterial() const { return material_; }
    // Shares `m` (which may be null); forgets the renderer's own copy.
    void SetSharedMaterial(MaterialPtr m) {
        material_ = std::move(m);
        ownsInstance_ = false;
    }
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
    // The renderer's own copy of its material, made on first access (from the
    // default material when it has none).
    Material* material();
    bool hasMaterialInstance() const { return ownsInstance_; }

    void VisitFields(FieldVisitor& v) override { Field(v, "material", material_); }

private:
    MaterialPtr material_;
    bool ownsInstance_ = false;
};

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// "box", "sphere", "cylinder", "capsule", "plane", "quad".
std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name);
const char* PrimitiveMeshName(PrimitiveMesh mesh);

// A primitive mesh drawn with the object's transform (unit size: a box of
// 1 x 1 x 1, a plane of 10 x 10 facing up, a quad of 1 x 1 facing -z).
class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh() const { return ParsePrimitiveMesh(meshName_).value_or(PrimitiveMesh::Box); }
    void SetMesh(PrimitiveMesh m) { meshName_ = PrimitiveMeshName(m); }

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

private:
    std::string meshName_ = "box";
};

// A flat picture in the world, tinted by its colour.
class SpriteRenderer : public Renderer {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    void VisitFields(FieldVisitor& v) override;

private:
    std::string sprite_;
    Color color_;
};

enum class LightType { Directional, Point, Spot };

// A light; the object's transform places and aims it (along its forward).
class Light : public Component {
public:
    LightType type() const;
    void SetType(LightType t);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
    float range() const { return range_; }
    void SetRange(float r) { range_ = r < 0 ? 0 : r; }
    float spotAngle() const { return spotAngle_; }  // degrees, full cone

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

private:
    std::string type_ = "point";  // "directional", "point" or "spot"
    Color color_;
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
};

// The scene's sky and fog, one set for the whole game.
class RenderSettings {
public:
    // The sky material (a "sky-gradient" material's top, horizon and bottom
    // colours); null draws the default sky.
    static MaterialPtr skybox();
    static void SetSkybox(MaterialPtr sky);
    // Top, horizon and bottom colours of the current sky, with the default
    // sky's colours for what it does not set.
    static Color skyTopColor();
    static Color skyHorizonColor();
    static Color skyBottomColor();

    // Linear fog between the start and end distances from the camera.
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static float fogStartDistance();
    static float fogEndDistance();
    static void SetFogDistances(float start, float end);
    // How much of a point at `distance` is fog colour: 0 before the start,
    // 1 past the end, linear between; 0 everywhere with fog off.
    static float FogAmount(float distance);

    // No sky, fog off, grey fog from 0 to 300.
    static void Reset();
};

}  // namespace eng

#pragma once
// Scene and template files: JSON (comments allowed) under assets/.
//
//   { "objects": [ OBJECT, ... ] }      a scene
//   { "object": OBJECT }                a template
//   OBJECT = { "name": "Car", "tag": "Player", "active": true,
//              "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//              "components": [ { "type": "Level", "field": value, ... } ],
//              "children": [ OBJECT, ... ] }
//          | { "instance": "templates/ui/hud", "name": ..., "active": ..., "position": ... }
//
// Field values: numbers, bools, strings, [x, y, z] vectors, [r, g, b(, a)] or
// "#rrggbb(aa)" colours, {"ref": "Path/To/Object"} handles (paths from the
// file's root; in a template "." is the root itself), {"asset": "templates/x"}
// templates, and {"ref": ..., "op": "Name", "component": "Type", "arg": v}
// bound operations. A bad file is refused with a message that names the file,
// the object path and the field; no path may leave the assets folder.
#include <string>
#include <string_view>
#include <vector>

#include "platform/template.h"
#include "platform/vec.h"

namespace eng {

class GameObject;
class Transform;
class World;

class SceneLoader {
public:
    static void SetAssetsRoot(std::string root);
    static const std::string& AssetsRoot();
    // The file for an asset name, or empty (with an error) when the name is
    // not a plain relative path inside the assets folder.
    static std::string ResolveAssetPath(std::string_view assetName, std::string* error);
    static bool ReadAssetText(std::string_view assetName, std::string* text, std::string* error);

    // Replaces nothing: builds the scene's objects into the world and runs
    // their Awake/OnEnable. False, with nothing built, on a bad file.
    static bool LoadScene(World& world, const std::string& assetName, std::string* error);
    // Builds a scene or a template from JSON text; used by tests to make
    // small scenes. Returns the root objects, empty on error.
    static std::vector<GameObject*> LoadFromString(World& world, std::string_view json, std::string* error,
                                                   std::string_view fileName = "<string>");

    // Templates are cached by asset name. The file must exist when it is
    // named; it is parsed once, on its first instantiation, so that a scene
    // naming many templates loads without reading them (a malformed one then
    // fails its instantiation with the file named in the logged error).
    static Template LoadTemplate(std::string_view assetName, std::string* error);
    static Template TemplateFromString(std::string_view json, std::string* error,
                                       std::string_view name = "<string>");
    static GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent,
                                   const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
    static void ClearTemplateCache();

    // Loads a file into a scratch world without running any lifecycle and
    // checks every component's data rules. Errors are appended.
    static bool Validate(std::string_view assetName, std::vector<std::string>* errors);
};

}  // namespace eng

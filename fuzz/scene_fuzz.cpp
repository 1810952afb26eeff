// A scene or template file of any text is built or refused with an error;
// it never crashes the loader.
#include "fuzz_support.h"
#include "platform/object.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    fuzz::RegisterGame();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    {
        eng::World world;
        for (eng::GameObject* root : eng::SceneLoader::LoadFromString(world, text, &error, "fuzz.json"))
            world.DestroyImmediate(root);
    }
    (void)eng::SceneLoader::TemplateFromString(text, &error, "fuzz");
    return 0;
}

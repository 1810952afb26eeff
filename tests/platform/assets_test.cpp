// Every shipped asset file must load and keep its components' data rules,
// so that content which would crash the game later is refused here.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/registration.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

TEST(Assets, EverySceneAndTemplateValidates) {
    RegisterAllComponents();
    namespace fs = std::filesystem;
    const fs::path root = eng::SceneLoader::AssetsRoot();
    int checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string rel = fs::relative(entry.path(), root).string();
        if (rel.rfind("scenes/", 0) != 0 && rel.rfind("templates/", 0) != 0) continue;
        std::vector<std::string> errors;
        EXPECT_TRUE(eng::SceneLoader::Validate(rel, &errors)) << rel << ":\n" << (errors.empty() ? "" : errors[0]);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

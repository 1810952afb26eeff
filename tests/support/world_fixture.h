#pragma once
// A fresh world per test, stepped on a fixed clock, with helpers to build a
// small scene from a JSON string and to capture the engine log.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

namespace test {

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    // Runs n frames of dt seconds each.
    void Step(int n = 1, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    // Builds a scene from JSON; fails the test on a load error.
    std::vector<eng::GameObject*> Load(std::string_view json);
    // Builds a scene from JSON and returns the loader's error ("" if none).
    std::string LoadError(std::string_view json);

    std::vector<std::string> errors;  // logged warnings and errors
    eng::World world;

private:
    eng::log::Sink previousSink_;
};

}  // namespace test

// The game starts and plays on any saved values: each input is a list of
// writes (a key the game reads, a type, a value) into a new install's
// store, then the loader and main scenes start and run for half a second.
#include <cstring>
#include <iterator>

#include "fuzz_support.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"

namespace {

// Every key the game saves, and two roster-adjacent ones it derives.
constexpr const char* kKeys[] = {
    "GlobalMoney", "NetWorth",  "CurrentLevel",  "LoopingLevels",       "ChestKeyCount",   "ModelIndex",
    "CarList",     "Sound",     "Haptic",        "MoneyGivenAtStart",   "SelectedGlove",   "TutorialCompleted",
    "Enabled_0",   "Enabled_1", "Enabled_2",     "ValueUpgradeLevel",   "ResellerUpgradeLevel",
    "FreeLookCanvasShown",      "cp",          "DateTimeValue",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    fuzz::RegisterGame();
    fuzz::FreshStore();
    eng::Store& store = *eng::CurrentStore();
    fuzz::Bytes in(data, size);
    for (int writes = 0; writes < 16 && !in.empty(); ++writes) {
        const char* key = kKeys[in.Byte() % std::size(kKeys)];
        switch (in.Byte() % 3) {
            case 0: store.SetInt(key, in.Int()); break;
            case 1: {
                const int32_t bits = in.Int();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                store.SetFloat(key, f);
                break;
            }
            default: store.SetString(key, in.String()); break;
        }
    }
    eng::World world;
    eng::World::SetCurrent(&world);
    eng::InstallEngineServices(world, eng::SdkConfig{}, nullptr);
    if (world.LoadSceneNow(0))
        for (int frame = 0; frame < 30 && !world.sceneLoadFailed(); ++frame) world.Step(1.0f / 60);
    world.Quit();
    return 0;
}

// "gameconfig.json" of any text parses to a configuration or to an error,
// and a parsed one answers for any channel.
#include "channel/game_configs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto configs = GameConfigs::Parse(text, "gameconfig.json", &error)) (void)configs->defaultChannelConfig();
    return 0;
}

// An --sdk-config file of any text gives a configuration (the defaults
// where it is broken), and every remote value it holds reads as any type.
#include "fuzz_support.h"
#include "platform/sdk_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const eng::SdkConfig config = eng::SdkConfig::Parse(text, "sdk.json", &error);
    for (const auto& [key, value] : config.mediation.remote) {
        (void)eng::RemoteAsInt(value);
        (void)eng::RemoteAsFloat(value);
        (void)eng::RemoteAsBool(value);
        (void)eng::RemoteAsString(value);
    }
    for (int level : {-1, 0, 1, 7, 1 << 30}) (void)config.channel.levelRule.Allows(level);
    return 0;
}

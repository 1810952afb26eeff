/*
 * Gives the fuzz targets setup they can repeat for each input: static flags make the costly part
 * run once per process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/registration.h"
#include "platform/log.h"
#include "platform/store.h"

namespace fuzz {

void FreshStore() {
    static bool opened = false;
    if (!opened) {
        opened = true;
        // The process id in the name keeps fuzzers running side by side out of each other's
        // stores.
        const auto dir = std::filesystem::temp_directory_path() / ("sr_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string error;
        auto store = eng::Store::Open(eng::StorePathIn(dir.string()), &error);
        if (!store) std::abort();
        eng::SetCurrentStore(std::move(store));
        // The folder goes with the process.
        static const std::string path = dir.string();
        std::atexit([] {
            // The store is let go first, so its folder is not deleted from under it.
            eng::SetCurrentStore(nullptr);
            std::filesystem::remove_all(path);
        });
    }
    // Runs on every call, so no input sees values saved by the one before.
    eng::CurrentStore()->DeleteAll();
}

void RegisterGame() {
    static bool done = false;
    if (!done) RegisterAllComponents();
    done = true;
}

void QuietLog() {
    static bool done = false;
    if (!done) eng::log::SetSink([](eng::log::Level, std::string_view message) {
        // Read the message, as a sink would, and drop it.
        volatile size_t n = message.size();
        (void)n;
    });
    done = true;
}

}  // namespace fuzz

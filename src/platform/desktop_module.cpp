/*
 * Finds the shared library beside the running binary, opens it and calls its factory for the
 * backend.
 */
#include "platform/desktop_module.h"

#include <dlfcn.h>

#include <filesystem>

namespace eng {

std::unique_ptr<Backend> LoadDesktopBackend(std::string* error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the bare file name goes to dlopen, which then searches the
    // system's library paths.
    const std::string path = (ec ? std::filesystem::path(kDesktopModuleFile) : self.parent_path() / kDesktopModuleFile).string();
    // Kept loaded for the life of the process: the backend's code lives there.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Reading dlerror clears it, so it is fetched just once.
        const char* why = dlerror();
        *error = "cannot load the desktop frontend " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    using Factory = Backend* (*)();
    auto make = reinterpret_cast<Factory>(dlsym(module, kDesktopModuleEntry));
    if (!make) {
        *error = path + " has no " + kDesktopModuleEntry;
        return nullptr;
    }
    return std::unique_ptr<Backend>(make());
}

}  // namespace eng

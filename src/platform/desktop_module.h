#pragma once
// Loading the desktop frontend on demand. The binary does not link SDL,
// OpenGL or their dependencies: they come with libsr_desktop.so, which is
// opened (from the binary's own folder) only when a window is wanted.
#include <memory>
#include <string>

#include "platform/application.h"

namespace eng {

// The name of the module's factory function (extern "C").
inline constexpr const char* kDesktopModuleEntry = "sr_desktop_backend_new";
inline constexpr const char* kDesktopModuleFile = "libsr_desktop.so";

// The desktop backend from the module beside the running binary; null with a
// readable reason in `*error` when the module is missing or cannot load.
std::unique_ptr<Backend> LoadDesktopBackend(std::string* error);

}  // namespace eng

// The entry point of the desktop frontend when it is built as a loadable
// module (libsr_desktop.so beside the binary): the game loads it only when it
// opens a window, so a headless run never loads SDL, OpenGL and their
// dependencies.
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop_module.h"

extern "C" eng::Backend* sr_desktop_backend_new() { return new eng::DesktopBackend(); }

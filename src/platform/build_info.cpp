/*
 * Returns the version text defined at compile time, or "unknown".
 */
#include "platform/build_info.h"

#ifndef SR_BUILD_VERSION
#define SR_BUILD_VERSION "unknown"
#endif

namespace eng {

std::string_view BuildVersion() { return SR_BUILD_VERSION; }

}  // namespace eng

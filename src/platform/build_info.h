#pragma once
// Which build this binary is: the source revision it was configured from.
// Recordings carry it, and a replay refuses a recording of another build.
#include <string_view>

namespace eng {

std::string_view BuildVersion();

}  // namespace eng

#pragma once
// Which build this binary is: the source revision it was configured from.
// Recordings carry it, and a replay refuses a recording of another build.
#include <string_view>

namespace eng {

std::string_view BuildVersion();

// Built with AddressSanitizer (GCC and clang say so in their own ways).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace eng

#pragma once
// The saved text of a local date-time ("LastShowTime"): written in one
// invariant form, "2026-12-25 15:04:05", whatever the device's language.
// Older saves hold the device culture's general date-and-time text; those
// are still read: "2026/12/25 15:04:05" (Chinese), "12/25/2026 3:04:05 PM"
// (English) and "12/25/2026 15:04:05" (invariant culture).
#include <optional>
#include <string>
#include <string_view>

#include "channel/net_time.h"

class ShowTimeText {
public:
    ShowTimeText() = delete;
    static std::string Format(LocalDateTime t);  // whole seconds
    // The time in any of the forms above; nothing for other text or a
    // date that does not exist.
    static std::optional<LocalDateTime> Parse(std::string_view text);
};

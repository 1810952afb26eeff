#pragma once
// A small logger for the channel layer and the game's own diagnostics: it
// wraps a message in rich-text tags (a colour, optionally bold and italic,
// the markup the developer console and the engine's log viewer colour) and
// writes it to the engine's error log while `enable` is set.
//
//   debug::LogError("showroomDataList.Count:" + std::to_string(n), debug::black);
//   // logs "<color=black>showroomDataList.Count:3</color>"
#include <string>
#include <string_view>

class debug {
public:
    debug() = delete;

    enum Color { green, black, blue, cyan, white, yellow, red };

    // Messages are written only while this is set.
    static inline bool enable = true;

    // The colour's name as the markup spells it ("green" ...).
    static std::string_view ColorName(Color color);
    // "<color=NAME>message</color>", then wrapped in "<b>...</b>" when bold
    // and, outside that, in "<i>...</i>" when italic.
    static std::string Message(std::string_view message, Color color, bool bold = false, bool italic = false);
    // Writes Message(message, color) to the engine's error log, or nothing
    // while the logger is disabled.
    static void LogError(std::string_view message, Color color);
};

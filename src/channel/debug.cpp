/*
 * Builds a rich-text line from the inside out, colour first, and writes it to the engine's error
 * log. LogError leaves bold and italic at their defaults, so its lines carry only the colour.
 */
#include "channel/debug.h"

#include "platform/log.h"

std::string_view debug::ColorName(Color color) {
    switch (color) {
        case green: return "green";
        case black: return "black";
        case blue: return "blue";
        case cyan: return "cyan";
        case white: return "white";
        case yellow: return "yellow";
        case red: return "red";
    }
    return "black";  // a value outside the list reads as the neutral colour
}

std::string debug::Message(std::string_view message, Color color, bool bold, bool italic) {
    std::string out = "<color=";
    out += ColorName(color);
    out += '>';
    out += message;
    out += "</color>";
    if (bold) out = "<b>" + out + "</b>";
    if (italic) out = "<i>" + out + "</i>";
    return out;
}

void debug::LogError(std::string_view message, Color color) {
    // Tested before the text is built, so a disabled logger does no formatting.
    if (!enable) return;
    eng::log::Error(Message(message, color));
}

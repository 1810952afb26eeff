#pragma once
// Channel event reporting ("app_home_show" ...), sent through the channel
// SDK. The forms with attributes arrive with the events that carry them.
#include <string_view>

class MD {
public:
    MD() = delete;
    // The bare event, with no attribute.
    static void AddMd(std::string_view eventId);
};

/*
 * Turns event requests into channel SDK calls. The plain form picks the call by which texts are
 * non-empty, while the pair form builds a map and passes through the map form, so its keys meet
 * the same test.
 */
#include "channel/md.h"

#include <algorithm>
#include <cctype>

#include "platform/channel_sdk.h"

namespace {

bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void MD::AddMd(std::string_view eventId, std::string_view key, std::string_view value) {
    eng::ChannelSdk& sdk = eng::ChannelSdk::Get();
    if (!key.empty() && !value.empty()) sdk.ReportEventWithAttrs(eventId, {{std::string(key), std::string(value)}});
    else if (!key.empty()) sdk.ReportEventWithLabel(eventId, key);
    else if (value.empty()) sdk.ReportEvent(eventId);
}

void MD::AddMd(std::string_view eventId, const Attrs& attrs) {
    if (attrs.empty()) return;
    eng::ChannelAttrs sent;
    for (const auto& [key, value] : attrs) {
        // One blank key drops the whole event, not just that attribute.
        if (Blank(key)) return;
        sent.emplace(key, value.value_or(std::string()));
    }
    eng::ChannelSdk::Get().ReportEventWithAttrs(eventId, sent);
}

void MD::AddMd(std::string_view eventId, std::string_view key, std::string_view value,
               const std::vector<std::string>& pairs) {
    Attrs attrs{{std::string(key), std::string(value)}};
    // The pairs "a", "1", "b" add a = 1 and leave out b.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) attrs[pairs[i]] = pairs[i + 1];
    AddMd(eventId, attrs);
}

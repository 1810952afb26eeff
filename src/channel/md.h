#pragma once
// Channel event reporting through the channel SDK. Event ids and attribute
// keys are in MDData.
//
//   MD::AddMd(MDData::Event_app_home_show);                       // bare event
//   MD::AddMd(MDData::Event_self_ingame, MD::Attrs{{MDData::Key_level, "3"}, {MDData::Key_type, "2"}});
//
// Requests that do not make a well-formed event (a value without its key, an
// attribute with a blank key) send nothing: the channel's back end would
// only drop them.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MD {
public:
    MD() = delete;
    // Attribute key -> value; an absent value is sent as the empty text.
    using Attrs = std::map<std::string, std::optional<std::string>, std::less<>>;

    // An empty text counts as not given: key and value give the event with
    // the one attribute key = value; a key alone gives the event with the key
    // as its label; neither gives the bare event; a value alone sends nothing.
    static void AddMd(std::string_view eventId, std::string_view key = {}, std::string_view value = {});
    // The event with these attributes; nothing when the map is empty or any
    // key is empty or blank.
    static void AddMd(std::string_view eventId, const Attrs& attrs);
    // The event with key = value plus one attribute per pair of `pairs`
    // (first of a pair the key, second the value; an odd last element is
    // ignored; a later key replaces an earlier one), sent under the rules of
    // the map form.
    static void AddMd(std::string_view eventId, std::string_view key, std::string_view value,
                      const std::vector<std::string>& pairs);
};

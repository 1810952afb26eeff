/*
 * Reads and writes the glove flags and the worn glove in the preference store, allowing for saved
 * lists shorter or longer than the caller's.
 */
#include "customization/glove_ownership.h"

#include <string>

#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/log.h"

std::vector<int> GloveOwnership::Stored() {
    std::vector<int> stored = PrefArrays::GetIntArray(kActivatedKey);
    if (stored.empty()) {
        // Said once per unreadable value, not at every read of it.
        static std::string reported;
        const std::string raw = PrefStore::GetString(kActivatedKey);
        // An absent value gives an empty string and is not reported.
        if (!raw.empty() && raw != reported) {
            reported = raw;
            eng::log::Warning(std::string("GloveOwnership: the saved \"") + kActivatedKey +
                              "\" cannot be read; no glove counts as won until one is won again");
        }
    }
    return stored;
}

void GloveOwnership::Overlay(std::vector<int>& list) {
    const std::vector<int> stored = Stored();
    // Stored {1, 0, 1} over a list of two changes both entries and drops the third.
    for (size_t i = 0; i < stored.size() && i < list.size(); ++i) list[i] = stored[i];
}

void GloveOwnership::Store(const std::vector<int>& list) {
    std::vector<int> out = list;
    // Writing {1, 1} over stored {1, 0, 1} saves {1, 1, 1}.
    const std::vector<int> stored = PrefArrays::GetIntArray(kActivatedKey);
    for (size_t i = out.size(); i < stored.size(); ++i) out.push_back(stored[i]);
    PrefArrays::SetIntArray(kActivatedKey, out);
}

int GloveOwnership::Selected(int count) {
    const int g = PrefStore::GetInt(kSelectedKey);
    // With three skins, 2 is kept while 3 and -1 become 0.
    return g >= 0 && g < count ? g : 0;
}

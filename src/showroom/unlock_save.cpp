/*
 * Range-checks a saved number before the hall uses it: a missing key gives 0 silently, a bad value
 * gives 0 with a warning.
 */
#include "showroom/unlock_save.h"

#include <climits>
#include <string>

#include "core/pref_store.h"
#include "platform/log.h"

namespace unlock_save {

int Read(std::string_view key, int max) {
    if (!PrefStore::HasKey(key)) return 0;
    // INT_MIN is below 0, so it fails the range test and reaches the warning.
    const int value = PrefStore::GetInt(key, INT_MIN);  // another type reads as the default
    if (value >= 0 && value <= max) return value;
    eng::log::Warning("hall: the saved value of '" + std::string(key) + "' is not a number from 0 to " + std::to_string(max) +
                   "; it reads as 0");
    return 0;
}

}  // namespace unlock_save

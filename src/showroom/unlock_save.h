#pragma once
// Reading the saved state of the hall's unlockables: a flag (0 or 1) or a
// video count (0 to 2). A value that is not what its key expects (a text, a
// number out of range) reads as 0 (locked, no videos) and is logged; the hall
// loads on.
#include <string_view>

namespace unlock_save {

// The stored int under `key` when it lies in [0, max], otherwise 0.
int Read(std::string_view key, int max);
inline bool ReadFlag(std::string_view key) { return Read(key, 1) == 1; }

}  // namespace unlock_save

#pragma once
// The game's view of the persistent store: everything the game remembers
// between runs goes through here. Missing keys read as the defaults the game
// relies on (0, 0.0, the empty string); a key holding another type reads as
// missing. Each write is saved at once, the game never flushes.
//
// Works on the process's current store (eng::CurrentStore()). While none is
// open, reads give the defaults and writes are dropped and reported.
#include <string>
#include <string_view>

class PrefStore {
public:
    PrefStore() = delete;

    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    // A counter: an int that must lie in [lo, hi]. A saved value outside it
    // (an edited or damaged store) is clamped, with a warning, instead of
    // overflowing what counts on from it.
    static int GetCounter(std::string_view key, int lo, int hi);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // False when the value could not be saved (the reason is logged); the key
    // then keeps its previous value.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    // Clears every key, including those the SDKs keep in the same store.
    static bool DeleteAll();
};

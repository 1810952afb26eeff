/*
 * Carries out the game's reads and writes on whichever store is current at the moment of each
 * call, so no store pointer is kept between calls. Reads ask the store directly and fall back to a
 * default. Writes first go through StoreForWrite, which yields the store or null, then through
 * Report, which logs a failed save and hands the result back. The only state kept here is the flag
 * that limits the missing-store message.
 */
#include "core/pref_store.h"

#include <cstdio>
#include <utility>

#include "platform/log.h"
#include "platform/store.h"

namespace {

// Without a store every write would be dropped; saying so once per store-less
// stretch keeps the log readable when the game saves every frame.
bool gReportedMissingStore = false;

eng::Store* StoreForWrite(std::string_view key) {
    eng::Store* store = eng::CurrentStore();
    if (store) {
        // A write that finds a store re-arms the message, so a later stretch without one is
        // reported again. Reads never touch the flag.
        gReportedMissingStore = false;
    } else if (!gReportedMissingStore) {
        gReportedMissingStore = true;
        eng::log::Error("PrefStore: no store is open; '" + std::string(key) + "' and all further writes are dropped");
    }
    return store;
}

bool Report(bool saved, const eng::Store& store) {
    if (!saved) eng::log::Error("PrefStore: " + store.LastError());
    return saved;
}

}  // namespace

int PrefStore::GetInt(std::string_view key) {
    return GetInt(key, 0);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) {
    const eng::Store* store = eng::CurrentStore();
    return store ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

int PrefStore::GetCounter(std::string_view key, int lo, int hi) {
    const int v = GetInt(key);
    // With lo 0 and hi 10, a saved 12 reads as 10 and a saved -3 as 0. The stored value itself is
    // not corrected, so the warning returns on each read until the key is overwritten. A missing
    // key reads as 0 first and is then held to the same range.
    if (v >= lo && v <= hi) return v;
    const int clamped = v < lo ? lo : hi;
    eng::log::Warning("PrefStore: '" + std::string(key) + "' = " + std::to_string(v) + " is outside " +
                      std::to_string(lo) + " .. " + std::to_string(hi) + "; read as " + std::to_string(clamped));
    return clamped;
}

float PrefStore::GetFloat(std::string_view key) {
    const eng::Store* store = eng::CurrentStore();
    return store ? store->GetFloat(key).value_or(0.0f) : 0.0f;
}

std::string PrefStore::GetString(std::string_view key) {
    return GetString(key, {});
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    const eng::Store* store = eng::CurrentStore();
    if (store) {
        if (auto value = store->GetString(key)) return std::move(*value);
    }
    return std::string(defaultValue);
}

bool PrefStore::SetInt(std::string_view key, int value) {
    eng::Store* store = StoreForWrite(key);
    // The && stops before `*store` when no store is open.
    return store && Report(store->SetInt(key, value), *store);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    eng::Store* store = StoreForWrite(key);
    return store && Report(store->SetFloat(key, value), *store);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    eng::Store* store = StoreForWrite(key);
    return store && Report(store->SetString(key, value), *store);
}

bool PrefStore::HasKey(std::string_view key) {
    const eng::Store* store = eng::CurrentStore();
    return store && store->HasKey(key);
}

bool PrefStore::DeleteAll() {
    // The text only stands in for a key in the missing-store message.
    eng::Store* store = StoreForWrite("delete all");
    return store && Report(store->DeleteAll(), *store);
}

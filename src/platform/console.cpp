/*
 * Keeps a flat list of named entries, each holding the closures through which its owner's value is
 * read, set or pressed. Calls that change something go through Lookup, which checks the run, then
 * the name, then the kind, before a closure runs; the getters use Find alone and so answer in any
 * run. A confirming button takes two calls: Press stores its name in pending_, and Confirm with
 * the same name runs it. entries() gives the menus a sorted snapshot of shared pointers instead of
 * the list itself.
 */
#include "platform/console.h"

#include <algorithm>

#include "platform/input.h"

namespace eng {

Console& Console::Get() {
    if (World* w = World::current())
        if (auto* c = w->GetService<Console>()) return *c;
    // Without a world's console nothing is registered for long.
    static Console absent;
    absent.entries_.clear();
    absent.pending_.clear();
    absent.open_ = false;
    return absent;
}

// ---- registration ----------------------------------------------------------------------------

ConsoleEntry& Console::Add(const Object* owner, std::string name, std::string path, ConsoleKind kind,
                           std::optional<int> order) {
    // A name names one entry: registering it again replaces the old one.
    std::erase_if(entries_, [&](const auto& e) { return e->name == name; });
    // A replaced entry loses its place: the new one goes to the end of the registration order. The
    // reference returned points at the shared object, not into the vector, so later registrations
    // do not move it.
    ConsoleEntry& e = *entries_.emplace_back(std::make_shared<ConsoleEntry>());
    e.name = std::move(name);
    e.path = std::move(path);
    e.kind = kind;
    e.order = order;
    e.owner = RefBase(owner);
    return e;
}

ConsoleEntry& Console::AddSlider(const Object* owner, std::string name, std::string path, float min, float max,
                                 std::function<float()> get, std::function<void(float)> set,
                                 std::optional<int> order) {
    ConsoleEntry& e = Add(owner, std::move(name), std::move(path), ConsoleKind::Slider, order);
    // Bounds may come in either order: 10 and 2 give the range [2, 10]. SetFloat relies on this,
    // because std::clamp needs its low bound not to exceed the high one.
    e.min = std::min(min, max);
    e.max = std::max(min, max);
    e.getFloat = std::move(get);
    e.setFloat = std::move(set);
    return e;
}

ConsoleEntry& Console::AddToggle(const Object* owner, std::string name, std::string path, std::function<bool()> get,
                                 std::function<void(bool)> set, std::optional<int> order) {
    ConsoleEntry& e = Add(owner, std::move(name), std::move(path), ConsoleKind::Toggle, order);
    e.getBool = std::move(get);
    e.setBool = std::move(set);
    return e;
}

ConsoleEntry& Console::AddColour(const Object* owner, std::string name, std::string path,
                                 std::function<Color()> get, std::function<void(Color)> set,
                                 std::optional<int> order) {
    ConsoleEntry& e = Add(owner, std::move(name), std::move(path), ConsoleKind::Colour, order);
    e.getColour = std::move(get);
    e.setColour = std::move(set);
    return e;
}

ConsoleEntry& Console::AddButton(const Object* owner, std::string name, std::string path,
                                 std::function<void()> press, std::optional<int> order, std::string confirmation) {
    ConsoleEntry& e = Add(owner, std::move(name), std::move(path), ConsoleKind::Button, order);
    e.press = std::move(press);
    e.confirmation = std::move(confirmation);
    return e;
}

void Console::RemoveAll(const Object* owner) {
    RefBase o(owner);
    // Entries match by handle. pending_ is left alone; a Confirm for a removed button then ends in
    // Lookup as Unknown.
    std::erase_if(entries_, [&](const auto& e) { return e->owner == o; });
}

// ---- the overlay -------------------------------------------------------------------------------

bool Console::Open(std::string* why) {
    if (!developmentRun_) {
        if (why) *why = "the developer console opens only in a development run (--dev)";
        // A refused Open also closes a console that was open.
        open_ = false;
        return false;
    }
    open_ = true;
    return true;
}

void Console::Toggle() {
    if (open_) Close();
    else Open();
}

void Console::OnInput() {
    // One test for both keys, so pressing them in the same frame toggles once and not twice.
    if (Input::GetKeyDown(Key::BackQuote) || Input::GetKeyDown(Key::F1)) Toggle();
}

// ---- driving by name -------------------------------------------------------------------------

const ConsoleEntry* Console::Find(std::string_view name) const {
    // An entry whose owner is gone counts as absent even though it is still in the list; nothing
    // here removes it.
    for (const auto& e : entries_)
        if (e->name == name && e->owner.GetObject()) return e.get();
    return nullptr;
}

Console::Result Console::Lookup(std::string_view name, ConsoleKind kind, const ConsoleEntry** out) const {
    *out = nullptr;
    // The run is checked first, so outside a development run even a misspelt name answers
    // Unavailable. *out is non-null only together with Done.
    if (!developmentRun_) return Result::Unavailable;
    const ConsoleEntry* e = Find(name);
    if (!e) return Result::Unknown;
    if (e->kind != kind) return Result::WrongKind;
    *out = e;
    return Result::Done;
}

Console::Result Console::SetFloat(std::string_view name, float value) {
    const ConsoleEntry* e;
    if (Result r = Lookup(name, ConsoleKind::Slider, &e); r != Result::Done) return r;
    // With a range of [0, 5] a value of 7 reaches the setter as 5. An entry without a setter still
    // answers Done.
    if (e->setFloat) e->setFloat(std::clamp(value, e->min, e->max));
    return Result::Done;
}

Console::Result Console::SetBool(std::string_view name, bool value) {
    const ConsoleEntry* e;
    if (Result r = Lookup(name, ConsoleKind::Toggle, &e); r != Result::Done) return r;
    if (e->setBool) e->setBool(value);
    return Result::Done;
}

Console::Result Console::SetColour(std::string_view name, Color value) {
    const ConsoleEntry* e;
    if (Result r = Lookup(name, ConsoleKind::Colour, &e); r != Result::Done) return r;
    if (e->setColour) e->setColour(value);
    return Result::Done;
}

Console::Result Console::Press(std::string_view name) {
    const ConsoleEntry* e;
    if (Result r = Lookup(name, ConsoleKind::Button, &e); r != Result::Done) return r;
    // Nothing runs yet. pending_ holds a single name, so asking for a second button drops the
    // first one's question, and pressing the same button again merely asks again.
    if (!e->confirmation.empty()) {
        pending_ = e->name;
        return Result::NeedsConfirmation;
    }
    // Pressing a plain button also drops a question left open by another one.
    pending_.clear();
    // The action may register or remove entries; keep it alive while it runs.
    std::function<void()> action = e->press;
    // The action may free the entry, so e must not be read after this call.
    if (action) action();
    return Result::Done;
}

Console::Result Console::Confirm(std::string_view name) {
    const ConsoleEntry* e;
    if (Result r = Lookup(name, ConsoleKind::Button, &e); r != Result::Done) return r;
    // A name that doesn't match leaves the open question in place.
    if (pending_.empty() || pending_ != name) return Result::Unknown;
    // Cleared before the action runs, so a question raised by the action itself survives. The name
    // passed in may be a view of pending_, so it must not be read from here on.
    pending_.clear();
    std::function<void()> action = e->press;
    if (action) action();
    return Result::Done;
}

std::optional<float> Console::GetFloat(std::string_view name) const {
    const ConsoleEntry* e = Find(name);
    // An unknown name, another kind and a missing getter all give nullopt; the caller can't tell
    // them apart.
    if (!e || e->kind != ConsoleKind::Slider || !e->getFloat) return std::nullopt;
    return e->getFloat();
}

std::optional<bool> Console::GetBool(std::string_view name) const {
    const ConsoleEntry* e = Find(name);
    if (!e || e->kind != ConsoleKind::Toggle || !e->getBool) return std::nullopt;
    return e->getBool();
}

std::optional<Color> Console::GetColour(std::string_view name) const {
    const ConsoleEntry* e = Find(name);
    if (!e || e->kind != ConsoleKind::Colour || !e->getColour) return std::nullopt;
    return e->getColour();
}

std::vector<std::shared_ptr<const ConsoleEntry>> Console::entries() const {
    std::vector<std::shared_ptr<const ConsoleEntry>> out;
    for (const auto& e : entries_)
        if (e->owner.GetObject()) out.push_back(e);
    // Groups keep the order in which their first entry was registered.
    std::vector<size_t> ranks;
    for (const auto& e : out) {
        // The rank is the index of the first live entry with the same path: paths A, B, A give
        // ranks 0, 1, 0. The search ends at the entry itself at the latest.
        size_t rank = 0;
        while (out[rank]->path != e->path) ++rank;
        ranks.push_back(rank);
    }
    std::vector<size_t> idx(out.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Indices are sorted rather than entries, so that ranks and out still match during the sort.
    // It must be stable, since ties keep their registration order.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
        const auto& oa = out[a]->order;
        const auto& ob = out[b]->order;
        // Within a group, sort keys of none, 2 and 1 come out as 1, 2, none. Two entries without a
        // key compare as equal.
        if (oa.has_value() != ob.has_value()) return oa.has_value();
        return oa.has_value() && *oa < *ob;
    });
    std::vector<std::shared_ptr<const ConsoleEntry>> sorted;
    for (size_t i : idx) sorted.push_back(out[i]);
    return sorted;
}

std::string_view ConsoleResultName(Console::Result r) {
    // There is no default case; the "?" below is reached only by a value outside the enum.
    switch (r) {
        case Console::Result::Done: return "done";
        case Console::Result::NeedsConfirmation: return "needs confirmation";
        case Console::Result::Unknown: return "unknown entry";
        case Console::Result::WrongKind: return "wrong kind of entry";
        case Console::Result::Unavailable: return "not a development run";
    }
    return "?";
}

}  // namespace eng

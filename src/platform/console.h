#pragma once
// The developer console: tuning values and actions that game components
// register, shown as grouped menus (the desktop draws them with Dear ImGui)
// and driven by name from tests, the bot and the headless game.
//
// The console is a development tool: it exists in every build, but it opens
// and answers only in a development run (--dev, SetDevelopmentRun), so that
// a player cannot give themselves money. The backquote key (or F1) opens and
// closes it.
//
// Entries:
//   slider    a float in [min, max]; a value set by name is clamped into it
//   toggle    a bool
//   colour    an RGBA colour
//   button    an action; a confirming button only asks on its first press
//             (pendingConfirmation() names it) and acts on Confirm
//
// Each entry has a menu path ("Sky/Skybox": the group Sky, then Skybox), a
// label (its name) and an optional sort key; entries() lists them grouped by
// path, then by sort key (entries without one last), then in registration
// order. Entries belong to an owner object and vanish with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/vec.h"
#include "platform/world.h"

namespace eng {

enum class ConsoleKind { Slider, Toggle, Colour, Button };

struct ConsoleEntry {
    std::string name;
    std::string path;
    ConsoleKind kind = ConsoleKind::Button;
    float min = 0, max = 1;
    std::optional<int> order;
    // Buttons: the question asked before acting; empty: no question.
    std::string confirmation;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<Color()> getColour;
    std::function<void(Color)> setColour;
    std::function<void()> press;

    RefBase owner;
};

class Console final : public Service {
public:
    enum class Result {
        Done,
        NeedsConfirmation,  // a confirming button asked; Confirm acts
        Unknown,            // no entry of that name
        WrongKind,          // the entry is of another kind
        Unavailable,        // not a development run
    };

    // The current world's console; without one, a stand-in that holds
    // nothing and answers Unavailable.
    static Console& Get();

    // Whether this is a development run; process-wide, set once by main().
    static bool DevelopmentRun() { return developmentRun_; }
    static void SetDevelopmentRun(bool on) { developmentRun_ = on; }

    // ---- registration (by the owner, usually on its start) ----------------
    ConsoleEntry& AddSlider(const Object* owner, std::string name, std::string path, float min, float max,
                            std::function<float()> get, std::function<void(float)> set,
                            std::optional<int> order = std::nullopt);
    ConsoleEntry& AddToggle(const Object* owner, std::string name, std::string path, std::function<bool()> get,
                            std::function<void(bool)> set, std::optional<int> order = std::nullopt);
    ConsoleEntry& AddColour(const Object* owner, std::string name, std::string path, std::function<Color()> get,
                            std::function<void(Color)> set, std::optional<int> order = std::nullopt);
    ConsoleEntry& AddButton(const Object* owner, std::string name, std::string path, std::function<void()> press,
                            std::optional<int> order = std::nullopt, std::string confirmation = {});
    void RemoveAll(const Object* owner);

    // ---- the overlay ----------------------------------------------------------
    // Opens the console; false (with the reason) outside a development run.
    bool Open(std::string* why = nullptr);
    void Close() { open_ = false; }
    // Opens a closed console (when allowed) or closes an open one.
    void Toggle();
    bool isOpen() const { return open_; }

    // ---- driving by name --------------------------------------------------------
    Result SetFloat(std::string_view name, float value);
    Result SetBool(std::string_view name, bool value);
    Result SetColour(std::string_view name, Color value);
    // A button: acts, or for a confirming button asks first.
    Result Press(std::string_view name);
    // Acts on the question asked by Press; Unknown when that button did not ask.
    Result Confirm(std::string_view name);
    void CancelConfirmation() { pending_.clear(); }
    // The button whose question waits for an answer; empty when none.
    const std::string& pendingConfirmation() const { return pending_; }

    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<Color> GetColour(std::string_view name) const;

    // Live entries in menu order. Each stays valid while held, even when
    // an action run through the console removes it.
    std::vector<std::shared_ptr<const ConsoleEntry>> entries() const;
    const ConsoleEntry* Find(std::string_view name) const;

    // Opens and closes with the backquote key or F1.
    void OnInput() override;

private:
    ConsoleEntry& Add(const Object* owner, std::string name, std::string path, ConsoleKind kind,
                      std::optional<int> order);
    // The live entry of that name, null when none; Unavailable outside a
    // development run.
    Result Lookup(std::string_view name, ConsoleKind kind, const ConsoleEntry** out) const;

    static inline bool developmentRun_ = false;
    std::vector<std::shared_ptr<ConsoleEntry>> entries_;
    std::string pending_;
    bool open_ = false;
};

std::string_view ConsoleResultName(Console::Result r);

}  // namespace eng

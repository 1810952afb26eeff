#pragma once
// The saved glove skins: "GlovesActivated", an int array with a 1 for every
// skin owned, and "SelectedGlove", the skin worn. Shared by the glove
// selection panel and the channel's glove offers, which read and write the
// same keys in the same form.
//
// A stored array longer than today's skin list keeps its extra entries on
// disk (a later build with more skins finds them again); they are ignored
// here. A stored value that cannot be read is logged and reads as nothing
// won; it stays on disk until a skin is won and the list is written whole.
#include <vector>

class GloveOwnership {
public:
    GloveOwnership() = delete;
    static constexpr const char* kActivatedKey = "GlovesActivated";
    static constexpr const char* kSelectedKey = "SelectedGlove";

    // The stored flags as saved (empty when absent or unreadable).
    static std::vector<int> Stored();
    // Copies the stored flags over `list`, entry by entry, as far as both reach.
    static void Overlay(std::vector<int>& list);
    // Writes `list` whole, keeping stored entries beyond its end.
    static void Store(const std::vector<int>& list);
    // The worn skin, or 0 when the saved value names none of `count` skins.
    static int Selected(int count);
};

#pragma once
// Keyword matching on asset names, for the pictures and sounds the backend
// makes from a name. A name splits into lower-case words at anything that
// is not a letter or digit, at a lower-to-upper case step and between
// letters and digits ("icon_Coin2" -> icon, coin, 2). A keyword matches a
// word that equals it, or equals it with a plural "s"/"es", or (for
// keywords of five letters or more) begins with it: "checker" matches
// "checkerboard", "star" does not match "start".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng::desktop {

std::vector<std::string> NameWords(std::string_view name);

class NameKeywords {
public:
    explicit NameKeywords(std::string_view name) : words_(NameWords(name)) {}
    bool Any(std::initializer_list<const char*> keywords) const;
    // The first word made of digits as a number ("rim_spokes_3" -> 3), or
    // `fallback` when there is none.
    int Number(int fallback) const;
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::string> words_;
};

}  // namespace eng::desktop

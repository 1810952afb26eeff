/*
 * Cuts a name into lower-case words once, when a NameKeywords is constructed, and then answers
 * keyword and number questions from that list.
 */
#include "platform/desktop/name_keywords.h"

#include <algorithm>

#include <cctype>
#include <cstring>

namespace eng::desktop {

std::vector<std::string> NameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) words.push_back(std::move(current));
        current.clear();
    };
    char prev = 0;
    for (char raw : name) {
        const unsigned char c = static_cast<unsigned char>(raw);
        if (!std::isalnum(c)) {
            flush();
            prev = 0;
            continue;
        }
        // "iconHUD2x" becomes icon, hud, 2, x; a run of capitals is not split, so "HUDIcon" stays
        // one word. prev holds the raw letter, because the lowered one has lost its case.
        const bool split = prev && ((std::islower(static_cast<unsigned char>(prev)) && std::isupper(c)) ||
                                    (std::isdigit(static_cast<unsigned char>(prev)) != 0) != (std::isdigit(c) != 0));
        if (split) flush();
        current.push_back(static_cast<char>(std::tolower(c)));
        prev = raw;
    }
    flush();
    return words;
}

bool NameKeywords::Any(std::initializer_list<const char*> keywords) const {
    for (const std::string& w : words_)
        for (const char* k : keywords) {
            const size_t n = std::strlen(k);
            if (w == k || (w.size() == n + 1 && w.compare(0, n, k) == 0 && w[n] == 's') ||
                (w.size() == n + 2 && w.compare(0, n, k) == 0 && w.compare(n, 2, "es") == 0) ||
                (n >= 5 && w.size() > n && w.compare(0, n, k) == 0))
                return true;
        }
    return false;
}

int NameKeywords::Number(int fallback) const {
    // Six digits at most keep std::stoi from overflowing; a longer run of digits is passed over
    // and the next word tried.
    for (const std::string& w : words_)
        if (!w.empty() && w.size() <= 6 && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoi(w);
    return fallback;
}

}  // namespace eng::desktop

/*
 * Converts between a local date-time and its saved text without consulting the device's language
 * or time zone. Parse tries the accepted forms in turn through Scan, which demands a match of the
 * whole text, and passes the numbers to Make, which rejects impossible dates and times. Format
 * writes the first form Parse tries, so saved text reads back to the same second.
 */
#include "channel/show_time_text.h"

#include <cctype>
#include <cstdio>

#include <date/date.h>

namespace {

using std::chrono::milliseconds;

std::optional<LocalDateTime> Make(int y, int mo, int d, int h, int mi, int s) {
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    const date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(mo)},
                                   date::day{static_cast<unsigned>(d)}};
    // The signed values are tested as well because "%2d" also accepts text such as "-1"; ok() then
    // catches days the month lacks, such as 30 February.
    if (mo < 1 || mo > 12 || d < 1 || !ymd.ok()) return std::nullopt;
    const auto days = date::sys_days(ymd).time_since_epoch();
    const auto t = std::chrono::duration_cast<milliseconds>(days) + std::chrono::hours(h) +
                   std::chrono::minutes(mi) + std::chrono::seconds(s);
    return LocalDateTime(t);
}

// sscanf with the whole text consumed.
template <class... Args>
bool Scan(const std::string& text, const char* form, Args*... args) {
    int used = -1;
    const std::string withEnd = std::string(form) + "%n";
    // "%n" stores the characters consumed but is not counted in the result. It stays -1 unless the
    // whole form matched, and trailing text makes it differ from the size.
    const int got = std::sscanf(text.c_str(), withEnd.c_str(), args..., &used);
    return got == static_cast<int>(sizeof...(Args)) && used == static_cast<int>(text.size());
}

}  // namespace

std::string ShowTimeText::Format(LocalDateTime t) {
    // Rounding down, not towards zero, keeps the time of day from going negative before 1970. For
    // example, 90,061,500 ms becomes 90,061 s, which is day 1 plus 3,661 s: "1970-01-02 01:01:01".
    const auto secs = date::floor<std::chrono::seconds>(t.time_since_epoch());
    const auto days = date::floor<date::days>(secs);
    const date::year_month_day ymd{date::sys_days(days)};
    const date::hh_mm_ss<std::chrono::seconds> hms{secs - days};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<LocalDateTime> ShowTimeText::Parse(std::string_view view) {
    const std::string text(view);
    // sscanf skips white space before a number, so leading blanks would otherwise be accepted.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // A failed form may leave some variables filled; that is harmless, as a successful one assigns
    // them all.
    if (Scan(text, "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s)) return Make(y, mo, d, h, mi, s);
    if (Scan(text, "%4d/%2d/%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s)) return Make(y, mo, d, h, mi, s);
    char half[3] = {};
    if (Scan(text, "%2d/%2d/%4d %2d:%2d:%2d %2[APMapm]", &mo, &d, &y, &h, &mi, &s, half)) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(half[0])));
        const bool pm = c == 'P';
        if (h < 1 || h > 12 || (c != 'A' && c != 'P') || std::toupper(static_cast<unsigned char>(half[1])) != 'M')
            return std::nullopt;
        // 12 counts as 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12 and 3 PM
        // gives 15.
        return Make(y, mo, d, (h % 12) + (pm ? 12 : 0), mi, s);
    }
    if (Scan(text, "%2d/%2d/%4d %2d:%2d:%2d", &mo, &d, &y, &h, &mi, &s)) return Make(y, mo, d, h, mi, s);
    return std::nullopt;
}

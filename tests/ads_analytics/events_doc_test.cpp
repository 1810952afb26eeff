// docs/EVENTS.md against the code: every event sent in src/ is documented,
// and every documented event is sent, unless it belongs to a view not built
// yet. When such a view lands, the last test says which rows to flip: delete
// them from kNotBuiltYet and their marks from the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Documented rows whose sender is still to come: (event, sender class).
const std::vector<std::pair<std::string, std::string>> kNotBuiltYet = {
};

fs::path SourceRoot() { return fs::path(SR_ASSETS_DIR).parent_path(); }

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string UpToColon(const std::string& name) { return name.substr(0, name.find(':')); }

// "ShowroomPlayerCollider" -> "showroom_player_collider"; "CustomizationUIController"
// -> "customization_ui_controller".
std::string SnakeCase(const std::string& cls) {
    std::string out;
    for (size_t i = 0; i < cls.size(); ++i) {
        const char c = cls[i];
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        const bool nextLower = i + 1 < cls.size() && std::islower(static_cast<unsigned char>(cls[i + 1]));
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(cls[i - 1]));
        if (upper && i > 0 && (prevLower || nextLower)) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct Source {
    fs::path path;
    std::string text;
};

// The game's sources: every subsystem folder but the engine layer, which
// only carries events.
std::vector<Source> GameSources() {
    std::vector<Source> out;
    for (const auto& e : fs::recursive_directory_iterator(SourceRoot() / "src")) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), SourceRoot() / "src").generic_string();
        if (rel.starts_with("platform/")) continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".cpp" || ext == ".h") out.push_back({e.path(), Read(e.path())});
    }
    return out;
}

// Event name -> where the code sends it.
std::map<std::string, std::string> SentInCode() {
    std::map<std::string, std::string> sent;
    const std::string mdData = Read(SourceRoot() / "src/channel/md_data.h");
    std::map<std::string, std::string> mdEvents;
    const std::regex mdConst(R"((Event_\w+)\s*=\s*"([^"]+)\")");
    for (std::sregex_iterator it(mdData.begin(), mdData.end(), mdConst), end; it != end; ++it)
        mdEvents[(*it)[1]] = (*it)[2];

    // A design event's name is the first text argument of a sender: the
    // SDK's DesignEvent or one of the composers (Record...Analytics and kin).
    const std::regex design(R"(\b(DesignEvent|Record\w*|\w+Analytics)\(\s*"([^"]+)\")");
    const std::regex channelLiteral(R"(MD::AddMd\(\s*"([^"]+)\")");
    const std::regex channelConst(R"(MD::AddMd\(\s*MDData::(Event_\w+))");
    const std::map<std::string, std::string> levelCalls = {
        {"GameplayStarted", "gameplay_started"}, {"LevelStarted", "level_started"},
        {"LevelCompleted", "level_completed"},   {"MainMenuLoaded", "main_menu_loaded"},
        {"SuggestedRewardedAd", "suggested_rewarded_ad"}};
    const std::regex levelCall(R"(\.(GameplayStarted|LevelStarted|LevelCompleted|MainMenuLoaded|SuggestedRewardedAd)\()");
    for (const Source& s : GameSources()) {
        const std::string where = fs::relative(s.path, SourceRoot()).generic_string();
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), design), end; it != end; ++it)
            sent.emplace(UpToColon((*it)[2]), where);
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), channelLiteral), end; it != end; ++it)
            sent.emplace((*it)[1], where);
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), channelConst), end; it != end; ++it)
            sent.emplace(mdEvents.count((*it)[1]) ? mdEvents[(*it)[1]] : std::string((*it)[1]), where);
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), levelCall), end; it != end; ++it)
            sent.emplace(levelCalls.at((*it)[1]), where);
    }
    return sent;
}

struct DocRow {
    std::string name;
    std::string sender;  // the first class named in the sender column
    bool notBuilt = false;
};

std::vector<DocRow> DocumentedRows() {
    std::vector<DocRow> rows;
    std::istringstream doc(Read(SourceRoot() / "docs/EVENTS.md"));
    const std::regex row(R"(^\| `([^`]+)` \|)");
    const std::regex cls(R"(`([A-Z]\w+)[.`])");
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        DocRow r;
        r.name = m[1];
        r.notBuilt = line.find("**not built yet**") != std::string::npos;
        const std::string rest = m.suffix();
        if (std::smatch c; std::regex_search(rest, c, cls)) r.sender = c[1];
        rows.push_back(r);
    }
    return rows;
}

TEST(EventsDoc, EveryEventSentInTheCodeIsDocumented) {
    std::set<std::string> documented;
    for (const DocRow& r : DocumentedRows()) documented.insert(r.name);
    ASSERT_GT(documented.size(), 30u) << "docs/EVENTS.md was not read";
    const auto sent = SentInCode();
    ASSERT_TRUE(sent.count("KeepButtonClicked")) << "the code scan finds nothing";
    for (const auto& [name, where] : sent)
        EXPECT_TRUE(documented.count(name)) << where << " sends \"" << name << "\", which docs/EVENTS.md does not list";
}

TEST(EventsDoc, EveryDocumentedEventIsSentOrBelongsToAViewNotBuiltYet) {
    const auto sent = SentInCode();
    const std::set<std::pair<std::string, std::string>> pending(kNotBuiltYet.begin(), kNotBuiltYet.end());
    for (const DocRow& r : DocumentedRows()) {
        const bool listed = pending.count({r.name, r.sender}) > 0;
        EXPECT_EQ(r.notBuilt, listed) << "\"" << r.name << "\" from " << r.sender
                                      << ": the page's mark and the test's list disagree";
        if (!r.notBuilt) {
            EXPECT_TRUE(sent.count(r.name)) << "docs/EVENTS.md lists \"" << r.name << "\" from " << r.sender
                                            << ", but no code sends it";
        }
    }
}

TEST(EventsDoc, ViewsNotBuiltYetAreFlippedWhenTheyLand) {
    const std::vector<Source> sources = GameSources();
    for (const auto& [name, sender] : kNotBuiltYet) {
        // The sender's own files, by the project's file naming.
        const std::string stem = SnakeCase(sender);
        for (const Source& s : sources) {
            if (s.path.stem().string() != stem) continue;
            EXPECT_EQ(s.text.find("\"" + name), std::string::npos)
                << sender << " now sends \"" << name << "\" (" << s.path.filename().string()
                << "): remove it from kNotBuiltYet and its \"not built yet\" mark from docs/EVENTS.md";
        }
    }
}

}  // namespace

// The application shell's start-up around the store, in a window: the
// player is told about a damaged store and asked about a read-only one.
#include "platform/application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store.h"
#include "support/temp_dir.h"
#include "platform/world.h"

namespace fs = std::filesystem;

namespace {

// A window that answers its message boxes as told.
class AnsweringBackend final : public eng::Backend {
public:
    AnsweringBackend(bool answer, std::vector<std::string>* asked) : answer_(answer), asked_(asked) {}
    bool Init(eng::World&, std::string*) override { return true; }
    void PumpEvents(eng::World&) override {}
    void Present(eng::World&) override {}
    bool realTime() const override { return false; }
    bool Tell(const std::string&, const std::string& message, const char* yes, const char*) override {
        asked_->push_back(message + (yes ? " [" + std::string(yes) + "]" : ""));
        return answer_;
    }

private:
    bool answer_;
    std::vector<std::string>* asked_;
};

struct Started {
    int code = -1;
    bool played = false;
    std::vector<std::string> asked;
};

Started RunOnce(const fs::path& dataDir, bool answer) {
    Started s;
    eng::AppConfig config;
    config.dataDir = dataDir.string();
    config.fixedDt = 1.0f / 60;
    eng::Application app(config, std::make_unique<AnsweringBackend>(answer, &s.asked));
    s.code = app.Run([&](eng::World& world) {
        s.played = true;
        world.RequestQuit();
        return true;
    });
    return s;
}

using test::TempDir;

TEST(AppStart, TheWindowToldOfADamagedStorePlaysOnFromTheCopy) {
    TempDir dir;
    {
        auto opened = eng::OpenPlayerStore(dir.path().string());
        ASSERT_NE(opened.store, nullptr);
        opened.store->SetInt("CurrentLevel", 3);
        ASSERT_TRUE(opened.store->Backup());
    }
    fs::resize_file(eng::StorePathIn(dir.path().string()), 100);
    const Started s = RunOnce(dir.path(), false);
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.played);
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_NE(s.asked[0].find("damaged"), std::string::npos) << s.asked[0];
}

// A store that cannot be opened at all (here a folder where the file
// belongs) stops the game, and the window says why before it closes.
TEST(AppStart, AStoreThatCannotBeOpenedIsToldInTheWindow) {
    TempDir dir;
    fs::create_directory(eng::StorePathIn(dir.path().string()));
    const Started s = RunOnce(dir.path(), false);
    EXPECT_EQ(s.code, 1);
    EXPECT_FALSE(s.played);
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_NE(s.asked[0].find("cannot open the save store"), std::string::npos) << s.asked[0];
}

// A second window on a folder in use says so, and never opens the store.
TEST(AppStart, ASecondWindowOnAFolderInUseIsToldWhy) {
    TempDir dir;
    eng::DataDirLock first;
    std::string why;
    ASSERT_TRUE(first.Acquire(dir.path().string(), &why)) << why;
    // flock belongs to the open file: a second holder in this process is
    // refused just as another process is.
    const Started s = RunOnce(dir.path(), false);
    EXPECT_EQ(s.code, 1);
    EXPECT_FALSE(s.played);
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_NE(s.asked[0].find("another copy of the game"), std::string::npos) << s.asked[0];
    EXPECT_FALSE(fs::exists(eng::StorePathIn(dir.path().string())));
}

// The player's answer decides: play without saving, or quit before playing.
TEST(AppStart, AReadOnlyStoreInTheWindowAsksThePlayer) {
    for (bool playOn : {true, false}) {
        SCOPED_TRACE(playOn ? "play on" : "quit");
        TempDir dir;
        const fs::path db = eng::StorePathIn(dir.path().string());
        ASSERT_NE(eng::Store::Open(db.string(), nullptr), nullptr);
        fs::permissions(dir.path(), fs::perms::all);
        fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        int result[2];
        ASSERT_EQ(pipe(result), 0);
        const pid_t child = fork();
        if (child == 0) {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            const Started s = RunOnce(dir.path(), playOn);
            const char code = static_cast<char>(s.code * 10 + (s.played ? 1 : 0) + (s.asked.size() == 1 ? 2 : 0));
            if (write(result[1], &code, 1) != 1) _exit(11);
            _exit(0);
        }
        char code = -1;
        ASSERT_EQ(read(result[0], &code, 1), 1);
        waitpid(child, nullptr, 0);
        close(result[0]);
        close(result[1]);
        // exit code * 10 + played + 2 when asked once
        EXPECT_EQ(code, playOn ? 0 * 10 + 1 + 2 : 1 * 10 + 0 + 2);
    }
}

}  // namespace

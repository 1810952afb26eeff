#pragma once
// An X server of the test's own (Xvfb), so that desktop tests neither need
// nor disturb the machine's display. -displayfd lets it pick a free display
// number; the server goes with the test process, even when that crashes.
#include <string>

#include <sys/types.h>

namespace test {

class PrivateXvfb {
public:
    // Starts Xvfb from PATH with one screen of the given size ("WxHxDepth").
    explicit PrivateXvfb(const std::string& screen = "1280x1024x24");
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // ":N" once the server takes connections; empty when it is not
    // installed or did not start within 20 seconds.
    const std::string& display() const { return display_; }
    // Is an Xvfb on PATH at all?
    static bool Installed();

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace test

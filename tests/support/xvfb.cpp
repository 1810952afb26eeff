/*
 * Starts an Xvfb child process and learns its display number through a pipe. The constructor
 * forks, the child executes the server with the pipe's write end as -displayfd, and the parent
 * polls the read end until a newline, end of file or 20 seconds. The destructor stops and reaps
 * the child.
 */
#include "support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace test {

bool PrivateXvfb::Installed() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With `<=` a trailing colon still yields its empty entry, which means the current directory:
    // "/bin:" gives "/bin", then "".
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

PrivateXvfb::PrivateXvfb(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a child that exits without writing, as with 127 when exec
    // fails, makes read return 0 and ends the wait early.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (char c; std::chrono::steady_clock::now() < deadline;) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n == 0 || (n == 1 && c == '\n')) break;
        if (n == 1) number.push_back(c);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

PrivateXvfb::~PrivateXvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace test

#pragma once
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace render_test {

/// An Xvfb server of its own on a free display number (Xvfb reports it through -displayfd);
/// stopped when this goes, or earlier with Stop() (a test of the display going away).
class XvfbServer {
public:
    XvfbServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            why_ = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
        close(fds[0]);
        if (number_.empty()) {
            why_ = "Xvfb did not start";
            Stop();
        }
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return !number_.empty(); }
    const std::string& why() const { return why_; }
    /// ":N", for DISPLAY.
    std::string display() const { return ":" + number_; }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    std::string number_, why_;
};

/// A virtual X display for window tests: uses $DISPLAY when set, else starts an Xvfb server and
/// points DISPLAY at it until done.
class XvfbDisplay {
public:
    XvfbDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            ok_ = true;
            return;
        }
        server_ = std::make_unique<XvfbServer>();
        if (!server_->ok()) {
            why_ = server_->why();
            server_.reset();
            return;
        }
        setenv("DISPLAY", server_->display().c_str(), 1);
        ok_ = true;
    }
    ~XvfbDisplay() {
        if (server_) unsetenv("DISPLAY");
    }
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

private:
    std::unique_ptr<XvfbServer> server_;
    bool ok_ = false;
    std::string why_;
};

}  // namespace render_test

#pragma once
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace render_test {

/// A virtual X display for window tests: uses $DISPLAY when set, else starts `Xvfb` on a free
/// display number (it reports the number through -displayfd) and stops it when done.
class XvfbDisplay {
public:
    XvfbDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            ok_ = true;
            return;
        }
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
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start";
            Stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        started_ = true;
        ok_ = true;
    }
    ~XvfbDisplay() {
        if (started_) unsetenv("DISPLAY");
        Stop();
    }
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    bool ok_ = false, started_ = false;
    std::string why_;
};

}  // namespace render_test

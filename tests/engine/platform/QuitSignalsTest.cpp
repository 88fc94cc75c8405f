// Quit signals become a request the frame loop reads; a second Ctrl+C within 2 s ends at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/QuitSignals.h"

using engine::QuitSignals;

namespace {
/// Runs `body` in a child process; returns its exit code (-1 when it died otherwise).
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(QuitSignals, EachQuitSignalIsARequestNamedByItsSignal) {
    struct Case {
        int sig;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const Case& c : cases) {
        const int rc = InChild([&] {
            QuitSignals guard;
            if (QuitSignals::requested()) return 10;
            raise(c.sig);
            if (!QuitSignals::requested()) return 11;
            return std::strcmp(QuitSignals::signalName(), c.name) == 0 ? 0 : 12;
        });
        EXPECT_EQ(rc, 0) << c.name;
    }
}

TEST(QuitSignals, ASecondCtrlCWithinTwoSecondsEndsAtOnceALaterOneDoesNot) {
    EXPECT_EQ(InChild([] {
                  QuitSignals guard;
                  raise(SIGINT);
                  raise(SIGINT);
                  return 0;  // not reached
              }),
              130);
    EXPECT_EQ(InChild([] {
                  QuitSignals guard;
                  raise(SIGINT);
                  usleep(2'100'000);
                  raise(SIGINT);
                  return QuitSignals::requested() ? 0 : 1;
              }),
              0);
    // A SIGTERM after a Ctrl+C is no second Ctrl+C.
    EXPECT_EQ(InChild([] {
                  QuitSignals guard;
                  raise(SIGINT);
                  raise(SIGTERM);
                  return std::strcmp(QuitSignals::signalName(), "SIGINT") == 0 ? 0 : 1;
              }),
              0);
}

TEST(QuitSignals, TheGuardPutsTheEarlierHandlersBack) {
    const int rc = InChild([] {
        { QuitSignals guard; }
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        return now.sa_handler == SIG_DFL && !QuitSignals::requested() ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

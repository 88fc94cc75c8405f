/*
 * Records quit signals in flags that ordinary code polls. The handler touches only sig_atomic_t
 * variables and async-signal-safe calls, since it can interrupt the program anywhere. The
 * constructor saves the previous handlers in g_old, which the destructor restores.
 */
#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <ctime>

#include <unistd.h>

namespace engine {

namespace {
volatile std::sig_atomic_t g_signal = 0;
// Whether a SIGINT came, and its monotonic time in milliseconds, modulo 2^31.
volatile std::sig_atomic_t g_hadInt = 0;
volatile std::sig_atomic_t g_firstIntMs = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_old[3];

int NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);  // async-signal-safe
    const long long ms = static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return static_cast<int>(ms & 0x7fffffff);
}

void OnSignal(int sig) {
    if (sig == SIGINT) {
        const int now = NowMs();
        // The mask keeps the difference right when the clock wraps: first 2147483000, now 352
        // gives 1000 ms.
        if (g_hadInt && ((now - g_firstIntMs) & 0x7fffffff) <= 2000) {
            static const char msg[] = "wobbet: stopped at once (second Ctrl+C)\n";
            (void)!write(2, msg, sizeof msg - 1);
            _exit(130);
        }
        // A SIGINT arriving after the window has passed starts a new one.
        g_firstIntMs = now;
        g_hadInt = 1;
    }
    // Later signals do not replace the first.
    if (g_signal == 0) g_signal = sig;
}
}  // namespace

QuitSignals::QuitSignals() {
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    g_signal = 0;
    g_hadInt = 0;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &g_old[i]);
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_old[i], nullptr);
    g_signal = 0;
    g_hadInt = 0;
}

bool QuitSignals::requested() {
    return g_signal != 0;
}

int QuitSignals::signalNumber() {
    return g_signal;
}

const char* QuitSignals::signalName() {
    switch (g_signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "";
    }
}

}  // namespace engine

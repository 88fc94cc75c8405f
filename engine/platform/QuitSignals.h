#pragma once

namespace engine {

/// Turns the signals that ask a program to end (SIGINT from Ctrl+C, SIGTERM, SIGHUP from a closed
/// terminal or an ending session) into a request the frame loop reads, so the app runs its quit
/// step (every opened record is saved) before it ends. A second SIGINT within 2 seconds of the
/// first ends the process at once (exit code 130), for a quit step that hangs.
///
/// One guard at a time: the constructor installs the handlers, the destructor puts the earlier
/// ones back and forgets the request.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// Whether a quit signal has come.
    static bool requested();
    /// The first quit signal's number, or 0.
    static int signalNumber();
    /// A short name for it ("SIGINT", "SIGTERM", "SIGHUP"), or "" before any.
    static const char* signalName();
};

}  // namespace engine

#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine's log. Lines go to the console (rich-text colour tags shown as terminal colours),
/// to the trace (`log` events, text verbatim) and to any listeners (tests).
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);

    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener l);
    static void RemoveListener(int token);
    /// Console output on or off (on by default; tests may silence it).
    static void SetConsole(bool on);
    /// The lowest level shown on the console (default Warning: info lines reach only the trace and
    /// the listeners; `--verbose` shows them too).
    static void SetConsoleLevel(LogLevel lowest);
    /// Converts "<color=#rrggbb[aa]>x</color>" tags to ANSI colours (or strips them when `ansi` is false).
    static std::string RenderColorTags(std::string_view text, bool ansi);
};

}  // namespace engine

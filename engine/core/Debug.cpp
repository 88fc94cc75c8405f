/*
 * Sends each log message to stderr, the trace and the registered listeners. The public log calls
 * all go through Write, which applies the console switch and level to stderr only. Colour tags are
 * rendered for the console, while the trace and listeners get the text with its tags.
 */
#include "engine/core/Debug.h"

#include <unistd.h>

#include <cstdio>
#include <map>

#include "engine/core/Trace.h"

namespace engine {

namespace {
struct LogState {
    bool console = true;
    LogLevel consoleLevel = LogLevel::Warning;
    int next = 1;
    std::map<int, Debug::Listener> listeners;
};
// Created on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Turns colour tags into terminal codes, or just drops them when ansi is false. With ansi,
// <color=#ff8000> becomes the code for 255, 128, 0.
std::string Debug::RenderColorTags(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    int depth = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view hex = text.substr(i + 8, close - i - 8);
                // Eight digits are accepted too, but the last two are checked and not used.
                bool ok = (hex.size() == 6 || hex.size() == 8);
                for (char c : hex) ok = ok && HexDigit(c) >= 0;
                if (ok) {
                    if (ansi) {
                        int r = HexDigit(hex[0]) * 16 + HexDigit(hex[1]);
                        int g = HexDigit(hex[2]) * 16 + HexDigit(hex[3]);
                        int b = HexDigit(hex[4]) * 16 + HexDigit(hex[5]);
                        out += "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
                    }
                    ++depth;
                    i = close + 1;
                    continue;
                }
            }
        }
        // A closing tag with no open one is kept as plain text, as is a malformed opening tag.
        if (depth > 0 && text.compare(i, 8, "</color>") == 0) {
            if (ansi) out += "\x1b[0m";
            --depth;
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

void Debug::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::string t(text);
    if (s.console && level >= s.consoleLevel) {
        // Tested once per run, so redirected output stays free of escape codes.
        static const bool tty = isatty(fileno(stderr));
        std::string shown = RenderColorTags(t, tty);
        const char* prefix = level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warning] " : "");
        if (tty && level == LogLevel::Error) {
            std::fprintf(stderr, "\x1b[31m%s\x1b[0m%s\n", prefix, shown.c_str());
        } else if (tty && level == LogLevel::Warning) {
            std::fprintf(stderr, "\x1b[33m%s\x1b[0m%s\n", prefix, shown.c_str());
        } else {
            std::fprintf(stderr, "%s%s\n", prefix, shown.c_str());
        }
    }
    Trace::Emit("log", Json{{"level", LevelName(level)}, {"text", t}});
    if (!s.listeners.empty()) {
        // Iterates over a copy, so a listener may add or remove listeners while it runs. One
        // removed during the loop still gets this message.
        auto copy = s.listeners;
        for (auto& [id, l] : copy) l(level, t);
    }
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::LogException(const std::exception& e) { Write(LogLevel::Error, std::string("exception: ") + e.what()); }

int Debug::AddListener(Listener l) {
    // Tokens count up from 1 and are not handed out again after removal, so an old token cannot
    // remove a newer listener.
    int id = State().next++;
    State().listeners[id] = std::move(l);
    return id;
}
void Debug::RemoveListener(int token) { State().listeners.erase(token); }
void Debug::SetConsole(bool on) { State().console = on; }
void Debug::SetConsoleLevel(LogLevel lowest) {
    State().consoleLevel = lowest;
}

}  // namespace engine

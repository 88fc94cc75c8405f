#pragma once

namespace Tamsel {

/// Which messages of the save-file store are logged (a set of bits; both, either or none).
enum class LogType : int {
    None = 0,
    /// Open and save notices.
    Info = 1,
    /// The recovery notice for an unreadable file.
    Error = 2,
};

constexpr LogType operator|(LogType a, LogType b) { return static_cast<LogType>(static_cast<int>(a) | static_cast<int>(b)); }
/// Whether `set` holds every bit of `flag`.
constexpr bool HasFlag(LogType set, LogType flag) { return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag); }

}  // namespace Tamsel

#pragma once
#include <string_view>

namespace engine {

/// Whether `url` is an address OpenUrl will hand on: scheme "http" or "https" (any case) followed
/// by "://", a non-empty host (a name, IPv4 address or bracketed IPv6 address) with an optional
/// numeric port, no user information, and only printable ASCII characters that RFC 3986 allows
/// (percent signs followed by two hex digits); at most 8192 characters.
bool IsOpenableUrl(std::string_view url);

/// Opens an address in the desktop's browser by starting `xdg-open` with the address as its one
/// argument (no shell; the program is looked up on PATH and not waited for). Returns false and does
/// nothing for an address IsOpenableUrl refuses, or when `xdg-open` cannot be found or started.
/// With `headless` set it only checks the address and reports true for an acceptable one.
/// Tracing and logging are the caller's.
bool OpenUrl(std::string_view url, bool headless);

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Whether `url` is an address OpenUrl will hand on: scheme "http" or "https" (any case) followed
/// by "://", a non-empty host (a name, IPv4 address or bracketed IPv6 address) with an optional
/// numeric port, no user information, and only printable ASCII characters that RFC 3986 allows
/// (percent signs followed by two hex digits); at most 8192 characters. The one local page
/// AllowLocalPage named is accepted too, by its exact file:// address; no other file:// address is.
bool IsOpenableUrl(std::string_view url);

/// The file:// address of an absolute path: "file://" and the path, every byte but letters,
/// digits, "-._~" and "/" percent-encoded. Empty for a relative path.
std::string FileUrl(const std::filesystem::path& path);

/// Lets OpenUrl open one page of the app's own on this machine (its privacy page): `page` must be
/// an existing regular file ending in ".html"; its real path's file:// address is returned and
/// accepted from then on. Only one page is ever allowed: a later call replaces the earlier page,
/// and a call naming no such file returns an empty text and allows none.
std::string AllowLocalPage(const std::filesystem::path& page);

/// Opens an address in the desktop's browser by starting `xdg-open` with the address as its one
/// argument (no shell; the program is looked up on PATH and not waited for). Returns false and does
/// nothing for an address IsOpenableUrl refuses, or when `xdg-open` cannot be found or started.
/// With `headless` set it only checks the address and reports true for an acceptable one.
/// Tracing and logging are the caller's.
bool OpenUrl(std::string_view url, bool headless);

}  // namespace engine

/*
 * Decides which addresses may be opened and hands accepted ones to the desktop's opener in a
 * separate process. An address passes either by equalling the single stored local page or by going
 * through the scheme, character and host checks. The stored page is shared state under a mutex,
 * set by AllowLocalPage and compared on each check. OpenUrl repeats the check itself, so callers
 * need not call IsOpenableUrl first.
 */
#include "engine/platform/OpenUrl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// strchr also finds the string's terminator, so without the second test a NUL would count as a
// delimiter.
bool IsSubDelim(char c) { return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0'; }

// Only `a` is lowered, so `b` must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

/// Every character is one RFC 3986 allows somewhere in a URI, and percent signs start an escape.
bool CharactersAllowed(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '%') {
            // Both digits must lie inside the text: for "a%4", i is 1 and 1 + 2 >= 3 refuses it
            // before any read past the end.
            if (i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) return false;
            i += 2;
        } else if (!(IsUnreserved(c) || IsSubDelim(c) || std::strchr(":/?#[]@", c) != nullptr)) {
            return false;
        }
    }
    return true;
}

// Splits the authority into host and optional port and checks each. "[::1]:80" has its bracket at
// index 4, so "::1" is checked as the host and "80" as the port.
bool HostAllowed(std::string_view authority) {
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        // A closing bracket at index 1 means "[]", an empty address.
        if (close == std::string_view::npos || close < 2) return false;
        for (char c : host.substr(1, close - 1))
            if (!(IsHex(c) || c == ':' || c == '.')) return false;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        const auto colon = host.find(':');
        // The split is at the first colon, so any further colon falls into the port and fails the
        // digit test.
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host)
            if (!(IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '%')) return false;
    }
    // With no port given, `port` is empty and passes both tests; a colon with nothing after it was
    // refused above.
    if (port.size() > 5) return false;
    for (char c : port)
        if (!IsDigit(c)) return false;
    return true;
}

/// Full path of an executable named `name` on PATH, or empty.
std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view p = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = p.find(':');
        // On the last entry colon is npos, and substr then takes all that remains.
        std::string_view dir = p.substr(0, colon);
        // Empty and relative entries are skipped, so the result never depends on the current
        // directory.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = std::string(dir) + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) break;
        p = p.substr(colon + 1);
    }
    return {};
}

// Guards g_pageUrl, which one thread may replace while another compares against it.
std::mutex g_pageMutex;
std::string g_pageUrl;  // the one local page's file:// address (empty: none)

bool IsAllowedLocalPage(std::string_view url) {
    std::lock_guard lock(g_pageMutex);
    return !g_pageUrl.empty() && url == g_pageUrl;
}

}  // namespace

std::string FileUrl(const std::filesystem::path& path) {
    if (!path.is_absolute()) return {};
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path.string()) {
        if (IsUnreserved(c) || c == '/') {
            url += c;
        } else {
            // As a signed char, a byte above 0x7F would give a negative table index. A space,
            // 0x20, becomes "%20".
            const auto b = static_cast<unsigned char>(c);
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}

std::string AllowLocalPage(const std::filesystem::path& page) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving symbolic links first makes the extension and file tests apply to the real target,
    // not to a link's name.
    const fs::path real = fs::canonical(page, ec);
    std::string url;
    if (!ec && real.extension() == ".html" && fs::is_regular_file(real, ec) && !ec) url = FileUrl(real);
    // IsOpenableUrl refuses anything longer, so a longer address must not be reported as allowed.
    if (url.size() > 8192) url.clear();
    std::lock_guard lock(g_pageMutex);
    // Stored even when empty: a failed call withdraws the page allowed before.
    g_pageUrl = url;
    return url;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 8192) return false;
    if (IsAllowedLocalPage(url)) return true;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) return false;
    if (url.substr(colon + 1, 2) != "//") return false;
    if (!CharactersAllowed(url)) return false;
    const std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first "/", "?" or "#", or at the end of the text if none occurs:
    // "h:80/x" gives "h:80".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return HostAllowed(authority);
}

bool OpenUrl(std::string_view url, bool headless) {
    if (!IsOpenableUrl(url)) return false;
    // Returns before the PATH search, so a headless run needs no opener installed.
    if (headless) return true;
    const std::string program = FindOnPath("xdg-open");
    if (program.empty()) return false;
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    const std::string arg(url);
    // execv wants non-const pointers, hence the casts. `arg` supplies the terminating NUL that a
    // string_view need not have.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(arg.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The intermediate child starts the opener and leaves at once, so the opener is adopted by
        // init and we need not reap it later.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                // If descriptor 0 was closed, open may return 0 itself, and closing it would undo
                // the redirection.
                if (null > 0) ::close(null);
            }
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR retries. Reaping the short-lived child here leaves
    // no zombie, and its exit code tells whether the second fork worked.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine

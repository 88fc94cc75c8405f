/*
 * Works out the persistent data folder afresh on each request, so a changed override or
 * environment takes effect at the next call. The override is a global guarded by a mutex, and an
 * empty path in it means that none is set.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::mutex g_mutex;
std::filesystem::path g_override;

std::filesystem::path HomeFolder() {
    // An empty or relative HOME is passed over as if unset, and the user database is asked
    // instead.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

}  // namespace

void DataFolder::Set(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    g_override = folder;
}

void DataFolder::Clear() { Set({}); }

std::filesystem::path DataFolder::Path() {
    {
        std::lock_guard lock(g_mutex);
        // The path is copied out while the lock is held, so a concurrent Set cannot change it
        // midway.
        if (!g_override.empty()) return g_override;
    }
    // The XDG base-directory rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "wobbet";
    const std::filesystem::path home = HomeFolder();
    if (home.empty())
        throw std::runtime_error("no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    return home / ".local" / "share" / "wobbet";
}

}  // namespace engine

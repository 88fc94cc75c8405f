/*
 * Checks the order in which the data folder is chosen: an explicit override, then an absolute
 * XDG_DATA_HOME, then HOME, then the user database.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::DataFolder;

namespace {
// Puts an environment variable back when the scope ends. The old value is copied, as setenv may
// invalidate the pointer from getenv, and an unset variable is kept apart from an empty one. The
// name is held by pointer and must outlive the guard.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    void Set(const char* v) {
        if (v) ::setenv(name_, v, 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(DataFolder, ResolutionOrder) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* set;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/run-data", "/x", "/h", "/tmp/run-data"},
        {nullptr, "/x", "/h", "/x/wobbet"},
        {nullptr, "relative", "/h", "/h/.local/share/wobbet"},  // relative XDG values are ignored
        {nullptr, "", "/h", "/h/.local/share/wobbet"},
        {nullptr, nullptr, "/h", "/h/.local/share/wobbet"},
    };
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        // The override outlasts a single case, so each one sets or clears it.
        if (c.set) DataFolder::Set(c.set);
        else DataFolder::Clear();
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path(c.expected));
    }
    DataFolder::Clear();
    // Without HOME the user database names the home folder.
    xdg.Set(nullptr);
    home.Set(nullptr);
    // The home folder differs between machines, so just the last path component is compared.
    EXPECT_EQ(DataFolder::Path().filename(), "wobbet");
}

/*
 * Checks which addresses may be opened and how they reach the desktop. IsOpenableUrl decides by
 * form, with one exception: the page last given to AllowLocalPage, which is remembered between
 * calls. OpenUrl applies the same decision; with true as second argument it only reports,
 * otherwise it starts xdg-open from PATH, where the last test places a script of that name.
 */
#include "engine/platform/OpenUrl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "TestUtil.h"

using namespace engine;
using platform_test::TempFolder;

TEST(OpenUrl, AcceptsOnlyWellFormedHttpAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org:8443/a/b?c=d&e=%2F#frag", true},
        {"https://[2001:db8::1]/x", true},
        {"https://192.0.2.1/", true},
        {"", false},
        {"example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
        {" https://example.org", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pw@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)", true},  // legal characters; no shell ever reads them
        {"https://example.org/`id`", false},
        {"https://example.org/\"q\"", false},
        {"https://example.org/%zz", false},
        {"https://example.org/\xc3\xa9", false},
        {"https://example.org/\n", false},
        {"https://-rf/", false},
        {"https://example.org:99999999/", false},
        {"https://example.org:/", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
    // 9020 characters, all of them legal: the length alone gets it refused.
    EXPECT_FALSE(IsOpenableUrl("https://example.org/" + std::string(9000, 'a')));
}

TEST(OpenUrl, OnlyTheOneAllowedLocalPageOpensByItsFileAddress) {
    TempFolder dir;
    // The space in the folder name shows that FileUrl percent-encodes it as %20.
    std::filesystem::create_directories(dir / "my docs");
    const auto page = dir / "my docs" / "privacy.html";
    const auto other = dir / "other.html";
    std::ofstream(page) << "<p>policy</p>";
    std::ofstream(other) << "<p>other</p>";
    std::ofstream(dir / "notes.txt") << "text";
    const std::string pageUrl = FileUrl(std::filesystem::canonical(page));
    EXPECT_NE(pageUrl.find("/my%20docs/privacy.html"), std::string::npos) << pageUrl;
    EXPECT_FALSE(IsOpenableUrl(pageUrl));  // nothing allowed yet

    // The detour through ".." gives the same address as the canonical path, so one page has one
    // allowed spelling.
    EXPECT_EQ(AllowLocalPage(dir / "my docs" / ".." / "my docs" / "privacy.html"), pageUrl);
    EXPECT_TRUE(IsOpenableUrl(pageUrl));
    EXPECT_TRUE(OpenUrl(pageUrl, true));
    // The comparison is exact: a fragment, a query or an upper-case scheme on the allowed page is
    // refused as well.
    for (const std::string& refused : {FileUrl(std::filesystem::canonical(other)), pageUrl + "#top", pageUrl + "?x",
                                       std::string("file:///etc/passwd"), std::string("FILE") + pageUrl.substr(4)})
        EXPECT_FALSE(IsOpenableUrl(refused)) << refused;

    // A second page replaces the first; a page that is no .html file allows none.
    EXPECT_FALSE(AllowLocalPage(other).empty());
    EXPECT_FALSE(IsOpenableUrl(pageUrl));
    // A refused page also withdraws the earlier permission: `other`, allowed just above, no longer
    // opens below.
    EXPECT_EQ(AllowLocalPage(dir / "notes.txt"), "");
    EXPECT_EQ(AllowLocalPage(dir / "missing.html"), "");
    EXPECT_EQ(AllowLocalPage(dir.path()), "");
    EXPECT_FALSE(IsOpenableUrl(FileUrl(std::filesystem::canonical(other))));
    EXPECT_TRUE(IsOpenableUrl("https://example.org/privacy"));
    EXPECT_EQ(FileUrl("relative/page.html"), "");
}

TEST(OpenUrl, HeadlessOnlyReports) {
    EXPECT_TRUE(OpenUrl("https://example.org/privacy", true));
    EXPECT_FALSE(OpenUrl("file:///etc/passwd", true));
}

TEST(OpenUrl, StartsXdgOpenWithTheAddressAsOneArgument) {
    TempFolder dir;
    const auto out = dir / "args";
    const auto script = dir / "xdg-open";
    {
        std::ofstream s(script);
        // Prints the argument count and then each argument, all followed by "|". The output goes
        // to a .part file that is renamed when complete, so the wait below cannot see it half
        // written.
        s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part'; mv '" << out.string()
          << ".part' '" << out.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    // Copied into a string, since setenv may invalidate the pointer getenv returned. The test
    // folder goes in front of the old value so that its xdg-open is found first.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);

    // Quotes and semicolons would split or change this address if a shell parsed it; as one plain
    // argument it arrives unaltered.
    const std::string url = "https://example.org/a?x=1&y=';touch%20/tmp/pwned;'";
    EXPECT_FALSE(OpenUrl("https://example.org/a b", false));
    EXPECT_TRUE(OpenUrl(url, false));
    // OpenUrl may return before the script is done, so this waits up to 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1|" + url + "|");

    ::setenv("PATH", "/nonexistent", 1);
    // No xdg-open can be found on this PATH, and the failed start is reported to the caller.
    EXPECT_FALSE(OpenUrl("https://example.org/", false));
    ::setenv("PATH", oldPath.c_str(), 1);
}

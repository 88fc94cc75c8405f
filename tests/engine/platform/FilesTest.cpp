#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/FormatError.h"
#include "TestUtil.h"

using namespace engine;
namespace fs = std::filesystem;
using platform_test::Bytes;
using platform_test::TempFolder;

namespace {
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(WriteFileAtomic, CreatesAndReplacesLeavingNoTemporaryFile) {
    TempFolder dir;
    const auto file = dir / "(GameData).ea";
    WriteFileAtomic(file, std::string_view("first"));
    EXPECT_EQ(Slurp(file), "first");
    WriteFileAtomic(file, std::string_view("second, longer"));
    WriteFileAtomic(file, std::string_view("3"));
    EXPECT_EQ(Slurp(file), "3");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"(GameData).ea"});
}

TEST(WriteFileAtomic, FailureLeavesOldStateAndNoTemporaryFile) {
    TempFolder dir;
    EXPECT_THROW(WriteFileAtomic(dir / "missing" / "x.ea", std::string_view("x")), fs::filesystem_error);
    // A folder in the target's place makes the final rename fail after the temporary file exists.
    fs::create_directory(dir / "x.ea");
    fs::create_directory(dir / "x.ea" / "inside");
    EXPECT_THROW(WriteFileAtomic(dir / "x.ea", std::string_view("x")), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(dir / "x.ea" / "inside"));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"x.ea"});
}

TEST(ReadWholeFile, ReadsUpToTheCap) {
    TempFolder dir;
    const auto file = dir / "f";
    WriteFileAtomic(file, std::string_view("0123456789"));
    EXPECT_EQ(ReadWholeFile(file, 10), Bytes("0123456789"));
    EXPECT_THROW(ReadWholeFile(file, 9), FormatError);
    WriteFileAtomic(file, std::string_view(""));
    EXPECT_TRUE(ReadWholeFile(file).empty());
}

TEST(ReadWholeFile, OversizedSparseFileIsRefusedWithoutReadingIt) {
    TempFolder dir;
    const auto file = dir / "big";
    { std::ofstream(file).put('x'); }
    fs::resize_file(file, std::uintmax_t{1} << 34);  // 16 GiB, sparse
    EXPECT_THROW(ReadWholeFile(file), FormatError);
}

TEST(ReadWholeFile, ErrorsNameTheProblem) {
    TempFolder dir;
    try {
        ReadWholeFile(dir / "none");
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_THROW(ReadWholeFile(dir.path()), FormatError);
}

TEST(MoveAside, KeepsOnlyTheLatest) {
    TempFolder dir;
    const auto file = dir / "r.ea";
    WriteFileAtomic(file, std::string_view("one"));
    EXPECT_EQ(MoveAside(file), dir / "r.ea.corrupt");
    WriteFileAtomic(file, std::string_view("two"));
    MoveAside(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(Slurp(dir / "r.ea.corrupt"), "two");
    EXPECT_THROW(MoveAside(file), fs::filesystem_error);
}

TEST(RemoveFile, MissingFileIsNoError) {
    TempFolder dir;
    EXPECT_NO_THROW(RemoveFile(dir / "none"));
    WriteFileAtomic(dir / "f", std::string_view("x"));
    RemoveFile(dir / "f");
    EXPECT_FALSE(FileExists(dir / "f"));
}

TEST(CreateFolders, CreatesParentsAndFailsUnderAFile) {
    TempFolder dir;
    CreateFolders(dir / "a" / "b" / "c");
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    CreateFolders(dir / "a" / "b" / "c");
    WriteFileAtomic(dir / "file", std::string_view("x"));
    EXPECT_THROW(CreateFolders(dir / "file" / "sub"), fs::filesystem_error);
}

TEST(RemoveStaleTemporaries, RemovesOnlyThoseOfDeadProcesses) {
    TempFolder dir;
    const auto file = dir / "r.ea";
    WriteFileAtomic(file, std::string_view("x"));
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTemp = ".r.ea." + std::to_string(dead) + ".0.tmp";
    const std::string ownTemp = ".r.ea." + std::to_string(::getpid()) + ".7.tmp";
    const std::string liveTemp = ".r.ea.1.0.tmp";  // init runs
    for (const auto& n : {deadTemp, ownTemp, liveTemp, std::string(".other.ea.99999999.0.tmp"), std::string(".r.ea.x.tmp")})
        WriteFileAtomic(dir / n, std::string_view("partial"));
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    std::vector<std::string> kept{".other.ea.99999999.0.tmp", ownTemp, liveTemp, ".r.ea.x.tmp", "r.ea"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir.path()), kept);
}

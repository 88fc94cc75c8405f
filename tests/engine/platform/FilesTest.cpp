/*
 * Exercises the file helpers on a real file system, down to what is left behind after a failure.
 * Each test gets its own TempFolder, usually fills it through WriteFileAtomic, and reads the
 * outcome with Slurp or Names, which bypass the engine's own reader. Temporary names carry a
 * process id, so the clean-up tests fork and reap a child to get an id that no longer runs. Calls
 * that could block go through FinishesWithin, and permission checks through Umask and ModeOf.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "TestUtil.h"
#include "engine/platform/FormatError.h"

using namespace engine;
namespace fs = std::filesystem;
using platform_test::Bytes;
using platform_test::TempFolder;

namespace {
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Sorted because directory_iterator promises no order. Dot files are listed too, so a leftover
// ".r.ea.<pid>.0.tmp" shows up in the comparison.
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
    // One byte after a longer text: anything left of "second, longer" would show in the read
    // below.
    WriteFileAtomic(file, std::string_view("3"));
    EXPECT_EQ(Slurp(file), "3");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"(GameData).ea"});
}

TEST(WriteFileAtomic, FailureLeavesOldStateAndNoTemporaryFile) {
    TempFolder dir;
    // The parent folder does not exist and is not created either: the list of names at the end
    // holds only "x.ea".
    EXPECT_THROW(WriteFileAtomic(dir / "missing" / "x.ea", std::string_view("x")), fs::filesystem_error);
    // A folder in the target's place makes the final rename fail after the temporary file exists.
    fs::create_directory(dir / "x.ea");
    fs::create_directory(dir / "x.ea" / "inside");
    EXPECT_THROW(WriteFileAtomic(dir / "x.ea", std::string_view("x")), fs::filesystem_error);
    // The failed write must not have emptied or replaced the folder that stood in its way.
    EXPECT_TRUE(fs::is_directory(dir / "x.ea" / "inside"));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"x.ea"});
}

TEST(ReadWholeFile, ReadsUpToTheCap) {
    TempFolder dir;
    const auto file = dir / "f";
    WriteFileAtomic(file, std::string_view("0123456789"));
    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9.
    EXPECT_EQ(ReadWholeFile(file, 10), Bytes("0123456789"));
    EXPECT_THROW(ReadWholeFile(file, 9), FormatError);
    WriteFileAtomic(file, std::string_view(""));
    EXPECT_TRUE(ReadWholeFile(file).empty());
}

TEST(ReadWholeFile, OversizedSparseFileIsRefusedWithoutReadingIt) {
    TempFolder dir;
    const auto file = dir / "big";
    { std::ofstream(file).put('x'); }
    // Only the length is set, so the file takes hardly any disk space. The shift needs the 64-bit
    // type, since 1 << 34 does not fit an int.
    fs::resize_file(file, std::uintmax_t{1} << 34);  // 16 GiB, sparse
    EXPECT_THROW(ReadWholeFile(file), FormatError);
}

TEST(ReadWholeFile, ErrorsNameTheProblem) {
    TempFolder dir;
    try {
        ReadWholeFile(dir / "none");
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    // A folder exists and so is no "not found" case; it is refused as a FormatError instead of a
    // filesystem_error.
    EXPECT_THROW(ReadWholeFile(dir.path()), FormatError);
}

TEST(MoveAside, KeepsOnlyTheLatest) {
    TempFolder dir;
    const auto file = dir / "r.ea";
    WriteFileAtomic(file, std::string_view("one"));
    EXPECT_EQ(MoveAside(file), dir / "r.ea.corrupt");
    WriteFileAtomic(file, std::string_view("two"));
    // The second move overwrites the earlier r.ea.corrupt, so "one" is gone and "two" remains.
    // After it no r.ea is left, which is why the third move throws.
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
    // Repeating the call on existing folders is no error.
    CreateFolders(dir / "a" / "b" / "c");
    WriteFileAtomic(dir / "file", std::string_view("x"));
    EXPECT_THROW(CreateFolders(dir / "file" / "sub"), fs::filesystem_error);
}

TEST(RemoveStaleTemporaries, RemovesOnlyThoseOfDeadProcesses) {
    TempFolder dir;
    const auto file = dir / "r.ea";
    WriteFileAtomic(file, std::string_view("x"));
    // The child ends at once, and waitpid then reaps it; an unreaped child would still hold its
    // process id. _exit skips the exit handlers and stream buffers copied from the test process.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The form is dot, file name, process id, number, ".tmp": for process 4711 this gives
    // ".r.ea.4711.0.tmp".
    const std::string deadTemp = ".r.ea." + std::to_string(dead) + ".0.tmp";
    const std::string ownTemp = ".r.ea." + std::to_string(::getpid()) + ".7.tmp";
    const std::string liveTemp = ".r.ea.1.0.tmp";  // init runs
    // Five candidates, of which one may go: ownTemp and liveTemp belong to running processes,
    // ".other.ea" to a different file, and "x" is no process id.
    for (const auto& n : {deadTemp, ownTemp, liveTemp, std::string(".other.ea.99999999.0.tmp"), std::string(".r.ea.x.tmp")})
        WriteFileAtomic(dir / n, std::string_view("partial"));
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    std::vector<std::string> kept{".other.ea.99999999.0.tmp", ownTemp, liveTemp, ".r.ea.x.tmp", "r.ea"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir.path()), kept);
}

// ------------------------------------------------------------------ outside files and modes

namespace {
/// Runs `body` in a child process; true when it exited 0 within `seconds` (a child that blocks
/// is killed, so a hang shows as a failure instead of stopping the suite).
template <class F>
bool FinishesWithin(double seconds, F body) {
    // The child works on a copy of the memory, so nothing `body` assigns reaches the parent; the
    // exit code is the only result.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body() ? 0 : 1);
    // Polls every 10 ms, so 5 seconds make 500 rounds. WNOHANG lets waitpid return at once while
    // the child still runs.
    for (int waited = 0; waited < static_cast<int>(seconds * 100); ++waited) {
        int status = 0;
        // A child ended by a signal has no exit code and counts as failed.
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}

mode_t ModeOf(const fs::path& p) {
    // Zeroed first, so a path that lstat cannot find gives mode 0 and matches neither 0600 nor
    // 0700.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    // Drops the file type bits and keeps the permission, set-id and sticky bits. lstat reports on
    // a link itself, not on its target.
    return st.st_mode & 07777;
}

/// Sets the umask for one scope.
struct Umask {
    // umask() sets the new mask and returns the previous one, which the destructor puts back. The
    // mask belongs to the whole process, so without that later tests would inherit it.
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};
}  // namespace

TEST(OutsideFiles, AFifoIsRefusedWithoutBlocking) {
    TempFolder dir;
    const auto fifo = dir / "(Loader+Data).ea";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An ordinary open of a FIFO for reading waits for a writer, and none ever comes here; hence
    // the child process and the time limit.
    EXPECT_TRUE(FinishesWithin(5, [&] {
        try {
            ReadWholeFile(fifo);
        } catch (const FormatError&) {
            return true;
        }
        return false;
    }));
    // Opening for writing would wait for a reader in the same way. The refusal is a
    // filesystem_error here, where reading gives a FormatError.
    EXPECT_TRUE(FinishesWithin(5, [&] {
        try {
            AppendToFile(fifo, "line\n");
        } catch (const fs::filesystem_error&) {
            return true;
        }
        return false;
    }));
}

TEST(OutsideFiles, AppendingNeverFollowsALink) {
    TempFolder dir;
    const auto target = dir / "outside.txt";
    WriteFileAtomic(target, std::string_view("untouched\n"));
    fs::create_symlink(target, dir / "social.log");
    EXPECT_THROW(AppendToFile(dir / "social.log", "activate\n"), fs::filesystem_error);
    EXPECT_EQ(Slurp(target), "untouched\n");
    // A missing file is created by the first append, and the second adds behind it.
    AppendToFile(dir / "own.log", "a\n");
    AppendToFile(dir / "own.log", "b\n");
    EXPECT_EQ(Slurp(dir / "own.log"), "a\nb\n");
}

TEST(OutsideFiles, FoldersAndFilesAreOwnerOnlyWhateverTheUmask) {
    TempFolder dir;
    // Mask 0 removes no permission bits, so the modes below are exactly those the helpers ask for.
    // The object needs a name: an unnamed one would restore the mask at the end of this line.
    const Umask open(0);
    CreateFolders(dir / "share" / "wobbet");
    WriteFileAtomic(dir / "share" / "wobbet" / "(GameData).ea", std::string_view("{}"));
    AppendToFile(dir / "share" / "wobbet" / "social.log", "x\n");
    EXPECT_EQ(ModeOf(dir / "share"), 0700u);
    EXPECT_EQ(ModeOf(dir / "share" / "wobbet"), 0700u);
    EXPECT_EQ(ModeOf(dir / "share" / "wobbet" / "(GameData).ea"), 0600u);
    EXPECT_EQ(ModeOf(dir / "share" / "wobbet" / "social.log"), 0600u);
}

TEST(RemoveStaleTemporaries, TheFolderSweepTakesEveryRecordsDeadTemporaries) {
    TempFolder dir;
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    // Record names may contain dots themselves, as in "Whirlo.UICoin", so the process id cannot be
    // found by counting dots from the front.
    const std::vector<std::string> stale{".(GameData).ea." + d + ".0.tmp", ".(Whirlo.UICoin+Data).ea." + d + ".3.tmp"};
    // These stay: process 1 is running, ".notes.tmp" carries no process id, and the last is a
    // finished record.
    const std::vector<std::string> kept{".(Loader+Data).ea.1.0.tmp", ".notes.tmp", "(GameData).ea"};
    for (const auto& n : stale) WriteFileAtomic(dir / n, std::string_view("partial"));
    for (const auto& n : kept) WriteFileAtomic(dir / n, std::string_view("x"));
    EXPECT_EQ(RemoveStaleTemporariesIn(dir.path()), 2);
    auto want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Names(dir.path()), want);
}

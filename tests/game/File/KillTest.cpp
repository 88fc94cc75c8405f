// A child process saves a record in a loop and is killed with SIGKILL at random moments; every
// time, the record's file must be whole and readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/Files.h"
#include "game/Tamsel/File/FileStore.h"
#include "game/Tamsel/File/Serializable.h"
#include "tests/game/File/SaveWorld.h"

using namespace save_test;

namespace {

/// A record large enough that a write takes a while.
struct BigRecord : public Tamsel::Serializable<BigRecord> {
    static constexpr const char* kFullTypeName = "SaveTest.BigRecord";
    int counter = 0;
    std::vector<int> payload = std::vector<int>(40000, 123456);

    template <class V>
    void VisitFields(V& v) {
        v.Field("counter", counter).Field("payload", payload);
    }
};

class KilledWhileSaving : public ::testing::TestWithParam<bool> {};

TEST_P(KilledWhileSaving, FileIsAlwaysWhole) {
    DeviceSettings d;
    d.encrypt = GetParam();
    d.logType = 0;
    SaveWorld world(d);
    BigRecord* record = BigRecord::instance();
    const auto settings = Tamsel::FileStore::Settings::FromDevice();
    const std::string path = record->path();

    std::mt19937 rng(20240611u + (d.encrypt ? 1u : 0u));
    std::uniform_real_distribution<double> saves(0.1, 3.0);  // how many save-times to wait
    int lastCounter = 0;
    int sawProgress = 0;
    for (int round = 0; round < 25; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);  // never outlive a stuck parent
            ::close(done[0]);
            for (int i = 1;; ++i) {
                record->counter = lastCounter + i;
                BigRecord::Save();
                const char one = 1;
                if (i == 1 && ::write(done[1], &one, 1) != 1) ::_exit(3);
            }
        }
        ::close(done[1]);
        // Once the first save is through, kill it at a random moment of the following ones.
        char one = 0;
        ASSERT_EQ(::read(done[0], &one, 1), 1) << "the child died before its first save";
        ::close(done[0]);
        // Wait some multiple of what one save took (fast builds and sanitizer builds alike).
        const auto oneSave = std::chrono::steady_clock::now() - start;
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(oneSave * saves(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        BigRecord read;
        const auto bytes = engine::ReadWholeFile(path);
        ASSERT_NO_THROW(engine::FromJsonText(Tamsel::FileStore::Decode(bytes, Tamsel::FileStore::Sniff(bytes), settings),
                                             read, path))
            << "round " << round;
        ASSERT_EQ(read.payload.size(), 40000u);
        ASSERT_GT(read.counter, lastCounter);  // at least the first save of this child
        sawProgress += read.counter > lastCounter + 1;
        lastCounter = read.counter;
    }
    EXPECT_GT(sawProgress, 0);  // some kills fell after later saves, not only the first
    // The next open clears the temporary files the killed writers left behind.
    Tamsel::File::Open<BigRecord>();
    for (const auto& name : world.DataFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Forms, KilledWhileSaving, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Encrypted" : "Plain"; });

}  // namespace

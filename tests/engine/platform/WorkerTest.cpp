/*
 * Checks that Worker::Run executes a callable on another thread, waits for it, and hands back its
 * result or its exception.
 */
#include "engine/platform/Worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

using engine::Worker;

TEST(Worker, RunsOnAnotherThreadAndReturnsItsResult) {
    const auto caller = std::this_thread::get_id();
    std::thread::id ran;
    auto p = Worker::Run([&] {
        ran = std::this_thread::get_id();
        return std::make_unique<int>(42);  // move-only results pass through
    });
    // Reading `ran` needs no lock, as the thread has finished by now.
    EXPECT_NE(ran, caller);
    EXPECT_EQ(*p, 42);
    int side = 0;
    Worker::Run([&] { side = 7; });
    EXPECT_EQ(side, 7);  // joined before returning
}

TEST(Worker, CarriesExceptionsBackToTheCaller) {
    EXPECT_THROW(Worker::Run([] { throw std::out_of_range("range"); }), std::out_of_range);
    try {
        // The int return type covers throwing where a result was expected; the lambda above
        // returns void.
        Worker::Run([]() -> int { throw std::runtime_error("disk full"); });
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "disk full");
    }
    // Types outside std::exception keep their type too.
    EXPECT_THROW(Worker::Run([] { throw 5; }), int);
}

#pragma once
#include <chrono>
#include <cmath>

namespace engine {

/// The engine's one source of real time: seconds since start-up.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    /// `a - b` for two readings of this clock (or sums of such differences), exactly as the
    /// clock would have read `a` with `b` seconds less run.
    virtual double Minus(double a, double b) const { return a - b; }
};

/// Wall-clock time from the steady clock (windowed runs).
class SteadyClock : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

/// Simulated time for headless runs: tick / rate, computed (not summed) so runs repeat exactly.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(double ticksPerSecond = 60.0) : rate_(ticksPerSecond) {}
    double Now() const override { return static_cast<double>(tick_) / rate_; }
    /// In whole ticks, so time with a pause taken out reads exactly as without the pause.
    double Minus(double a, double b) const override {
        return static_cast<double>(std::llround(a * rate_) - std::llround(b * rate_)) / rate_;
    }
    void Tick(long n = 1) { tick_ += n; }
    long ticks() const { return tick_; }
    double rate() const { return rate_; }

private:
    double rate_;
    long tick_ = 0;
};

}  // namespace engine

#pragma once
// A headless arena match driven frame by frame, set up the way `wobbet --headless --autopilot
// --scene Game_N` sets it up (same systems, content and bot), for the benchmarks that measure
// the arena. It also times Bullet's own step of the same world, so that a run can compare the
// whole frame with the bare physics step of the same bodies.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
class SimulatedClock;
}  // namespace engine

namespace bench {

class ArenaRun {
public:
    struct Options {
        std::uint32_t seed = 1;      ///< the run's random seed (--seed)
        double fps = 60.0;           ///< simulated frames per second (--fps)
        bool autopilot = true;       ///< the bot plays the user's fighter (--autopilot)
    };

    /// An engine with the runner's systems and content; no scene is loaded yet.
    explicit ArenaRun(const Options& options);
    ~ArenaRun();
    ArenaRun(const ArenaRun&) = delete;
    ArenaRun& operator=(const ArenaRun&) = delete;

    /// Loads Game_<level> outside a frame, as the runner's start does; returns its wall time in
    /// seconds. The match's state (decided, result) starts over.
    double Load(int level);
    /// The same for a scene by name (a benchmark-only level registered on engine()).
    double Load(const std::string& scene);
    /// One frame, then the clock's tick (the runner's order).
    void Frame();

    /// Whether the match has been decided (its `match` event was traced) and how.
    bool decided() const { return decided_; }
    const std::string& result() const { return result_; }
    /// Deaths traced since the last load.
    int deaths() const { return deaths_; }
    /// Whether the arena moves (time scale above 0: the intro and the boss alert are over).
    bool playing() const;
    /// Live fighters now.
    int liveFighters() const;

    /// Simulated seconds since the run began (the clock's time).
    double now() const;
    /// Physics steps run so far.
    std::uint64_t physicsSteps() const;
    /// Wall seconds spent inside Bullet's step of the world so far (collision detection, solver,
    /// integration: the bare physics step, without the engine's syncing and contact hooks).
    static double bulletSeconds();
    /// Bullet steps timed so far.
    static std::uint64_t bulletSteps();

    engine::Engine& engine() { return *engine_; }

private:
    void HookBullet();

    Options options_;
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    int traceToken_ = -1;
    bool decided_ = false;
    std::string result_;
    int deaths_ = 0;
};

/// Keeps the calling thread (and threads it starts later) on the core it runs on now, so the
/// figures are for one core.
void PinToOneCore();

}  // namespace bench

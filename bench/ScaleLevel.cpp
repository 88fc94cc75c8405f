/*
 * Builds larger versions of the Game_0 arena for a chosen number of fighters and registers them as
 * scenes. The level is stretched in the ground plane, then enemies are added at shuffled grid
 * points that keep clear of obstacles and of each other. The shuffle has a fixed seed, so the same
 * count and level data give the same layout. A level that cannot hold the fighters is an error,
 * not a smaller match.
 */
#include "bench/ScaleLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"

namespace bench {

using content::levels::Extent;
using content::levels::Level;
using content::levels::Point;

namespace {

/// Distance from (x, z) to the rectangle of `size` about `c` (0 inside).
float ToRect(float x, float z, const Point& c, const Extent& size) {
    // How far the point lies beyond the edge on this axis, 0 within it. For a 4 by 4 rectangle at
    // the origin, (5, 1) gives dx = 3, dz = 0 and a distance of 3.
    const float dx = std::max(std::fabs(x - c.x) - size.w / 2, 0.0f);
    const float dz = std::max(std::fabs(z - c.z) - size.d / 2, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// `taken` must hold the fighters already placed, the player included, or new ones could land on
// them.
bool Clear(const Level& l, float x, float z, const std::vector<Point>& taken) {
    for (const auto& h : l.holes)
        if (ToRect(x, z, h.center, h.size) < 2.5f) return false;
    for (const auto& p : l.platforms)
        if (ToRect(x, z, p.center, p.size) < 2.0f) return false;
    for (const auto& r : l.ramps) {
        const Point mid{(r.from.x + r.to.x) / 2, 0, (r.from.z + r.to.z) / 2};
        const float len = std::hypot(r.to.x - r.from.x, r.to.z - r.from.z);
        // A square around the midpoint stands in for the ramp whatever its direction. Width 2 and
        // length 6 give a side of 8, which blocks up to 5 units out along an axis.
        if (ToRect(x, z, mid, {r.width + len, r.width + len}) < 1.0f) return false;
    }
    for (const auto& o : l.obstacles)
        if (std::hypot(x - o.at.x, z - o.at.z) < 2.0f + std::max(o.size.w, o.size.d) / 2) return false;
    // Half the length is the circle the spinner can sweep; one unit of room is added.
    for (const auto& s : l.spinners)
        if (std::hypot(x - s.at.x, z - s.at.z) < s.length / 2 + 1.0f) return false;
    for (const auto& t : taken)
        if (std::hypot(x - t.x, z - t.z) < 2.0f) return false;
    return true;
}

}  // namespace

// Sides grow with the square root so that area grows with the fighters: 80 fighters give factor 2
// and four times the area.
float ScaleIslandFactor(int fighters) {
    return fighters <= 20 ? 1.0f : std::sqrt(static_cast<float>(fighters) / 20.0f);
}

std::string ScaleSceneName(int fighters) {
    return "Scale_" + std::to_string(fighters);
}

Level ScaledGame0(int fighters) {
    Level l = content::levels::LoadLevel("Game_0");
    const float k = ScaleIslandFactor(fighters);
    // Only x and z are scaled, so heights stay as they were.
    auto at = [k](Point& p) {
        p.x *= k;
        p.z *= k;
    };
    auto grow = [k](Extent& e) {
        e.w *= k;
        e.d *= k;
    };
    for (auto& f : l.floors) at(f.center), grow(f.size);
    for (auto& h : l.holes) at(h.center), grow(h.size);
    for (auto& p : l.platforms) at(p.center), grow(p.size);
    for (auto& r : l.ramps) at(r.from), at(r.to), r.width *= k;
    // Obstacles, spinners and props move with the island but keep their size, which leaves more
    // open ground between them.
    for (auto& o : l.obstacles) at(o.at);
    for (auto& s : l.spinners) at(s.at);
    for (auto& p : l.props) at(p.at);
    for (auto& w : l.waypoints) at(w.at), w.radius *= k;
    for (auto& f : l.forks) at(f);
    at(l.player);
    for (auto& e : l.enemies) at(e);

    // The player is one of the fighters, so 40 means 39 enemies; there are at least 3 enemies even
    // for smaller counts.
    const size_t want = static_cast<size_t>(std::max(fighters - 1, 3));
    if (l.enemies.size() > want) l.enemies.resize(want);
    // Grid points over the unturned floors at ground level, shuffled the same way every run.
    std::vector<Point> grid;
    for (const auto& f : l.floors) {
        if (f.yaw != 0 || f.top != 0) continue;
        const float margin = 3.0f;
        // Points are 2 units apart and stay 3 inside the floor's edge. Direct neighbours can both
        // be used, as Clear rejects only distances below 2.
        for (float x = f.center.x - f.size.w / 2 + margin; x <= f.center.x + f.size.w / 2 - margin; x += 2.0f)
            for (float z = f.center.z - f.size.d / 2 + margin; z <= f.center.z + f.size.d / 2 - margin; z += 2.0f)
                grid.push_back({x, 0, z});
    }
    std::uint32_t seed = 2024;
    // A Fisher-Yates shuffle from the end. The shift drops the generator's low bits, which repeat
    // with short periods.
    for (size_t i = grid.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(grid[i - 1], grid[(seed >> 8) % i]);
    }
    std::vector<Point> taken = l.enemies;
    taken.push_back(l.player);
    for (const Point& p : grid) {
        if (l.enemies.size() >= want) break;
        if (!Clear(l, p.x, p.z, taken)) continue;
        l.enemies.push_back(p);
        taken.push_back(p);
    }
    if (l.enemies.size() < want)
        throw std::runtime_error("the scaled island has room for " + std::to_string(l.enemies.size() + 1) +
                                 " fighters, not " + std::to_string(fighters));
    l.title += " ×" + std::to_string(fighters);
    return l;
}

void RegisterScaleScene(engine::Engine& engine, int fighters) {
    // Built at registration, so a lack of room throws here and not when the scene loads. The
    // lambda keeps its own copy of the level for later loads.
    const Level level = ScaledGame0(fighters);
    engine.RegisterScene(ScaleSceneName(fighters), [level] { content::levels::BuildLevel(level); });
}

}  // namespace bench

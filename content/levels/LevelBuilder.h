#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Engine;
}

/// The arena levels as data: each `content/levels/Game_N.json` describes one island over water,
/// and one builder turns it into a scene. Positions are world units with the floor's top at
/// y = 0 unless a piece says otherwise; points are written [x, z] or [x, y, z], sizes [w, d].
namespace content::levels {

/// A point: [x, z] (y = 0) or [x, y, z].
struct Point {
    float x = 0, y = 0, z = 0;
    engine::Vector3 v() const { return {x, y, z}; }
};
/// A footprint: [width along x, depth along z].
struct Extent {
    float w = 1, d = 1;
};

/// A piece of the island: a grass slab with its top at `top`, a cliff below it.
struct Floor {
    Point center;
    Extent size{10, 10};
    float top = 0;
    /// Turn about y in degrees (pieces with holes cut out of them must stay at 0).
    float yaw = 0;
};
/// An opening cut out of the floors under it, with a hole trigger that kills a fighter falling in.
struct Hole {
    Point center;
    Extent size{2, 2};
};
/// A raised block with a walkable top at `height`. One that stands on a floor gets a moat round
/// it (holes kMoatWidth wide), so the only way up is a ramp across it: nobody can stand at its
/// foot right under someone standing on its edge, where neither could ever reach the other.
struct Platform {
    Point center;
    Extent size{4, 4};
    float height = 1.5f;
};
/// A ramp ("GameController" ground with a Slope) whose top runs from `from` at `fromY` to `to`
/// at `toY`.
struct Ramp {
    Point from, to;
    float width = 3;
    float fromY = 0, toY = 1.5f;
    float forceUp = 600, forceDown = 150;
};
/// Scenery that blocks walking: "crate", "rock", "palm" or "pillar".
struct Obstacle {
    std::string kind = "crate";
    Point at;
    Extent size{1.5f, 1.5f};
    float height = 1.5f;
    float yaw = 0;
};
/// A spinning bar (axis "Y": a sweeping arm; "X" or "Z": a paddle wheel standing up).
struct Spinner {
    Point at;
    /// Bar length end to end.
    float length = 7;
    /// Height of the hub above the ground under it.
    float height = 0.6f;
    std::string axis = "Y";
    /// Degrees per physics step.
    float speed = 2;
    float yaw = 0;
    /// Bars through the hub (1 or 2).
    int bars = 1;
};
/// A moving prop: "wheel" or "rock".
struct Prop {
    std::string kind = "rock";
    Point at;
};
/// A chance of one extra moving prop some time into the match.
struct Spawner {
    /// Chance in percent.
    float chance = 50;
    /// Real seconds from the start.
    float delay = 25;
    std::vector<std::string> props{"wheel", "rock"};
};
struct Zone {
    Point at;
    float radius = 3;
};

/// One level.
struct Level {
    std::string file;
    /// A name for the island (shown nowhere in play; the level label reads the build index).
    std::string title;
    engine::Color skyTop{0.36f, 0.62f, 0.95f, 1}, skyHorizon{0.8f, 0.91f, 1, 1};
    engine::Color sea{0.12f, 0.62f, 0.86f, 1}, grass{0.45f, 0.82f, 0.35f, 1}, cliff{0.93f, 0.82f, 0.55f, 1};
    engine::Color accent{1.0f, 0.6f, 0.25f, 1};
    std::vector<Floor> floors;
    std::vector<Hole> holes;
    std::vector<Platform> platforms;
    std::vector<Ramp> ramps;
    std::vector<Obstacle> obstacles;
    std::vector<Spinner> spinners;
    std::vector<Prop> props;
    std::vector<Spawner> spawners;
    /// Roaming zones of the AI and the props; the boss drops over a point of the first one.
    std::vector<Zone> waypoints;
    /// Junctions AI path corners snap onto.
    std::vector<Point> forks;
    Point player;
    std::vector<Point> enemies;
    std::vector<std::string> names;
    std::vector<engine::Color> colors;
    bool groundBlood = true;
    bool exploreOnDeath = false;
};

/// Width of the moat round a platform that stands on a floor.
inline constexpr float kMoatWidth = 1.2f;

/// Where level files live: `<content>/levels`.
std::string LevelFolder();
/// Reads and checks `<LevelFolder()>/<sceneName>.json`; a malformed or incomplete file throws
/// engine::DataError naming the file and the field.
Level LoadLevel(const std::string& sceneName);
/// Adds the moats of the platforms that stand on floors to the level's holes (LoadLevel does it).
void AddMoats(Level& level);
/// Moves the high end of every ramp that lands on a floor or platform top at its height onto the
/// edge of that top (within half a unit either way), so the ramp meets the top flush: an end
/// written inside the top would leave a lip at its edge that no fighter walks over (LoadLevel
/// does it).
void FitRamps(Level& level);
/// Whether `p` lies on floor `f` (in the floor's own turned frame), at least `margin` inside its
/// edges.
bool Inside(const Floor& f, Point p, float margin = 0);
/// The checks LoadLevel runs: at least one waypoint and one floor, the user's fighter and at
/// least three AI fighters on a floor, known kinds and axes, holes inside unturned floors.
void Validate(const Level& level);

/// Builds the level into the active scene, in the order the match needs: services, sky, camera
/// and light, sea and island, hazards, zones and junctions, the fighters (the user's first), the
/// match manager, the HUD with the leaderboard, the results screen, the matchmaking intro and
/// the joystick.
void BuildLevel(const Level& level);

/// Registers "Game_0" ... "Game_9" in that order (call it first, so they get build indices
/// 0..9) and each level file for the start-up check of content.
void RegisterArenaLevels(engine::Engine& engine);

/// Number of arena levels.
inline constexpr int kLevelCount = 10;

}  // namespace content::levels

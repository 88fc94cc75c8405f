// Reading a level file: the JSON mapping, the range checks, the moats and fitted ramp ends, and
// the checks of what the match needs.
#include "content/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Files.h"
#include "engine/platform/FormatError.h"

// ---- reading ----

namespace engine {

/// A point reads [x, z] or [x, y, z].
template <>
struct JsonCodec<content::levels::Point> {
    // Writes three numbers even when y is 0, a form Read takes back unchanged.
    static Json Write(const content::levels::Point& p) { return Json::array({p.x, p.y, p.z}); }
    // The element count decides what the second number means: [3, 4] gives x 3, y 0, z 4, while
    // [3, 1, 4] gives x 3, y 1, z 4. Other counts are refused before an element is read, so v
    // cannot overrun its three slots.
    static void Read(const Json& j, content::levels::Point& p, const JsonContext& c) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) c.fail("expected [x, z] or [x, y, z]");
        float v[3] = {0, 0, 0};
        // Passing the context of element i lets an error point at the exact number and not just at
        // the point.
        for (size_t i = 0; i < j.size(); ++i) JsonCodec<float>::Read(j[i], v[i], c.index(i));
        p = j.size() == 2 ? content::levels::Point{v[0], 0, v[1]} : content::levels::Point{v[0], v[1], v[2]};
    }
};
/// A footprint reads [w, d], both above 0.
template <>
struct JsonCodec<content::levels::Extent> {
    static Json Write(const content::levels::Extent& e) { return Json::array({e.w, e.d}); }
    static void Read(const Json& j, content::levels::Extent& e, const JsonContext& c) {
        if (!j.is_array() || j.size() != 2) c.fail("expected [width, depth]");
        JsonCodec<float>::Read(j[0], e.w, c.index(0));
        JsonCodec<float>::Read(j[1], e.d, c.index(1));
        // Written as a negated comparison so that NaN fails along with 0 and negatives. Later code
        // divides these sizes in half and treats them as real rectangles.
        if (!(e.w > 0) || !(e.d > 0)) c.fail("sizes must be above 0");
    }
};

}  // namespace engine

namespace content::levels {

namespace {

/// Reading only: a member this record does not know is an error (a typo would otherwise be
/// dropped silently).
template <class V>
void OnlyKnown(V& v, std::initializer_list<const char*> known) {
    // The branch is discarded at compile time for visitors that do not read, so those need neither
    // json() nor context().
    if constexpr (V::reading) {
        for (auto it = v.json().begin(); it != v.json().end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            // The error is raised in the context of the stray key itself, which puts the misspelt
            // name in the message.
            if (!ok) v.context().child(it.key()).fail("unknown member");
        }
    }
}

}  // namespace

// Field lists. Kept next to the reader so the file format is described in one place.
template <class V>
void VisitFloor(V& v, Floor& f) {
    // The list has to match the members read below it. A member added to the reads but not here
    // makes a file that uses it fail as unknown. The same holds for the other Visit functions.
    OnlyKnown(v, {"center", "size", "top", "yaw"});
    v.Required("center", f.center).Required("size", f.size).Field("top", f.top).Field("yaw", f.yaw);
}
template <class V>
void VisitHole(V& v, Hole& h) {
    // The moats that AddMoats appends use the same struct but do not pass through here, so this
    // describes the holes written in the file.
    OnlyKnown(v, {"center", "size"});
    v.Required("center", h.center).Required("size", h.size);
}
template <class V>
void VisitPlatform(V& v, Platform& p) {
    OnlyKnown(v, {"center", "size", "height"});
    v.Required("center", p.center).Required("size", p.size).Field("height", p.height);
}
template <class V>
void VisitRamp(V& v, Ramp& r) {
    // The heights of the two ends come from fromY and toY; a y given inside "from" or "to" is not
    // what FitRamps compares.
    OnlyKnown(v, {"from", "to", "width", "fromY", "toY", "forceUp", "forceDown"});
    v.Required("from", r.from).Required("to", r.to).Field("width", r.width).Field("fromY", r.fromY).Field("toY", r.toY);
    v.Field("forceUp", r.forceUp).Field("forceDown", r.forceDown);
}
template <class V>
void VisitObstacle(V& v, Obstacle& o) {
    // Size goes through Field here, unlike for floors, holes and platforms, because an obstacle
    // has a usable default footprint of 1.5 by 1.5.
    OnlyKnown(v, {"kind", "at", "size", "height", "yaw"});
    v.Field("kind", o.kind).Required("at", o.at).Field("size", o.size).Field("height", o.height).Field("yaw", o.yaw);
}
template <class V>
void VisitSpinner(V& v, Spinner& s) {
    // The range of numbers is checked in CheckRanges, while the axis and the bar count wait for
    // Validate.
    OnlyKnown(v, {"at", "length", "height", "axis", "speed", "yaw", "bars"});
    v.Required("at", s.at).Field("length", s.length).Field("height", s.height).Field("axis", s.axis);
    v.Field("speed", s.speed).Field("yaw", s.yaw).Field("bars", s.bars);
}
template <class V>
void VisitProp(V& v, Prop& p) {
    OnlyKnown(v, {"kind", "at"});
    v.Field("kind", p.kind).Required("at", p.at);
}
template <class V>
void VisitSpawner(V& v, Spawner& s) {
    // Chance and the prop names are checked in Validate, delay in CheckRanges.
    OnlyKnown(v, {"chance", "delay", "props"});
    v.Field("chance", s.chance).Field("delay", s.delay).Field("props", s.props);
}
template <class V>
void VisitZone(V& v, Zone& z) {
    OnlyKnown(v, {"at", "radius"});
    v.Required("at", z.at).Field("radius", z.radius);
}

}  // namespace content::levels

namespace engine {
// Makes a JsonCodec that checks for an object, wraps it in a JsonReader and hands it to the
// matching Visit function. Write returns an empty object, so these records can be read but do not
// survive being written.
#define WOBBET_LEVEL_RECORD(T, visit)                                                                \
    template <>                                                                                      \
    struct JsonCodec<content::levels::T> {                                                           \
        static Json Write(const content::levels::T&) { return Json::object(); }                      \
        static void Read(const Json& j, content::levels::T& v, const JsonContext& c) {               \
            if (!j.is_object()) c.fail(std::string("expected an object, found ") + JsonTypeName(j)); \
            JsonReader r(j, c);                                                                      \
            content::levels::visit(r, v);                                                            \
        }                                                                                            \
    };
// These specialisations have to stand before the codec of Level: reading its vectors uses the
// codecs of their elements, and a specialisation must be declared before its first use.
WOBBET_LEVEL_RECORD(Floor, VisitFloor)
WOBBET_LEVEL_RECORD(Hole, VisitHole)
WOBBET_LEVEL_RECORD(Platform, VisitPlatform)
WOBBET_LEVEL_RECORD(Ramp, VisitRamp)
WOBBET_LEVEL_RECORD(Obstacle, VisitObstacle)
WOBBET_LEVEL_RECORD(Spinner, VisitSpinner)
WOBBET_LEVEL_RECORD(Prop, VisitProp)
WOBBET_LEVEL_RECORD(Spawner, VisitSpawner)
WOBBET_LEVEL_RECORD(Zone, VisitZone)
#undef WOBBET_LEVEL_RECORD

template <>
struct JsonCodec<content::levels::Level> {
    // An empty object, as for the pieces; reading it back would fail on the required members.
    static Json Write(const content::levels::Level&) { return Json::object(); }
    static void Read(const Json& j, content::levels::Level& l, const JsonContext& c) {
        if (!j.is_object()) c.fail(std::string("expected an object, found ") + JsonTypeName(j));
        JsonReader v(j, c);
        // "file" is left out on purpose of the format: LoadLevel sets that field from the path,
        // and a level that contains such a member is refused as unknown.
        content::levels::OnlyKnown(v, {"title",    "skyTop", "skyHorizon", "sea",         "grass",         "cliff",
                                       "accent",   "floors", "holes",      "platforms",   "ramps",         "obstacles",
                                       "spinners", "props",  "spawners",   "waypoints",   "forks",         "player",
                                       "enemies",  "names",  "colors",     "groundBlood", "exploreOnDeath"});
        v.Field("title", l.title).Field("skyTop", l.skyTop).Field("skyHorizon", l.skyHorizon).Field("sea", l.sea);
        v.Field("grass", l.grass).Field("cliff", l.cliff).Field("accent", l.accent);
        v.Required("floors", l.floors).Field("holes", l.holes).Field("platforms", l.platforms).Field("ramps", l.ramps);
        v.Field("obstacles", l.obstacles).Field("spinners", l.spinners).Field("props", l.props);
        v.Field("spawners", l.spawners).Required("waypoints", l.waypoints).Field("forks", l.forks);
        // The name and colour pools must be present, but their length is judged later, where a
        // short pool brings a warning and not an error.
        v.Required("player", l.player).Required("enemies", l.enemies).Required("names", l.names);
        v.Required("colors", l.colors).Field("groundBlood", l.groundBlood).Field("exploreOnDeath", l.exploreOnDeath);
    }
};

}  // namespace engine

namespace content::levels {

std::string LevelFolder() {
    return (engine::Resources::contentRoot() / "levels").string();
}

namespace {

// Throws with the path stored in the level, so l.file has to be set before a check runs. Being
// noreturn, it lets callers go on without an else branch.
[[noreturn]] void Fail(const Level& l, const std::string& field, const std::string& reason) {
    throw engine::DataError(l.file, field, reason);
}

// Builds the field path of a list entry: Indexed("holes", 2) gives "holes[2]", counted from 0 as
// in the JSON array.
std::string Indexed(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

}  // namespace

// Looks at x and z and ignores y and the floor's top. Points exactly on the edge count as inside,
// and a margin larger than half a side leaves no point inside.
bool Inside(const Floor& f, Point p, float margin) {
    // A point on a turned floor is tested in the floor's own frame.
    const float a = -f.yaw * engine::Mathf::Deg2Rad;
    // Rotating the offset by minus yaw lets the turned floor be tested as an upright rectangle.
    // With size [10, 2] and yaw 90, a point 4 units along z from the centre becomes lx = -4, lz =
    // 0 and is inside, since 4 <= 5.
    const float dx = p.x - f.center.x, dz = p.z - f.center.z;
    const float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(lx) <= f.size.w / 2 - margin && std::fabs(lz) <= f.size.d / 2 - margin;
}

namespace {

bool InHole(const Level& l, Point p, float margin) {
    for (const Hole& h : l.holes)
        if (std::fabs(p.x - h.center.x) < h.size.w / 2 + margin && std::fabs(p.z - h.center.z) < h.size.d / 2 + margin)
            return true;
    return false;
}

bool OnGround(const Level& l, Point p) {
    // Holes are tested first, so they win over a floor or platform at the same place. The moats
    // count too: on a moated platform 4 wide the west strip grown by 0.8 reaches from x = -4 to
    // -1.2, so a fighter has to stand within 1.2 of the centre and not the 1.5 allowed by the
    // platform test below.
    if (InHole(l, p, 0.8f)) return false;
    // One floor or platform that holds the point is enough. The margins, 0.6 here and 0.5 for
    // platforms, keep a fighter from starting right on an edge.
    for (const Floor& f : l.floors)
        if (Inside(f, p, 0.6f)) return true;
    for (const Platform& pl : l.platforms)
        if (std::fabs(p.x - pl.center.x) <= pl.size.w / 2 - 0.5f &&
            std::fabs(p.z - pl.center.z) <= pl.size.d / 2 - 0.5f)
            return true;
    return false;
}

}  // namespace

// Appends four strips per platform standing on a floor, so a second call on the same level would
// add them again. The strips then pass through the hole checks of Validate: a strip whose centre
// lies off the floors, or with a corner on a turned floor, stops the load under an index past the
// file's own holes.
void AddMoats(Level& l) {
    for (const Platform& p : l.platforms) {
        bool onFloor = false;
        // A platform counts as standing on a floor when its centre lies over one; its height and
        // the floor's top are not compared.
        for (const Floor& f : l.floors) onFloor = onFloor || Inside(f, p.center);
        if (!onFloor) continue;
        // Half sizes of the platform and the moat width. A 4 by 4 platform at the origin gets its
        // west strip centred at x = -2 - 0.6 = -2.6, 1.2 wide and 4 + 2.4 = 6.4 deep.
        const float w = p.size.w / 2, d = p.size.d / 2, m = kMoatWidth;
        // West and east strips run the full height, north and south fit between them.
        l.holes.push_back({{p.center.x - w - m / 2, 0, p.center.z}, {m, p.size.d + 2 * m}});
        l.holes.push_back({{p.center.x + w + m / 2, 0, p.center.z}, {m, p.size.d + 2 * m}});
        // These two are as wide as the platform itself, since the long side strips already cover
        // the corners. For the 4 by 4 platform they measure 4 by 1.2, centred at z = -2.6 and 2.6.
        l.holes.push_back({{p.center.x, 0, p.center.z - d - m / 2}, {p.size.w, m}});
        l.holes.push_back({{p.center.x, 0, p.center.z + d + m / 2}, {p.size.w, m}});
    }
}

namespace {

/// Where a walk from `a` along the unit heading (ux, uz) first enters the rectangle of half sizes
/// hw, hd centred on `c` and turned by `yaw` degrees: the distance walked, 0 when `a` is inside,
/// -1 when it never does.
float Entry(Point a, float ux, float uz, Point c, float hw, float hd, float yaw) {
    // Start and heading are turned into the rectangle's own frame, as in Inside. There the walk
    // lies between the two edges of an axis for one stretch of distance, and it is inside the
    // rectangle where both stretches overlap.
    const float ang = -yaw * engine::Mathf::Deg2Rad, cs = std::cos(ang), sn = std::sin(ang);
    const float dx = a.x - c.x, dz = a.z - c.z;
    const float p[2] = {dx * cs + dz * sn, -dx * sn + dz * cs};
    const float u[2] = {ux * cs + uz * sn, -ux * sn + uz * cs};
    const float h[2] = {hw, hd};
    float t0 = -1e30f, t1 = 1e30f;
    for (int k = 0; k < 2; ++k) {
        // A heading parallel to this pair of edges never crosses them and would divide by nearly
        // 0. The start is then either outside them for the whole walk, or the axis sets no limit.
        if (std::fabs(u[k]) < 1e-6f) {
            if (std::fabs(p[k]) > h[k]) return -1;
            continue;
        }
        // Distances to the two edges of this axis. Which comes first depends on the sign of the
        // heading, so min and max sort them. From x = -5 heading along +x to a rectangle of half
        // width 2 at the origin, they are 3 and 7.
        const float ta = (-h[k] - p[k]) / u[k], tb = (h[k] - p[k]) / u[k];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    // Either the stretches do not overlap and the walk passes beside the rectangle, or the whole
    // overlap lies behind the start.
    if (t0 > t1 || t1 < 0) return -1;
    // A negative entry distance means the start is already inside, which is reported as 0.
    return std::max(t0, 0.0f);
}

}  // namespace

// Shifts the high end along the ramp's own heading, so its direction and the low end stay as
// written. A ramp without a matching edge in reach is left alone.
void FitRamps(Level& l) {
    constexpr float kSlack = 0.5f, kSameHeight = 0.02f;
    for (Ramp& r : l.ramps) {
        // A level ramp has no high end to fit.
        if (std::fabs(r.toY - r.fromY) < kSameHeight) continue;
        const bool up = r.toY > r.fromY;
        // The low end is a copy, but high is a reference into the ramp, so the writes at the end
        // of the loop change the level itself.
        const Point low = up ? r.from : r.to;
        Point& high = up ? r.to : r.from;
        const float highY = std::max(r.fromY, r.toY);
        const float dx = high.x - low.x, dz = high.z - low.z, run = std::sqrt(dx * dx + dz * dz);
        // With both ends on the same spot there is no heading to normalise, and the division below
        // would be by 0.
        if (run < 1e-3f) continue;
        const float ux = dx / run, uz = dz / run;
        float best = -1;
        auto consider = [&](float t) {
            // Accepts an edge within 0.5 of the written end and not before half the run, which
            // matters for ramps shorter than 1. The second rule also drops Entry's results 0 (low
            // end inside the top) and -1 (missed). Of several edges the nearest wins, so the ramp
            // stops at the first top it meets.
            if (t >= run * 0.5f && t <= run + kSlack && t >= run - kSlack && (best < 0 || t < best)) best = t;
        };
        // Platforms have no yaw, hence the 0. Take a ramp from x = -6 to x = -1.8 and a platform 4
        // wide at the origin: the run is 4.2, the edge is met after 4, and the end moves back to x
        // = -2.
        for (const Platform& p : l.platforms)
            if (std::fabs(p.height - highY) < kSameHeight)
                consider(Entry(low, ux, uz, p.center, p.size.w / 2, p.size.d / 2, 0));
        for (const Floor& f : l.floors)
            if (std::fabs(f.top - highY) < kSameHeight)
                consider(Entry(low, ux, uz, f.center, f.size.w / 2, f.size.d / 2, f.yaw));
        // Stays at -1 when no edge was accepted. Just x and z are moved; the height of the end is
        // unchanged.
        if (best > 0) {
            high.x = low.x + ux * best;
            high.z = low.z + uz * best;
        }
    }
}

namespace {

// Ranges of a level's numbers: wide enough for retuned islands and big benchmark arenas (eighty
// fighters and more), narrow enough that a stray digit or 1e39 stops the load with its field.
constexpr float kMaxCoord = 2000;  // units from the origin, every axis
constexpr float kMaxSize = 2000;   // footprint sides, bar lengths, zone radii
// Shared by floor tops, platforms, ramp ends and spinner hubs. Obstacle heights use the upper
// limit alone, as they must be above 0.
constexpr float kMinHeight = -100, kMaxHeight = 200;
constexpr float kMaxYaw = 3600;  // degrees
constexpr float kMaxRampForce = 1e5f;
constexpr float kMaxSpinSpeed = 180;  // degrees per physics step
constexpr float kMaxDelay = 3600;     // seconds
// The fighter limit covers the AI list, with the user's fighter on top of it. The piece limit
// holds per list and not for their sum, and moats are added after the count.
constexpr size_t kMaxFighters = 1000, kMaxPieces = 10000;

// Tests for being inside and negates the result, so NaN, for which both comparisons are false, is
// refused too. Both ends of the range are allowed.
void InRange(const Level& l, const std::string& field, float v, float lo, float hi) {
    if (!(v >= lo && v <= hi)) {
        std::ostringstream ss;
        ss << "must be between " << lo << " and " << hi << " (found " << v << ")";
        Fail(l, field, ss.str());
    }
}
// As InRange, but 0 itself is refused, for lengths and sizes that cannot be empty.
void Above0(const Level& l, const std::string& field, float v, float hi) {
    if (!(v > 0 && v <= hi)) {
        std::ostringstream ss;
        ss << "must be above 0 and at most " << hi << " (found " << v << ")";
        Fail(l, field, ss.str());
    }
}
// The axis is appended by letter, giving a field such as "floors[2].center[x]". A point written
// [x, z] passes the y test with its 0.
void PointInRange(const Level& l, const std::string& field, Point p) {
    InRange(l, field + "[x]", p.x, -kMaxCoord, kMaxCoord);
    InRange(l, field + "[y]", p.y, -kMaxCoord, kMaxCoord);
    InRange(l, field + "[z]", p.z, -kMaxCoord, kMaxCoord);
}
// The reader has already refused sizes of 0 or less, so for values from a file it is the upper
// limit that matters here.
void ExtentInRange(const Level& l, const std::string& field, Extent e) {
    Above0(l, field + "[0]", e.w, kMaxSize);
    Above0(l, field + "[1]", e.d, kMaxSize);
}
template <class T>
void CountInRange(const Level& l, const char* field, const std::vector<T>& list, size_t most) {
    if (list.size() > most)
        Fail(l, field, "at most " + std::to_string(most) + " entries (found " + std::to_string(list.size()) + ")");
}

/// Every number of the level within its range, before any layout check reads it.
void CheckRanges(const Level& l) {
    // List lengths are checked before the entries, so the loops below work on bounded lists.
    CountInRange(l, "enemies", l.enemies, kMaxFighters);
    CountInRange(l, "floors", l.floors, kMaxPieces);
    CountInRange(l, "holes", l.holes, kMaxPieces);
    CountInRange(l, "platforms", l.platforms, kMaxPieces);
    CountInRange(l, "ramps", l.ramps, kMaxPieces);
    CountInRange(l, "obstacles", l.obstacles, kMaxPieces);
    CountInRange(l, "spinners", l.spinners, kMaxPieces);
    CountInRange(l, "props", l.props, kMaxPieces);
    CountInRange(l, "spawners", l.spawners, kMaxPieces);
    CountInRange(l, "waypoints", l.waypoints, kMaxPieces);
    CountInRange(l, "forks", l.forks, kMaxPieces);
    for (size_t i = 0; i < l.floors.size(); ++i) {
        const std::string f = Indexed("floors", i);
        PointInRange(l, f + ".center", l.floors[i].center);
        ExtentInRange(l, f + ".size", l.floors[i].size);
        InRange(l, f + ".top", l.floors[i].top, kMinHeight, kMaxHeight);
        InRange(l, f + ".yaw", l.floors[i].yaw, -kMaxYaw, kMaxYaw);
    }
    for (size_t i = 0; i < l.holes.size(); ++i) {
        PointInRange(l, Indexed("holes", i) + ".center", l.holes[i].center);
        ExtentInRange(l, Indexed("holes", i) + ".size", l.holes[i].size);
    }
    // A platform's height may be 0 or negative here, unlike an obstacle's.
    for (size_t i = 0; i < l.platforms.size(); ++i) {
        const std::string f = Indexed("platforms", i);
        PointInRange(l, f + ".center", l.platforms[i].center);
        ExtentInRange(l, f + ".size", l.platforms[i].size);
        InRange(l, f + ".height", l.platforms[i].height, kMinHeight, kMaxHeight);
    }
    for (size_t i = 0; i < l.ramps.size(); ++i) {
        // The width must be above 0, while forces may be 0 but not negative.
        const Ramp& r = l.ramps[i];
        const std::string f = Indexed("ramps", i);
        PointInRange(l, f + ".from", r.from);
        PointInRange(l, f + ".to", r.to);
        Above0(l, f + ".width", r.width, kMaxSize);
        InRange(l, f + ".fromY", r.fromY, kMinHeight, kMaxHeight);
        InRange(l, f + ".toY", r.toY, kMinHeight, kMaxHeight);
        InRange(l, f + ".forceUp", r.forceUp, 0, kMaxRampForce);
        InRange(l, f + ".forceDown", r.forceDown, 0, kMaxRampForce);
    }
    for (size_t i = 0; i < l.obstacles.size(); ++i) {
        const Obstacle& o = l.obstacles[i];
        const std::string f = Indexed("obstacles", i);
        PointInRange(l, f + ".at", o.at);
        ExtentInRange(l, f + ".size", o.size);
        Above0(l, f + ".height", o.height, kMaxHeight);
        InRange(l, f + ".yaw", o.yaw, -kMaxYaw, kMaxYaw);
    }
    for (size_t i = 0; i < l.spinners.size(); ++i) {
        // Speed may be negative, so the range is the same on both sides of 0.
        const Spinner& sp = l.spinners[i];
        const std::string f = Indexed("spinners", i);
        PointInRange(l, f + ".at", sp.at);
        Above0(l, f + ".length", sp.length, kMaxSize);
        InRange(l, f + ".height", sp.height, kMinHeight, kMaxHeight);
        InRange(l, f + ".speed", sp.speed, -kMaxSpinSpeed, kMaxSpinSpeed);
        InRange(l, f + ".yaw", sp.yaw, -kMaxYaw, kMaxYaw);
    }
    for (size_t i = 0; i < l.props.size(); ++i) PointInRange(l, Indexed("props", i) + ".at", l.props[i].at);
    for (size_t i = 0; i < l.spawners.size(); ++i)
        InRange(l, Indexed("spawners", i) + ".delay", l.spawners[i].delay, 0, kMaxDelay);
    // Lets a radius of 0 or less through, because Validate refuses it with a plainer message; the
    // upper limit is enforced here.
    for (size_t i = 0; i < l.waypoints.size(); ++i) {
        PointInRange(l, Indexed("waypoints", i) + ".at", l.waypoints[i].at);
        InRange(l, Indexed("waypoints", i) + ".radius", l.waypoints[i].radius, -kMaxSize, kMaxSize);
    }
    for (size_t i = 0; i < l.forks.size(); ++i) PointInRange(l, Indexed("forks", i), l.forks[i]);
    PointInRange(l, "player", l.player);
    for (size_t i = 0; i < l.enemies.size(); ++i) PointInRange(l, Indexed("enemies", i), l.enemies[i]);
}

}  // namespace

// Stops at the first problem. It expects moats to be in the hole list already, since OnGround and
// the hole loop both read them.
void Validate(const Level& l) {
    if (l.floors.empty()) Fail(l, "floors", "needs at least one floor");
    if (l.waypoints.empty()) Fail(l, "waypoints", "needs at least one waypoint (every roaming point comes from one)");
    if (static_cast<int>(l.enemies.size()) < 3)
        Fail(l, "enemies", "needs at least three AI fighters (the leaderboard fills three leading rows)");
    if (!OnGround(l, l.player)) Fail(l, "player", "the user's fighter does not stand on a floor");
    for (size_t i = 0; i < l.enemies.size(); ++i)
        if (!OnGround(l, l.enemies[i])) Fail(l, Indexed("enemies", i), "the fighter does not stand on a floor");
    // The other half of the radius check in CheckRanges, written so that NaN fails as well.
    for (size_t i = 0; i < l.waypoints.size(); ++i)
        if (!(l.waypoints[i].radius > 0)) Fail(l, Indexed("waypoints", i) + ".radius", "must be above 0");
    for (size_t i = 0; i < l.holes.size(); ++i) {
        const Hole& h = l.holes[i];
        // One floor under the hole's centre is enough, so a hole may overhang the edge of an
        // unturned floor.
        bool cut = false;
        for (const Floor& f : l.floors) {
            if (Inside(f, h.center)) cut = true;
            // Compares with exactly 0, so a floor with yaw 360 counts as turned. For turned floors
            // the four corners are tested: a 2 by 2 hole at (3, 0) gives (2, -1), (2, 1), (4, -1)
            // and (4, 1), and one of them on the floor is enough to refuse the hole.
            if (f.yaw == 0) continue;
            for (float sx : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f})
                    if (Inside(f, {h.center.x + sx * h.size.w, 0, h.center.z + sz * h.size.d}))
                        Fail(l, Indexed("holes", i), "holes can only be cut out of floors with yaw 0");
        }
        if (!cut) Fail(l, Indexed("holes", i), "the hole is not on a floor");
    }
    // Built once, on the first call. A new kind has to be added here and in the message below, or
    // levels that use it will not load.
    static const std::set<std::string> kinds{"crate", "rock", "palm", "pillar"};
    for (size_t i = 0; i < l.obstacles.size(); ++i)
        if (!kinds.count(l.obstacles[i].kind))
            Fail(l, Indexed("obstacles", i) + ".kind",
                 "unknown kind '" + l.obstacles[i].kind + "' (crate, rock, palm, pillar)");
    for (size_t i = 0; i < l.spinners.size(); ++i) {
        const Spinner& s = l.spinners[i];
        // Matching is exact, so a lower case "y" is refused.
        if (s.axis != "X" && s.axis != "Y" && s.axis != "Z")
            Fail(l, Indexed("spinners", i) + ".axis", "expected \"X\", \"Y\" or \"Z\"");
        if (s.bars < 1 || s.bars > 2) Fail(l, Indexed("spinners", i) + ".bars", "expected 1 or 2");
    }
    // Shared by the fixed props and the spawners' lists, so both accept the same two kinds.
    auto knownProp = [](const std::string& k) { return k == "wheel" || k == "rock"; };
    for (size_t i = 0; i < l.props.size(); ++i)
        if (!knownProp(l.props[i].kind)) Fail(l, Indexed("props", i) + ".kind", "unknown prop (wheel, rock)");
    for (size_t i = 0; i < l.spawners.size(); ++i) {
        const Spawner& s = l.spawners[i];
        if (s.chance < 0 || s.chance > 100) Fail(l, Indexed("spawners", i) + ".chance", "a percentage 0..100");
        // A spawner with nothing to choose from is an error even if its chance is 0.
        if (s.props.empty()) Fail(l, Indexed("spawners", i) + ".props", "needs at least one prop");
        for (size_t k = 0; k < s.props.size(); ++k)
            if (!knownProp(s.props[k]))
                Fail(l, Indexed("spawners", i) + ".props[" + std::to_string(k) + "]", "unknown prop");
    }
    // Pools shorter than the fighters work (the match manager reuses them) but repeat names: say so.
    const size_t need = l.enemies.size() + 1;
    // Names are counted for the AI fighters and the user, colours for the AI fighters alone: nine
    // enemies want ten names and nine colours. The level still loads when this warns.
    if (l.names.size() < need || l.colors.size() < l.enemies.size())
        engine::Debug::LogWarning(l.file +
                                  ": the name or colour pool is shorter than the fighters; entries will repeat");
}

namespace {
/// A level file's text: a regular file of at most 4 MiB (a FIFO or a device is refused, not waited on).
std::string ReadLevelText(const std::filesystem::path& path) {
    // 4 shifted left by 20 is 4194304 bytes.
    constexpr std::size_t kMaxLevelBytes = std::size_t{4} << 20;
    try {
        // The bytes go into the string as they are; finding out whether they are valid JSON is
        // left to the parser.
        const std::vector<std::uint8_t> bytes = engine::ReadWholeFile(path, kMaxLevelBytes);
        return {bytes.begin(), bytes.end()};
    } catch (const engine::FormatError& e) {
        // Both kinds of file error are turned into DataError, so a caller of LoadLevel has the
        // same type to catch for an unreadable file as for a bad field.
        throw engine::DataError(path.string(), "",
                                std::string(e.what()) + " (levels are regular files of at most 4 MiB)");
    } catch (const std::filesystem::filesystem_error& e) {
        // A missing file gets its own short message, as a mistyped scene name is told apart from a
        // disk or permission error this way.
        if (e.code() == std::errc::no_such_file_or_directory)
            throw engine::DataError(path.string(), "", "level file not found");
        throw engine::DataError(path.string(), "", "cannot read the level file: " + e.code().message());
    }
}
}  // namespace

// The order of the steps matters. Ranges come first, so the layout code works on finite, bounded
// numbers; moats come before Validate, so a fighter placed in one is caught. An error at any step
// leaves by exception, and no half-checked level is returned.
Level LoadLevel(const std::string& sceneName) {
    const std::filesystem::path path = std::filesystem::path(LevelFolder()) / (sceneName + ".json");
    Level level;
    // The path is passed along for the parser's messages, because the level does not carry it yet.
    engine::FromJsonText(ReadLevelText(path), level, path.string());
    // Has to come before CheckRanges, since Fail takes the file name from here.
    level.file = path.string();
    CheckRanges(level);
    AddMoats(level);
    FitRamps(level);
    Validate(level);
    return level;
}

}  // namespace content::levels

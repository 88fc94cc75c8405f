/*
 * Pins the edge cases of small helpers for numbers, text, vectors, null tests, iteration and type
 * names. Most cases are plain calls or tables that need no engine; the null test alone steps a
 * world, because it needs a handle to an object that has been destroyed. The pointer and iteration
 * helpers run against small local types that supply just the members they call, so the tests also
 * show what those templates require of their arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Core/Array.h"
#include "game/Tamsel/Core/Bool.h"
#include "game/Tamsel/Core/Float.h"
#include "game/Tamsel/Core/Int.h"
#include "game/Tamsel/Core/String.h"
#include "game/Tamsel/Core/TypeName.h"
#include "game/Tamsel/Core/Vec3.h"
#include "tests/game/Core/TestWorld.h"

using namespace Tamsel;

namespace {
// NaN tells Vec3::set to keep a component. It is unequal to itself, so a comparison with == cannot
// detect it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

// Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. Input outside the int range,
// such as 3e9, stops at the nearest limit, and NaN gives 0; a bare cast of either would be
// undefined.
TEST(IntTest, RoundGoesHalfToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},     {127.5f, 128}, {-0.5f, 0},   {-1.5f, -2},
                 {-2.5f, -2}, {2.49f, 2},  {2.51f, 3},    {-2.51f, -3},  {10.2f, 10},  {0.0f, 0},
                 {3e9f, std::numeric_limits<int>::max()}, {-3e9f, std::numeric_limits<int>::min()}, {kNaN, 0}};
    for (const auto& c : cases) EXPECT_EQ(Int::round(c.in), c.out) << "round(" << c.in << ")";
}

// The order of the tests shows only when the bounds are reversed: 5 in 10..0 is below the lower
// bound and returns 10, while testing the upper bound first would return 0.
TEST(IntTest, ClampTestsTheLowerBoundFirst) {
    struct Case {
        int v, lo, hi, out;
    } cases[] = {{5, 10, 0, 10}, {-1, 0, 3, 0}, {4, 0, 3, 3}, {2, 0, 3, 2}, {3, 0, 3, 3}};
    for (const auto& c : cases) EXPECT_EQ(Int::clamp(c.v, c.lo, c.hi), c.out) << c.v << " in " << c.lo << ".." << c.hi;
}

// Each component is scaled by 255, rounded and kept within 0 to 255: 0.04 gives 10.2, then 10,
// written 0a. A component of 2 becomes ff and one of -1 becomes 00.
TEST(StringTest, ColorTags) {
    struct Case {
        engine::Color color;
        const char* hex;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f, 1.0f}, "808080ff"},  // 127.5 rounds to the even 128
        {{0.04f, 0.0f, 0.0f, 1.0f}, "0a0000ff"}, // 10 written with two digits
        {engine::Color::blue(), "0000ffff"},
        {engine::Color::red(), "ff0000ff"},
        {{2.0f, -1.0f, 0.0f, 0.0f}, "ff000000"},  // out-of-range components stay two digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(String::color("x", c.color), std::string("<color=#") + c.hex + ">x</color>") << c.hex;
    // The text overload inserts the colour as given, keeping its upper case and adding no alpha
    // digits.
    EXPECT_EQ(String::color("No ads available!", "FF0000"), "<color=#FF0000>No ads available!</color>");
}

TEST(StringTest, FormatAndInsert) {
    EXPECT_EQ(String::format("{0} Initialized", std::string("----------Audio----------")),
              "----------Audio---------- Initialized");
    // Doubled braces stand for one literal brace, so {{{0}}} reads as a brace, the value 3 and a
    // brace.
    EXPECT_EQ(String::format("{0}/{0} {{{0}}}", 3), "3/3 {3}");
    EXPECT_EQ(String::format("v={0}", 0.1f), "v=0.1");
    EXPECT_EQ(String::format("{0}", true), "True");
    // There is one argument, so index 0 is the only valid one; an unpaired brace is refused in the
    // same way.
    EXPECT_THROW(String::format("{1}", 2), std::invalid_argument);
    EXPECT_THROW(String::format("a}b", 2), std::invalid_argument);
    EXPECT_EQ(String::insert("x", "[", "]"), "[x]");
}

// Distance has to be the absolute difference: squaring 2e30 gives 4e60, far above the float limit
// of about 3.4e38, and squaring 1e-30 would vanish to zero.
TEST(FloatTest, PowSqrtDistance) {
    EXPECT_FLOAT_EQ(Float::pow(3.0f, 2), 9.0f);
    EXPECT_FLOAT_EQ(Float::pow(2.0f, -1), 0.5f);
    EXPECT_FLOAT_EQ(Float::sqrt(16.0f), 4.0f);
    EXPECT_FLOAT_EQ(Float::distance(0.5625f, 0.75f), 0.1875f);
    EXPECT_FLOAT_EQ(Float::distance(2.0f, -3.0f), 5.0f);
    // A square of the difference would overflow or underflow here.
    EXPECT_FLOAT_EQ(Float::distance(-1e30f, 1e30f), 2e30f);
    EXPECT_FLOAT_EQ(Float::distance(0.0f, 1e-30f), 1e-30f);
}

TEST(Vec3Test, SetKeepsNaNComponents) {
    EXPECT_EQ(Vec3::set({1, 2, 3}, kNaN, 5, kNaN), engine::Vector3(1, 5, 3));
    // Zero is an ordinary value to set, not a mark for "unchanged".
    EXPECT_EQ(Vec3::set({1, 2, 3}, 0, 0, 0), engine::Vector3(0, 0, 0));
    EXPECT_EQ(Vec3::set({1, 2, 3}, kNaN, kNaN, kNaN), engine::Vector3(1, 2, 3));
}

TEST(BoolTest, NullTestsArePlainReferenceTests) {
    std::vector<int> empty, one{1};
    const int* none = nullptr;
    int x = 0;
    EXPECT_TRUE(Bool::nullPtr(none));
    EXPECT_FALSE(Bool::nullPtr(&x));
    // An empty container counts as null, and so does a pointer to one.
    EXPECT_TRUE(Bool::nullPtr(empty));
    EXPECT_FALSE(Bool::nullPtr(one));
    // The cast gives the null pointer a container type, so that the matching overload is chosen.
    EXPECT_TRUE(Bool::nullPtr(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(Bool::nullPtr(&empty));
    EXPECT_FALSE(Bool::nullPtr(&one));

    // A handle to a destroyed object reads null to the engine but is not a plain null.
    tamsel_test::TestWorld world;
    engine::Ref<engine::GameObject> never;
    engine::Ref<engine::GameObject> gone = engine::GameObject::Create("gone");
    engine::Object::Destroy(gone.get());
    // Gives the destruction a frame to complete before the handle is read.
    world.Step();
    EXPECT_TRUE(gone == nullptr);
    EXPECT_FALSE(Bool::nullPtr(gone));
    EXPECT_TRUE(Bool::nullPtr(never));
}

namespace {
// Stands in for the UI toolkit's event system: hits whatever lies left of x = 100.
struct FakeEventSystem {
    engine::Vector2 pointer;
    engine::Vector2 pointerPosition() const { return pointer; }
    // The hit's value is irrelevant; the helpers only need to know whether the list is empty.
    std::vector<int> RaycastAll(engine::Vector2 p) const { return p.x < 100 ? std::vector<int>{1} : std::vector<int>{}; }
};
}  // namespace

// The Bool form asks at the event system's own pointer position, while the Array form takes the
// point from the caller. Without an event system the answer is false.
TEST(PointerOverUITest, AskTheEventSystemsRayCast) {
    FakeEventSystem es{{50, 10}};
    EXPECT_TRUE(Bool::IsPointerOverUIObject(&es));
    es.pointer = {150, 10};
    EXPECT_FALSE(Bool::IsPointerOverUIObject(&es));
    EXPECT_TRUE(Array::IsPointerOverUIObject(&es, {10, 10}));
    EXPECT_FALSE(Array::IsPointerOverUIObject(&es, {500, 10}));
    EXPECT_FALSE(Bool::IsPointerOverUIObject(static_cast<FakeEventSystem*>(nullptr)));
}

TEST(ArrayTest, ForEachWithAndWithoutIndex) {
    std::list<std::string> items{"a", "b", "c"};
    std::string seen;
    Array::forEach(items, [&](const std::string& s) { seen += s; });
    EXPECT_EQ(seen, "abc");
    seen.clear();
    // The callback's parameters select this form, which passes a position counted from 0 even for
    // a list that has no indexing.
    Array::forEach(items, [&](const std::string& s, int i) { seen += s + std::to_string(i); });
    EXPECT_EQ(seen, "a0b1c2");
    std::vector<int> numbers{1, 2, 3};
    // Elements are passed by reference, so the callback changes the container itself.
    Array::forEach(numbers, [](int& n) { n *= 10; });
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30}));
}

namespace {
// A range whose iterators count how many are alive, to show they are released on an exception.
struct CountingRange {
    // The counter belongs to the test and is shared through this pointer, so copies of an iterator
    // count in the same place.
    int* live;
    struct It {
        int* live;
        int i;
        It(int* l, int v) : live(l), i(v) { ++*live; }
        // Copies must count too, because the destructor lowers the counter for them as well.
        It(const It& o) : live(o.live), i(o.i) { ++*live; }
        ~It() { --*live; }
        It& operator=(const It&) = default;
        int operator*() const { return i; }
        It& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const It& o) const { return i != o.i; }
    };
    It begin() const { return {live, 0}; }
    It end() const { return {live, 5}; }
};
}  // namespace

// The value is recorded before the throw, so 2 is seen while 3 and 4 are not reached. The counter
// returns to 0 only if unwinding destroyed each iterator and copy.
TEST(ArrayTest, ForEachPassesACallbacksErrorOnAndReleasesTheEnumerator) {
    int live = 0;
    std::vector<int> seen;
    EXPECT_THROW(Array::forEach(CountingRange{&live}, [&](int i) {
                     seen.push_back(i);
                     if (i == 2) throw std::runtime_error("boom");
                 }),
                 std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(live, 0);
}

namespace Outer {
struct Plain {};
template <class T>
struct Tmpl {};
// A kTypeName member takes precedence over the name derived from the type.
struct Pinned {
    static constexpr const char* kTypeName = "Renamed";
};
}  // namespace Outer

TEST(TypeNameTest, SimpleNames) {
    EXPECT_EQ(TypeName<Outer::Plain>(), "Plain");
    EXPECT_EQ(TypeName<Outer::Tmpl<Outer::Plain>>(), "Tmpl");
    EXPECT_EQ(TypeName<Outer::Pinned>(), "Renamed");
    // Separators inside angle brackets do not count; the name is what follows the last one outside
    // them.
    EXPECT_EQ(SimpleTypeName("A::B<C::D>::E"), "E");
}

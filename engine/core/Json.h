/*
 * Turns C++ values into JSON and back, with errors that name the file and the field. JsonCodec is
 * chosen by type at compile time; a record needs only a VisitFields method, which JsonWriter and
 * JsonReader both drive, so one field list serves both directions. FromJsonText parses the text
 * and starts at the root with an empty path, and each nested codec gets a JsonContext with a
 * longer path. A mismatch anywhere ends in JsonContext::fail, which throws DataError.
 */
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

using Json = nlohmann::ordered_json;

/// A malformed settings asset, save record or level file: names the file, the field and the reason.
class DataError : public std::runtime_error {
public:
    // File "a.json", field "pos.x" and reason "missing" give "a.json: field 'pos.x': missing". An
    // empty field, as for errors at the root, leaves the middle part out.
    DataError(const std::string& file, const std::string& field, const std::string& reason)
        : std::runtime_error(file + (field.empty() ? "" : ": field '" + field + "'") + ": " + reason),
          file_(file), field_(field) {}
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_, field_;
};

/// Where a value sits while reading, for error messages.
struct JsonContext {
    // Borrowed, not owned: the string must outlive every context derived from this one.
    const std::string* file;
    std::string path;
    // From "player", child("pos") gives "player.pos"; at the root the path is empty, so no leading
    // dot appears.
    JsonContext child(const std::string& name) const { return {file, path.empty() ? name : path + "." + name}; }
    // Elements count from zero: the third entry of "items" is "items[2]".
    JsonContext index(size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }
    // Codecs rely on this never returning: they use the value right after a failed check without
    // an else.
    [[noreturn]] void fail(const std::string& reason) const { throw DataError(*file, path, reason); }
};

const char* JsonTypeName(const Json& j);

/// A float written through its shortest decimal form, so 0.1f is stored as 0.1.
inline double ShortestDouble(float f) {
    // JSON has no notation for infinity or NaN, so they are stored as 0.
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same float.
    // Widening 0.1f directly would store 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminating zero, so the digits are copied into a string before strtod
    // reads them.
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

/// Mapping of a value type to and from JSON; specialise for new types.
template <class T, class = void>
struct JsonCodec;

class JsonWriter;
class JsonReader;

// True for types whose VisitFields accepts a JsonReader, which selects the record codec below.
// Only the reader is tested, but writing needs VisitFields to accept a JsonWriter too, so it is
// normally a template.
template <class T, class = void>
struct HasVisitFields : std::false_type {};
template <class T>
struct HasVisitFields<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<JsonReader&>()))>>
    : std::true_type {};

/// Writes fields in declaration order: a record's VisitFields(v) calls v.Field("name", member) per field.
class JsonWriter {
public:
    explicit JsonWriter(Json& out) : out_(out) {
        // Anything but an object is replaced by an empty one; an existing object keeps its
        // members, and Field overwrites those of the same name.
        if (!out_.is_object()) out_ = Json::object();
    }
    template <class T>
    JsonWriter& Field(const char* name, const T& value) {
        out_[name] = JsonCodec<T>::Write(value);
        return *this;
    }
    // Lets a VisitFields template tell at compile time which direction it is running in.
    static constexpr bool reading = false;

private:
    Json& out_;
};

/// Reads fields: a missing member keeps its default, a member of the wrong type is a DataError.
class JsonReader {
public:
    JsonReader(const Json& in, JsonContext ctx) : in_(in), ctx_(std::move(ctx)) {}
    template <class T>
    JsonReader& Field(const char* name, T& value) {
        auto it = in_.find(name);
        // A member that is present but null is not treated as missing: it goes to the codec, and
        // most types refuse it.
        if (it != in_.end()) JsonCodec<T>::Read(*it, value, ctx_.child(name));
        return *this;
    }
    /// A required member: missing is an error.
    template <class T>
    JsonReader& Required(const char* name, T& value) {
        auto it = in_.find(name);
        // Throws, so the iterator is not dereferenced below when the member is absent.
        if (it == in_.end()) ctx_.child(name).fail("missing");
        JsonCodec<T>::Read(*it, value, ctx_.child(name));
        return *this;
    }
    const Json& json() const { return in_; }
    const JsonContext& context() const { return ctx_; }
    static constexpr bool reading = true;

private:
    const Json& in_;
    JsonContext ctx_;
};

template <>
struct JsonCodec<bool> {
    static Json Write(bool v) { return v; }
    static void Read(const Json& j, bool& v, const JsonContext& c) {
        // Strict: neither 0 and 1 nor the text "true" passes for a boolean.
        if (!j.is_boolean()) c.fail(std::string("expected true or false, found ") + JsonTypeName(j));
        v = j.get<bool>();
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(T v) { return v; }
    static void Read(const Json& j, T& v, const JsonContext& c) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            auto x = j.get<std::int64_t>();
            // For an 8-bit unsigned field, -1 falls below the minimum and 300 above the maximum.
            // The upper test compares as unsigned because the largest 64-bit unsigned value does
            // not fit a signed one, and x > 0 keeps negatives from turning into huge numbers
            // there.
            if (x < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (x > 0 && static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                c.fail("integer out of range");
            v = static_cast<T>(x);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Accepts whole numbers written with a fraction, such as 3.0; 3.5 goes on to the
            // error. The bound lies just under 2^53, beyond which a double cannot hold every
            // integer.
            if (std::floor(d) == d && std::fabs(d) < 9e15) {
                v = static_cast<T>(d);
                return;
            }
        }
        c.fail(std::string("expected an integer, found ") + JsonTypeName(j));
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Write(T v) {
        if constexpr (std::is_same_v<T, float>) return ShortestDouble(v);
        else return std::isfinite(v) ? v : 0.0;
    }
    static void Read(const Json& j, T& v, const JsonContext& c) {
        // Integers pass as well, so 2 reads as 2.0.
        if (!j.is_number()) c.fail(std::string("expected a number, found ") + JsonTypeName(j));
        v = static_cast<T>(j.get<double>());
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static Json Write(T v) { return static_cast<U>(v); }
    static void Read(const Json& j, T& v, const JsonContext& c) {
        U u{};
        // Enums are stored by number, with the range check of their underlying type. Renumbering
        // enumerators therefore changes the meaning of existing files.
        JsonCodec<U>::Read(j, u, c);
        v = static_cast<T>(u);
    }
};

template <>
struct JsonCodec<std::string> {
    static Json Write(const std::string& v) { return v; }
    static void Read(const Json& j, std::string& v, const JsonContext& c) {
        // For texts alone, null is accepted and reads as empty.
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) c.fail(std::string("expected a text, found ") + JsonTypeName(j));
        v = j.get<std::string>();
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(JsonCodec<T>::Write(x));
        return a;
    }
    static void Read(const Json& j, std::vector<T>& v, const JsonContext& c) {
        if (!j.is_array()) c.fail(std::string("expected a list, found ") + JsonTypeName(j));
        // The list is built aside and replaces v at the end, so an error in one element leaves the
        // old list whole.
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element starts fresh, so fields it leaves out get the defaults of T, not values
            // from the old list.
            T x{};
            JsonCodec<T>::Read(j[i], x, c.index(i));
            out.push_back(std::move(x));
        }
        v = std::move(out);
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<HasVisitFields<T>::value>> {
    static Json Write(const T& v) {
        Json o = Json::object();
        JsonWriter w(o);
        // VisitFields is not const because reading needs it to change members; JsonWriter takes
        // each one by const reference, so writing changes nothing through it.
        const_cast<T&>(v).VisitFields(w);
        return o;
    }
    static void Read(const Json& j, T& v, const JsonContext& c) {
        // Needed before the reader: looking up names in a list or number would find nothing, and
        // the record would silently keep its defaults.
        if (!j.is_object()) c.fail(std::string("expected an object, found ") + JsonTypeName(j));
        JsonReader r(j, c);
        // Fields are filled in place and in order, so an error halfway leaves the earlier ones
        // already changed.
        v.VisitFields(r);
    }
};

namespace detail {
inline float ReadComponent(const Json& j, const char* n, const JsonContext& c) {
    auto it = j.find(n);
    // A missing component counts as 0 rather than keeping its old value: {"y": 2} reads into a
    // Vector3 as (0, 2, 0).
    if (it == j.end()) return 0.0f;
    float f = 0;
    JsonCodec<float>::Read(*it, f, c.child(n));
    return f;
}
inline void RequireObject(const Json& j, const JsonContext& c) {
    if (!j.is_object()) c.fail(std::string("expected an object, found ") + JsonTypeName(j));
}
}  // namespace detail

template <>
struct JsonCodec<Vector2> {
    // The library makes an object, not a list, of braces whose entries are all pairs starting with
    // a text.
    static Json Write(Vector2 v) { return Json{{"x", ShortestDouble(v.x)}, {"y", ShortestDouble(v.y)}}; }
    static void Read(const Json& j, Vector2& v, const JsonContext& c) {
        detail::RequireObject(j, c);
        v = {detail::ReadComponent(j, "x", c), detail::ReadComponent(j, "y", c)};
    }
};
template <>
struct JsonCodec<Vector3> {
    static Json Write(Vector3 v) {
        return Json{{"x", ShortestDouble(v.x)}, {"y", ShortestDouble(v.y)}, {"z", ShortestDouble(v.z)}};
    }
    static void Read(const Json& j, Vector3& v, const JsonContext& c) {
        detail::RequireObject(j, c);
        v = {detail::ReadComponent(j, "x", c), detail::ReadComponent(j, "y", c), detail::ReadComponent(j, "z", c)};
    }
};
template <>
struct JsonCodec<Quaternion> {
    static Json Write(Quaternion v) {
        return Json{{"x", ShortestDouble(v.x)}, {"y", ShortestDouble(v.y)}, {"z", ShortestDouble(v.z)},
                    {"w", ShortestDouble(v.w)}};
    }
    static void Read(const Json& j, Quaternion& v, const JsonContext& c) {
        detail::RequireObject(j, c);
        v = {detail::ReadComponent(j, "x", c), detail::ReadComponent(j, "y", c), detail::ReadComponent(j, "z", c),
             detail::ReadComponent(j, "w", c)};
    }
};
/// Colours read either {"r":..,"g":..,"b":..,"a":..} or a "#rrggbb[aa]" text; they write the object.
template <>
struct JsonCodec<Color> {
    static Json Write(Color v) {
        return Json{{"r", ShortestDouble(v.r)}, {"g", ShortestDouble(v.g)}, {"b", ShortestDouble(v.b)},
                    {"a", ShortestDouble(v.a)}};
    }
    static void Read(const Json& j, Color& v, const JsonContext& c) {
        if (j.is_string()) {
            if (!Color::TryParseHex(j.get<std::string>().c_str(), v)) c.fail("expected a colour \"#rrggbb\"");
            return;
        }
        detail::RequireObject(j, c);
        // Missing alpha means opaque, unlike the other channels, which fall back to 0.
        float a = j.contains("a") ? detail::ReadComponent(j, "a", c) : 1.0f;
        v = {detail::ReadComponent(j, "r", c), detail::ReadComponent(j, "g", c), detail::ReadComponent(j, "b", c), a};
    }
};
template <>
struct JsonCodec<Color32> {
    static Json Write(Color32 v) { return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}; }
    static void Read(const Json& j, Color32& v, const JsonContext& c) {
        detail::RequireObject(j, c);
        // Reads one channel through the 8-bit codec, so 256 is refused with the channel's name in
        // the path; a missing channel takes the given default.
        auto byte = [&](const char* n, std::uint8_t def) -> std::uint8_t {
            auto it = j.find(n);
            if (it == j.end()) return def;
            std::uint8_t b = 0;
            JsonCodec<std::uint8_t>::Read(*it, b, c.child(n));
            return b;
        };
        v = {byte("r", 0), byte("g", 0), byte("b", 0), byte("a", 255)};
    }
};

/// Serialises a record (anything with VisitFields) to compact JSON, members in declaration order.
template <class T>
std::string ToJsonText(const T& record) {
    // The -1 asks for no line breaks or indentation. Strict handling throws on text that is not
    // valid UTF-8 instead of replacing the bad bytes.
    return JsonCodec<T>::Write(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

/// Parses JSON text into a record; throws DataError naming `file` and the position or field.
template <class T>
void FromJsonText(const std::string& text, T& record, const std::string& file) {
    Json j;
    try {
        // Parsed into a separate value, so malformed text leaves the record untouched.
        j = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // This handler has to stand before the general one, since parse_error derives from
        // exception; it alone carries the byte position.
        throw DataError(file, "", std::string("not valid JSON at byte ") + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // The parser reports some malformed numbers (1e999) as out_of_range, not parse_error.
        throw DataError(file, "", std::string("not valid JSON: ") + e.what());
    }
    JsonCodec<T>::Read(j, record, JsonContext{&file, ""});
}

}  // namespace engine

#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

/// The event trace: JSON Lines, each with `t` (real seconds), `frame` and `ev`, written when the
/// thing happens. Tests and scenario checks read it, so names and fields stay stable.
class Trace {
public:
    /// Opens the trace to a file, or to standard output for "-". Throws on failure.
    static void Open(const std::string& path);
    /// Closes the trace; false (and `error` says why) when any write since Open failed.
    static bool Close(std::string* error = nullptr);
    static void Flush();
    /// Whether anyone (a file or a listener) receives events.
    static bool enabled();
    /// Writes one event; `fields` is an object whose members follow t, frame, ev.
    static void Emit(std::string_view ev, const Json& fields = Json::object());

    using Listener = std::function<void(const Json& line)>;
    static int AddListener(Listener l);
    static void RemoveListener(int token);
};

}  // namespace engine

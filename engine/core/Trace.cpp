/*
 * Writes engine events as JSON Lines to one optional file and hands the same object to registered
 * listeners. All calls share a single function-local state, created on first use. Emit does not
 * report write failures to its caller: the first one is remembered until Close returns it.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    bool ownsFile = false;
    /// The first write failure since Open ("" while every write went through).
    std::string error;
    std::string path;
    int next = 1;
    std::map<int, Trace::Listener> listeners;
};
TraceState& State() {
    static TraceState s;
    return s;
}
void Failed(TraceState& s, int err) {
    // Only the first failure is kept, since later ones usually follow from it.
    if (s.error.empty())
        s.error = "cannot write the trace to " + s.path + ": " + (err ? std::strerror(err) : "write error");
}
}  // namespace

void Trace::Open(const std::string& path) {
    // Closing first leaves no file set, so when fopen fails below, the throw leaves the trace
    // closed.
    Close();
    auto& s = State();
    if (path == "-") {
        s.file = stdout;
        s.ownsFile = false;
    } else {
        s.file = std::fopen(path.c_str(), "w");
        if (!s.file) throw std::runtime_error("cannot open trace file " + path);
        s.ownsFile = true;
    }
    s.path = path == "-" ? "standard output" : path;
    s.error.clear();
}

bool Trace::Close(std::string* error) {
    auto& s = State();
    if (s.file) {
        // Buffered lines may fail only when flushed. Standard output is never closed here, so this
        // flush is where its late errors show up.
        if (std::fflush(s.file) != 0 || std::ferror(s.file)) Failed(s, errno);
        if (s.ownsFile && std::fclose(s.file) != 0) Failed(s, errno);
    }
    s.file = nullptr;
    s.ownsFile = false;
    const bool ok = s.error.empty();
    if (error) *error = s.error;
    s.error.clear();
    return ok;
}

void Trace::Flush() {
    if (State().file && std::fflush(State().file) != 0) Failed(State(), errno);
}

bool Trace::enabled() { return State().file || !State().listeners.empty(); }

void Trace::Emit(std::string_view ev, const Json& fields) {
    auto& s = State();
    if (!s.file && s.listeners.empty()) return;
    Engine* e = Engine::currentOrNull();
    double t = e ? e->clock().Now() : 0.0;
    Json line;
    // Rounds to microseconds: 1.23456789 becomes 1.234568.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["frame"] = e ? e->frameCount() : 0;
    line["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (s.file) {
        // Invalid UTF-8 in a field is replaced by a substitute character; the default handler
        // would throw out of Emit.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) Failed(s, errno);
    }
    if (!s.listeners.empty()) {
        // Iterating over a copy lets a listener add or remove listeners while it runs; one removed
        // during the loop still gets this line.
        auto copy = s.listeners;
        for (auto& [id, l] : copy) l(line);
    }
}

int Trace::AddListener(Listener l) {
    int id = State().next++;
    State().listeners[id] = std::move(l);
    return id;
}
void Trace::RemoveListener(int token) { State().listeners.erase(token); }

}  // namespace engine

/*
 * Reads a JSON list of timed input events and plays it into the input system. Parse checks each
 * event strictly and throws a DataError naming the file and the place of the first problem, so
 * playback works with values already in range; Load does the same from a path. Parse sorts the
 * events by time, and ScriptedInput depends on that order: Deliver walks forward through them with
 * one index and pushes what is due. Events of the user go to the matching input call, while those
 * of other players become events of a pad reserved for each person.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/FormatError.h"

namespace engine {

namespace {
// Keeps only a reference to the file name, so the name must outlive the reader. The `where`
// arguments build a path for the message, such as "events[2].touch.x".
struct Reader {
    const std::string& file;
    // Throws in every case; the checks below rely on that when they use an iterator right after
    // testing it.
    [[noreturn]] void fail(const std::string& where, const std::string& why) const { throw DataError(file, where, why); }
    double number(const Json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) fail(where + "." + key, "missing");
        if (!it->is_number()) fail(where + "." + key, std::string("expected a number, found ") + JsonTypeName(*it));
        return it->get<double>();
    }
    /// A screen coordinate in pixels: a number within ±1e7 (far off screen, but a float).
    float pixels(const Json& o, const char* key, const std::string& where) const {
        const double v = number(o, key, where);
        // Written as a negated range test so that a NaN would fail too. The test comes before the
        // narrowing to float.
        if (!(v >= -1e7 && v <= 1e7)) fail(where + "." + key, "screen pixels must be within -1e7..1e7");
        return static_cast<float>(v);
    }
    std::string text(const Json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) fail(where + "." + key, "missing");
        if (!it->is_string()) fail(where + "." + key, std::string("expected a text, found ") + JsonTypeName(*it));
        return it->get<std::string>();
    }
    const Json& object(const Json& o, const std::string& where) const {
        if (!o.is_object()) fail(where, std::string("expected an object, found ") + JsonTypeName(o));
        return o;
    }
};

std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Parse requires exactly one of these keys at the top level of an event. The "button" inside a
// "pad" object is nested and does not count here.
const char* kKinds[] = {"touch", "click", "button", "key", "joystick", "app", "text", "pad"};

/// {"id":0,"button":"a","phase":"down"} | {"id":0,"axis":"leftx","value":0.5} |
/// {"id":0,"connected":true,"name":"...","rumble":true} | {"id":0,"connected":false}
void ReadPad(const Reader& r, const Json& o, const std::string& w, InputScriptEvent& ev) {
    const double id = r.number(o, "id", w);
    // The range is tested first, so the cast to int sees only values that fit; the last comparison
    // then refuses fractions such as 1.5.
    if (id < 0 || id > 1000 || id != static_cast<int>(id)) r.fail(w + ".id", "expected a whole number 0..1000");
    ev.pad = static_cast<int>(id);
    // Counting the keys up front means the last branch below can take "connected" as present
    // without testing the iterator.
    const int parts = (o.contains("button") ? 1 : 0) + (o.contains("axis") ? 1 : 0) + (o.contains("connected") ? 1 : 0);
    if (parts != 1) r.fail(w, "needs exactly one of button, axis or connected");
    if (o.contains("button")) {
        ev.kind = InputScriptEvent::Kind::PadButton;
        const std::string name = r.text(o, "button", w);
        ev.padButton = PadButtonFromName(name);
        // Count is the lookup's answer for an unknown name, so it must be refused before the event
        // is stored.
        if (ev.padButton == PadButton::Count)
            r.fail(w + ".button", "unknown pad button \"" + name +
                                      "\" (a, b, x, y, back, guide, start, leftstick, "
                                      "rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright)");
        const std::string ph = r.text(o, "phase", w);
        if (ph != "down" && ph != "up") r.fail(w + ".phase", "expected \"down\" or \"up\"");
        ev.down = ph == "down";
    } else if (o.contains("axis")) {
        ev.kind = InputScriptEvent::Kind::PadAxis;
        const std::string name = r.text(o, "axis", w);
        ev.padAxis = PadAxisFromName(name);
        if (ev.padAxis == PadAxis::Count)
            r.fail(w + ".axis",
                   "unknown pad axis \"" + name + "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        const double v = r.number(o, "value", w);
        // Triggers run from 0 to 1 and sticks from -1 to 1. Out-of-range values are refused here,
        // whereas PushPadAxis would quietly clamp them.
        const double lo = ev.padAxis >= PadAxis::TriggerLeft ? 0.0 : -1.0;
        if (v < lo || v > 1)
            r.fail(w + ".value", lo < 0 ? "stick values must be within -1..1" : "trigger values must be within 0..1");
        ev.axisValue = static_cast<float>(v);
    } else {
        auto c = o.find("connected");
        if (!c->is_boolean())
            r.fail(w + ".connected", std::string("expected true or false, found ") + JsonTypeName(*c));
        ev.kind = c->get<bool>() ? InputScriptEvent::Kind::PadConnect : InputScriptEvent::Kind::PadRemove;
        // The name is optional, but one that is present must be a text, even on a disconnect.
        ev.name = o.contains("name") ? r.text(o, "name", w) : std::string("Scripted pad");
        if (auto rb = o.find("rumble"); rb != o.end()) {
            if (!rb->is_boolean())
                r.fail(w + ".rumble", std::string("expected true or false, found ") + JsonTypeName(*rb));
            // `down` doubles as the rumble flag for a connect event; Deliver passes it to
            // PushPadConnected.
            ev.down = rb->get<bool>();
        }
    }
}
}  // namespace

// Stops at the first problem by throwing, so a caller gets either the complete script or none of
// it. An empty event list is valid and gives a script that is finished from the start.
InputScript InputScript::Parse(const std::string& text, const std::string& file) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // This handler must stand before the general one, because parse_error derives from
        // nlohmann's exception and only it carries the byte position.
        throw DataError(file, "", "not valid JSON at " + LineColumn(text, e.byte) + " (byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) {
        // The parser reports some malformed numbers (1e999) as out_of_range, not parse_error.
        throw DataError(file, "", std::string("not valid JSON: ") + e.what());
    }
    Reader r{file};
    if (!root.is_object()) r.fail("", std::string("expected an object {\"events\":[...]}, found ") + JsonTypeName(root));
    auto evs = root.find("events");
    if (evs == root.end()) r.fail("events", "missing");
    if (!evs->is_array()) r.fail("events", std::string("expected a list, found ") + JsonTypeName(*evs));
    InputScript s;
    for (size_t i = 0; i < evs->size(); ++i) {
        const std::string where = "events[" + std::to_string(i) + "]";
        const Json& e = r.object((*evs)[i], where);
        InputScriptEvent ev;
        ev.t = r.number(e, "t", where);
        // Times may not be negative, which leaves -1 free for nextTime to mean that the script is
        // finished.
        if (!(ev.t >= 0) || ev.t > 1e7) r.fail(where + ".t", "time must be between 0 and 1e7 seconds");
        int kinds = 0;
        for (const char* k : kKinds) kinds += e.contains(k) ? 1 : 0;
        // With exactly one kind present, the order of the branches below does not matter, and one
        // of them is sure to match.
        if (kinds != 1) r.fail(where, "needs exactly one of touch, click, button, key, joystick, pad or app");
        if (e.contains("player")) {
            const double pl = r.number(e, "player", where);
            // Player 0 is the user and is also accepted when written out; 1.5 or 4 is refused.
            if (pl < 0 || pl >= InputScriptEvent::kMaxPlayers || pl != static_cast<int>(pl))
                r.fail(where + ".player", "expected a whole number 0..3");
            ev.player = static_cast<int>(pl);
            // Deliver handles only these two kinds for other players, so refusing the rest here
            // keeps them from being dropped silently during playback.
            if (ev.player > 0 && !e.contains("joystick") && !e.contains("click"))
                r.fail(where + ".player",
                       "a person other than the user (player 1..3) has joystick and click events only");
        }
        if (auto it = e.find("touch"); it != e.end()) {
            const std::string w = where + ".touch";
            const Json& o = r.object(*it, w);
            ev.kind = InputScriptEvent::Kind::Touch;
            double id = r.number(o, "id", w);
            if (id < 0 || id > 1000 || id != static_cast<int>(id)) r.fail(w + ".id", "expected a whole number 0..1000");
            ev.id = static_cast<int>(id);
            std::string ph = r.text(o, "phase", w);
            if (ph == "began") ev.phase = TouchPhase::Began;
            else if (ph == "moved") ev.phase = TouchPhase::Moved;
            else if (ph == "stationary") ev.phase = TouchPhase::Stationary;
            else if (ph == "ended") ev.phase = TouchPhase::Ended;
            else if (ph == "cancelled" || ph == "canceled") ev.phase = TouchPhase::Canceled;
            else r.fail(w + ".phase", "unknown phase \"" + ph + "\" (began, moved, stationary, ended or cancelled)");
            ev.position = {r.pixels(o, "x", w), r.pixels(o, "y", w)};
        } else if (auto c = e.find("click"); c != e.end()) {
            const std::string w = where + ".click";
            const Json& o = r.object(*c, w);
            ev.kind = InputScriptEvent::Kind::Click;
            ev.position = {r.pixels(o, "x", w), r.pixels(o, "y", w)};
        } else if (auto b = e.find("button"); b != e.end()) {
            ev.kind = InputScriptEvent::Kind::Button;
            // An empty name is refused as well, with the same message as a value that is not a
            // string.
            if (!b->is_string() || b->get<std::string>().empty()) r.fail(where + ".button", "expected a button name");
            ev.name = b->get<std::string>();
        } else if (auto k = e.find("key"); k != e.end()) {
            const std::string w = where + ".key";
            const Json& o = r.object(*k, w);
            ev.kind = InputScriptEvent::Kind::Key;
            std::string code = r.text(o, "code", w);
            ev.key = KeyCodeFromName(code);
            // None is what KeyCodeFromName returns for an unknown name, so a misspelt key stops
            // the load instead of doing nothing in play.
            if (ev.key == KeyCode::None)
                r.fail(w + ".code", "unknown key \"" + code + "\" (letters, digits, Space, Escape, Return, arrows)");
            std::string ph = r.text(o, "phase", w);
            if (ph != "down" && ph != "up") r.fail(w + ".phase", "expected \"down\" or \"up\"");
            ev.down = ph == "down";
        } else if (auto j = e.find("joystick"); j != e.end()) {
            const std::string w = where + ".joystick";
            const Json& o = r.object(*j, w);
            ev.kind = InputScriptEvent::Kind::Joystick;
            // A person's stick needs no name (it is their pad's left stick).
            ev.name = ev.player > 0 && !o.contains("name") ? std::string("Player") : r.text(o, "name", w);
            double x = r.number(o, "x", w), y = r.number(o, "y", w);
            // Each axis is checked by itself, so a corner such as (1, 1) passes although its
            // length is above 1.
            if (x < -1 || x > 1 || y < -1 || y > 1) r.fail(w, "axis values must be within -1..1");
            ev.value = {static_cast<float>(x), static_cast<float>(y)};
        } else if (auto pd = e.find("pad"); pd != e.end()) {
            ReadPad(r, r.object(*pd, where + ".pad"), where + ".pad", ev);
        } else if (auto a = e.find("app"); a != e.end()) {
            ev.kind = InputScriptEvent::Kind::App;
            if (!a->is_string()) r.fail(where + ".app", "expected \"pause\", \"resume\" or \"quit\"");
            // `name` carries the app command here and the typed text in the next branch; Deliver
            // reads it according to the kind.
            ev.name = a->get<std::string>();
            if (ev.name != "pause" && ev.name != "resume" && ev.name != "quit")
                r.fail(where + ".app", "unknown app event \"" + ev.name + "\" (pause, resume or quit)");
        } else if (auto x = e.find("text"); x != e.end()) {
            ev.kind = InputScriptEvent::Kind::Text;
            if (!x->is_string()) r.fail(where + ".text", "expected the typed text (UTF-8)");
            ev.name = x->get<std::string>();
        }
        s.events.push_back(ev);
    }
    // The file may list events in any order. The stable sort keeps the file order for equal times,
    // so a key's down and up both written at t = 1 are still pushed in that order.
    std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    return s;
}

InputScript InputScript::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        // Reading is limited to kMaxBytes. Both kinds of read failure are turned into DataError,
        // so callers see the same type as for bad content.
        bytes = ReadWholeFile(path, kMaxBytes);
    } catch (const FormatError& e) {
        throw DataError(path, "",
                        std::string(e.what()) + " (scripts are regular files of at most " +
                            std::to_string(kMaxBytes >> 20) + " MiB)");
    } catch (const std::filesystem::filesystem_error& e) {
        throw DataError(path, "", "cannot read the file: " + e.code().message());
    }
    return Parse(std::string(bytes.begin(), bytes.end()), path);
}

ScriptedInput::ScriptedInput(InputScript script, std::function<void(const std::string&)> onApp)
    : script_(std::move(script)), onApp_(std::move(onApp)) {}

// Lets a caller see when the next event is due without delivering it.
double ScriptedInput::nextTime() const { return finished() ? -1.0 : script_.events[next_].t; }

// Pushes every event due by `now` and returns how many it took from the script. After a long frame
// several may be due, and they all go out in this one call, in time order.
int ScriptedInput::Deliver(double now, InputSystem& input) {
    int n = 0;
    // Lifts the A presses made for other players' clicks in the previous call. Doing this before
    // the loop matters: if the same person clicks again now, the release is queued ahead of the
    // new press, which then counts as a fresh one.
    for (int id : release_) input.PushPadButton(id, PadButton::A, false);
    release_.clear();
    // The small tolerance absorbs rounding in summed frame times. Ten steps of 0.1 add up to
    // slightly less than 1, yet an event at t = 1 is still delivered on the tenth.
    while (next_ < script_.events.size() && script_.events[next_].t <= now + 1e-9) {
        // The index moves on before the event is handled, so an event is not delivered a second
        // time.
        const auto& e = script_.events[next_++];
        ++n;
        using K = InputScriptEvent::Kind;
        if (e.player > 0) {
            // Each person gets a pad id of their own, the base plus the player number. No connect
            // event is needed, since the first button or axis event creates the pad.
            const int id = InputScriptEvent::kPersonPadBase + e.player;
            if (e.kind == K::Joystick) {
                input.PushPadAxis(id, PadAxis::LeftX, e.value.x);
                input.PushPadAxis(id, PadAxis::LeftY, e.value.y);
            } else if (e.kind == K::Click) {
                // The click's position is not used for another player; it is simply a press of A,
                // held until the next call so that the button is seen held for a frame.
                input.PushPadButton(id, PadButton::A, true);
                release_.push_back(id);
            }
            continue;
        }
        switch (e.kind) {
            case K::Touch: input.PushTouch(e.id, e.phase, e.position); break;
            case K::Click: input.PushTap(e.position); break;
            case K::Button: input.PushButtonTap(e.name); break;
            case K::Key: input.PushKey(e.key, e.down); break;
            case K::Text: input.PushText(e.name); break;
            // A joystick value stays set until a later event for the same name replaces it, so a
            // script has to send (0, 0) to centre the stick.
            case K::Joystick: input.SetJoystick(e.name, e.value); break;
            case K::PadButton: input.PushPadButton(e.pad, e.padButton, e.down); break;
            case K::PadAxis: input.PushPadAxis(e.pad, e.padAxis, e.axisValue); break;
            case K::PadConnect: input.PushPadConnected(e.pad, e.name, e.down); break;
            case K::PadRemove: input.PushPadRemoved(e.pad); break;
            case K::App:
                // The callback is optional. Without one, pause and resume have no effect, while a
                // quit still ends this call.
                if (onApp_) onApp_(e.name);
                if (e.name == "quit") return n;  // nothing after a quit
                break;
        }
    }
    return n;
}

}  // namespace engine

/*
 * Owns the application's single SDL window with its OpenGL 3.3 core context, and turns SDL events
 * into the engine's own. Open() checks that a display may be reachable, starts SDL video, creates
 * window and context, and publishes the result through g_current, which the destructor clears.
 * PumpEvents() and WaitEvents() feed Dispatch(), which calls raw listeners first and then passes
 * translated events to the neutral ones. Pointer positions go through WindowToScreen(), which
 * undoes display scaling and the centring done by screenViewport(). Impl::windowed remembers the
 * normal placement so that leaving fullscreen can restore it.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/GlBackend.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Not owning: Open() hands the window to its caller, and the destructor resets this so that
// another can be opened.
Window* g_current = nullptr;
std::function<void()> g_displayLost;

// Xlib calls this when the connection to the X server breaks (the session ended, the server
// died); it must not return, or Xlib ends the process without the app's quit step.
int OnXConnectionLost(void*) {
    // The handler may use the dead connection and land here again, so the flag is set before the
    // call and the handler runs only once.
    static bool once = false;
    if (!once && g_displayLost) {
        once = true;
        g_displayLost();
    }
    // _exit skips exit handlers and static destructors, and with them the usual stdio flush, so
    // buffered output is written first.
    std::fflush(nullptr);
    _exit(0);
}

/// Routes a broken X connection to the display-lost handler (x11 video driver only). libX11 is
/// the one SDL already loaded, reached without linking it.
void WatchXConnection() {
    // The driver is known only once SDL video is running, so this must be called after that.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // RTLD_NOLOAD gives a handle only if the library is already in the process; otherwise the
    // result is null and there is nothing to watch.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(OnXConnectionLost);
    dlclose(x11);  // SDL keeps its own reference
}

std::string KeyName(SDL_Keycode k) {
    // SDL's letter keycodes are consecutive, as are its digits, so the distance from the first one
    // gives the character: SDLK_c is 2 past SDLK_a and becomes "C".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    switch (k) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_UP:
            return "UpArrow";
        case SDLK_DOWN:
            return "DownArrow";
        case SDLK_LEFT:
            return "LeftArrow";
        case SDLK_RIGHT:
            return "RightArrow";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_F1:
            return "F1";
        case SDLK_F2:
            return "F2";
        case SDLK_F3:
            return "F3";
        case SDLK_F11:
            return "F11";
        default:
            // An empty name makes Dispatch() withhold the key from neutral listeners; raw
            // listeners have already received it.
            return {};
    }
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int msaaSamples = 0;
    // Just one of the two callbacks is set, depending on whether AddListener() or AddRawListener()
    // made the entry.
    struct Listener {
        int token;
        std::function<void(const WindowEvent&)> neutral;
        std::function<void(const SDL_Event&)> raw;
    };
    std::vector<Listener> listeners;
    int nextToken = 1;
    /// The last size and place seen while not fullscreen.
    Rect windowed;
    void NoteWindowed() {
        // The size in these states is not the one to go back to, so the remembered rectangle stays
        // as it was. Desktop fullscreen contains the SDL_WINDOW_FULLSCREEN bit and is caught too.
        if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        windowed = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    }
};

namespace {
std::string Env(const char* name) {
    // An unset variable and an empty one both come back as an empty string, so callers treat them
    // alike.
    const char* v = std::getenv(name);
    return v ? v : "";
}

/// Why no display can be reached, or empty when one may be; limits SDL to the display servers
/// the environment names (so a missing one prints nothing of its own).
std::string NoDisplayReason() {
    if (!Env("SDL_VIDEODRIVER").empty()) return {};  // the user chose a driver: let SDL try it
    const std::string x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
    // A relative Wayland socket lives in XDG_RUNTIME_DIR; without it nothing can be reached.
    const bool waylandUsable = !wayland.empty() && (wayland[0] == '/' || !Env("XDG_RUNTIME_DIR").empty());
    if (x.empty() && wayland.empty()) return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
    if (x.empty() && !waylandUsable)
        return "no display: WAYLAND_DISPLAY=" + wayland + " but XDG_RUNTIME_DIR is not set";
    // The hint only works if set before SDL video starts. When both servers are usable, x11 is
    // tried before wayland.
    if (x.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    else if (!waylandUsable)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    return {};
}

std::string UnreachableReason(const std::string& sdlError) {
    std::string where;
    // With both variables set the text reads like "no display answers at WAYLAND_DISPLAY=wayland-0
    // or DISPLAY=:0", followed by SDL's message if there is one.
    if (!Env("WAYLAND_DISPLAY").empty()) where = "WAYLAND_DISPLAY=" + Env("WAYLAND_DISPLAY");
    if (!Env("DISPLAY").empty()) where += (where.empty() ? "" : " or ") + std::string("DISPLAY=") + Env("DISPLAY");
    std::string r = "no display answers at " + where;
    if (!sdlError.empty()) r += ": " + sdlError;
    return r;
}

/// The video drivers that show nothing on a desktop; SDL falls back to them when no display
/// answers.
bool InvisibleDriver(const char* name) {
    return name &&
           (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

/// Whether a window of `w` x `h` at (`x`, `y`) shows at least a grabbable strip on a display.
bool OnSomeDisplay(int x, int y, int w) {
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b;
        // Falls back to the full bounds when the usable area cannot be read; a display is skipped
        // only if both queries fail.
        if (SDL_GetDisplayUsableBounds(i, &b) != 0 && SDL_GetDisplayBounds(i, &b) != 0) continue;
        // The title bar's middle must be on the display.
        const int cx = x + w / 2, ty = y + 8;
        // On a display starting at (0, 0), a window 800 wide at x = -300 has its middle at 100 and
        // passes, while x = -500 gives -100 and fails.
        if (cx >= b.x && cx < b.x + b.w && ty >= b.y && ty < b.y + b.h) return true;
    }
    return false;
}
}  // namespace

// The aspect is width over height. For a 1920 x 1080 desktop and 0.5625, the limits are 1440 x
// 810, so h = 810 and w = 455.6, giving 456 x 810. An aspect that is zero, negative or not finite
// gives the plain three quarters of both sides.
Vector2 Window::ComfortableSize(int desktopW, int desktopH, float aspect) {
    // A desktop of unknown size gets a fixed portrait window.
    if (desktopW <= 0 || desktopH <= 0) return Vector2(540, 960);
    const float dw = static_cast<float>(desktopW) * 0.75f, dh = static_cast<float>(desktopH) * 0.75f;
    float w = dw, h = dh;
    if (aspect > 0 && std::isfinite(aspect)) {
        // The largest window of that shape inside three quarters of the desktop.
        h = std::min(dh, dw / aspect);
        w = h * aspect;
    }
    // The minimum of 64 is applied to each side separately, so a very narrow shape can lose its
    // aspect here.
    return Vector2(std::max(64.0f, std::round(w)), std::max(64.0f, std::round(h)));
}

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    if (g_current) {
        error = "a window is already open";
        return nullptr;
    }
    // Mouse clicks stay mouse events; touch screens give finger events of their own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The app handles SIGINT and SIGTERM itself (they run its quit step).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Must run before SDL video starts, because it also sets the driver hint.
    if (std::string why = NoDisplayReason(); !why.empty()) {
        error = why;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // When the user chose the driver, the display variables do not explain the failure, so
        // SDL's message is reported alone.
        error = Env("SDL_VIDEODRIVER").empty() ? UnreachableReason(SDL_GetError()) : std::string(SDL_GetError());
        if (error.empty()) error = "no video device";
        return nullptr;
    }
    // SDL can start successfully on a driver that shows nothing. That counts as a failure unless
    // the user asked for a driver by name.
    if (Env("SDL_VIDEODRIVER").empty() && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = UnreachableReason("");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (s.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                   (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int width = s.width, height = s.height;
    // If either side is missing, both are replaced, so a lone width or height from the settings is
    // not kept.
    if (width <= 0 || height <= 0) {
        SDL_Rect b{0, 0, 0, 0};
        // If both queries fail, b stays zero and ComfortableSize() returns its fixed fallback.
        if (SDL_GetDisplayUsableBounds(0, &b) != 0) SDL_GetDisplayBounds(0, &b);
        const Vector2 c = ComfortableSize(b.w, b.h, s.comfortableAspect);
        width = static_cast<int>(c.x);
        height = static_cast<int>(c.y);
    }
    int wx = SDL_WINDOWPOS_CENTERED, wy = SDL_WINDOWPOS_CENTERED;
    // A saved place is used only when both coordinates are given and the title bar would be
    // reachable, for example not after a monitor was unplugged; otherwise the window is centred.
    if (s.x && s.y && OnSomeDisplay(*s.x, *s.y, width)) {
        wx = *s.x;
        wy = *s.y;
    }
    impl->msaaSamples = std::max(0, s.msaaSamples);
    {
        // Anti-aliasing happens in the renderer's own off-screen target, not in the window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        impl->window = SDL_CreateWindow(s.title.c_str(), wx, wy, std::max(1, width), std::max(1, height), flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        if (!impl->context) {
            // The message is copied before the window is destroyed, since later SDL calls may
            // overwrite it.
            error = SDL_GetError();
            if (impl->window) SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
        }
    }
    if (!impl->context) {
        if (error.empty()) error = "cannot create an OpenGL 3.3 context";
        // Balances the SDL_InitSubSystem() above; no Window exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    WatchXConnection();
    // Adaptive vsync first, plain vsync next; without either the frame loop still runs.
    if (s.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    // Gives a window opened in fullscreen something to return to, as NoteWindowed() then records
    // nothing. The centring constant is a marker, not a coordinate, so 0 is stored in its place.
    impl->windowed = Rect(static_cast<float>(wx == SDL_WINDOWPOS_CENTERED ? 0 : wx),
                          static_cast<float>(wy == SDL_WINDOWPOS_CENTERED ? 0 : wy), static_cast<float>(width),
                          static_cast<float>(height));
    impl->NoteWindowed();
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    g_current = w.get();
    return w;
}

Window* Window::current() {
    return g_current;
}

void Window::SetDisplayLostHandler(std::function<void()> handler) {
    g_displayLost = std::move(handler);
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The context goes before its window, and both before the video subsystem they depend on.
Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (g_current == this) g_current = nullptr;
}

void Window::Swap() {
    SDL_GL_SwapWindow(impl_->window);
}

Vector2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Vector2(static_cast<float>(w), static_cast<float>(h));
}

Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return Vector2(static_cast<float>(w), static_cast<float>(h));
}

// Fits the Screen size into the drawable at one scale and centres it, leaving bars on the sides
// that do not match. A 1080 x 1920 screen in a 1920 x 1080 drawable has scale 0.5625, so the
// result is 608 x 1080 at x = 656, y = 0. If either size is empty, the whole drawable is returned.
Rect Window::screenViewport() const {
    const Vector2 d = drawableSize();
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (sw <= 0 || sh <= 0 || d.x <= 0 || d.y <= 0) return Rect(0, 0, d.x, d.y);
    const float scale = std::min(d.x / sw, d.y / sh);
    const float w = std::floor(sw * scale + 0.5f), h = std::floor(sh * scale + 0.5f);
    return Rect(std::floor((d.x - w) * 0.5f), std::floor((d.y - h) * 0.5f), w, h);
}

// Converts window units with a top-left origin to Screen pixels with a bottom-left origin. Using
// that same viewport and a 960 x 540 window on a double-density display, (480, 135) becomes pixel
// (960, 270), 810 from the bottom, and so (540, 1440). Points on the bars give values outside the
// Screen range and are not clamped.
Vector2 Window::WindowToScreen(float x, float y) const {
    const Vector2 ws = size(), d = drawableSize();
    const float px = ws.x > 0 ? x * d.x / ws.x : x;
    const float pyTop = ws.y > 0 ? y * d.y / ws.y : y;
    const Rect v = screenViewport();
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (v.width <= 0 || v.height <= 0) return Vector2();
    const float fromBottom = d.y - pyTop;
    return Vector2((px - v.x) / v.width * sw, (fromBottom - v.y) / v.height * sh);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Returns the state the window is really in, which differs from the request if SDL could not
// switch.
bool Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return on;
    // Has to happen before the switch, because NoteWindowed() ignores a fullscreen window.
    if (on) impl_->NoteWindowed();
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on && impl_->windowed.width > 0 && impl_->windowed.height > 0) {
        // Back to the size and place it had before.
        SDL_SetWindowSize(impl_->window, static_cast<int>(impl_->windowed.width),
                          static_cast<int>(impl_->windowed.height));
        SDL_SetWindowPosition(impl_->window, static_cast<int>(impl_->windowed.x), static_cast<int>(impl_->windowed.y));
    }
    return fullscreen();
}

Vector2 Window::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// Refreshes first, so the result is current for a normal window and the last remembered placement
// for a fullscreen, maximized or minimized one.
Rect Window::windowedPlacement() const {
    impl_->NoteWindowed();
    return impl_->windowed;
}

// The position is checked against the clamped width, since that decides where the title bar's
// middle falls. Giving only one coordinate centres the window.
void Window::Place(int width, int height, std::optional<int> x, std::optional<int> y) {
    width = std::max(64, width);
    height = std::max(64, height);
    SDL_SetWindowSize(impl_->window, width, height);
    if (x && y && OnSomeDisplay(*x, *y, width))
        SDL_SetWindowPosition(impl_->window, *x, *y);
    else
        SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    impl_->NoteWindowed();
}

void Window::Show() {
    SDL_ShowWindow(impl_->window);
    SDL_RaiseWindow(impl_->window);
}

int Window::AddListener(std::function<void(const WindowEvent&)> l) {
    // The entry stores the token before it is incremented, so it matches the one returned. Tokens
    // start at 1 and are shared with raw listeners, so RemoveListener() needs no second kind.
    impl_->listeners.push_back({impl_->nextToken, std::move(l), nullptr});
    return impl_->nextToken++;
}

int Window::AddRawListener(std::function<void(const SDL_Event&)> l) {
    impl_->listeners.push_back({impl_->nextToken, nullptr, std::move(l)});
    return impl_->nextToken++;
}

void Window::RemoveListener(int token) {
    auto& v = impl_->listeners;
    // An unknown token removes nothing.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Impl::Listener& l) { return l.token == token; }), v.end());
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
}

void Window::WaitEvents(int timeoutMs) {
    SDL_Event e;
    // SDL takes a negative timeout as waiting without limit, so it is raised to 0. After the first
    // event the rest of the queue is drained without waiting.
    if (SDL_WaitEventTimeout(&e, std::max(0, timeoutMs))) {
        Dispatch(e);
        PumpEvents();
    }
}

void Window::Dispatch(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        impl_->NoteWindowed();
    // Listeners may add or remove listeners: work on a copy.
    const auto listeners = impl_->listeners;
    // Raw listeners see each event, including those with no translation below. Because the list is
    // a copy, a listener removed during this event can still be called for it, and one added
    // starts with the next.
    for (const auto& l : listeners) {
        if (l.raw) l.raw(e);
    }
    WindowEvent ev;
    bool have = true;
    const Vector2 ws = size();
    auto place = [&](float x, float y) {
        ev.position = WindowToScreen(x, y);
        // The borders count as inside, so a position exactly at the Screen's width or height is
        // still on screen.
        ev.onScreen = ev.position.x >= 0 && ev.position.y >= 0 &&
                      ev.position.x <= static_cast<float>(Screen::width()) &&
                      ev.position.y <= static_cast<float>(Screen::height());
    };
    switch (e.type) {
        case SDL_QUIT:
            ev.type = WindowEvent::Type::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL normally follows the closing of the last window with SDL_QUIT, so one
                    // close can deliver Quit twice and listeners should tolerate that.
                    ev.type = WindowEvent::Type::Quit;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ev.type = WindowEvent::Type::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.type = WindowEvent::Type::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    ev.type = WindowEvent::Type::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    ev.type = WindowEvent::Type::Restored;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = WindowEvent::Type::Resized;
                    // This size is in drawable pixels, which on a high-density display is larger
                    // than the window size in the SDL event.
                    ev.size = drawableSize();
                    break;
                default:
                    have = false;
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped, since the same touch arrives as a finger
            // event and would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                have = false;
                break;
            }
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
            // Left is 0 and right is 1; the middle button and any extra ones all become 2.
            ev.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            place(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                have = false;
                break;
            }
            ev.type = WindowEvent::Type::PointerMove;
            place(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            ev.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::FingerDown
                      : e.type == SDL_FINGERUP ? WindowEvent::Type::FingerUp
                                               : WindowEvent::Type::FingerMove;
            ev.fingerId = static_cast<long long>(e.tfinger.fingerId);
            // SDL reports fingers as fractions of the window, so they are scaled to window units
            // first: 0.5 across a 960 wide window is 480.
            place(e.tfinger.x * ws.x, e.tfinger.y * ws.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            ev.key = KeyName(e.key.keysym.sym);
            ev.repeat = e.key.repeat != 0;
            // Keys that KeyName() does not know are not passed on.
            have = !ev.key.empty();
            break;
        case SDL_MOUSEWHEEL:
            ev.type = WindowEvent::Type::Wheel;
            // The precise values keep the fractions of a step that touchpads and smooth wheels
            // report.
            ev.wheel = Vector2(e.wheel.preciseX, e.wheel.preciseY);
            break;
        default:
            have = false;
            break;
    }
    if (!have) return;
    for (const auto& l : listeners) {
        if (l.neutral) l.neutral(ev);
    }
}

std::unique_ptr<RenderBackend> Window::CreateBackend() {
    // The sample count was stored by Open() because the window itself is created without
    // anti-aliasing.
    return CreateGlBackend(*this, impl_->msaaSamples);
}

}  // namespace engine

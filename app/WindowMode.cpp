#include "app/WindowMode.h"

#include <cstdio>
#include <cstdlib>

namespace app {

int RunWindowMode(const AppOptions& options) {
    (void)options;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "wobbet: cannot open a window (no display); run `wobbet --headless` to play without one\n");
        return 1;
    }
    std::fprintf(stderr, "wobbet: this build has no window support yet; run `wobbet --headless`\n");
    return 1;
}

}  // namespace app

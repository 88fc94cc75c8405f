#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/RunConfig.h"

namespace engine {

namespace {
bool g_override = false;
int g_width = 0, g_height = 0;
}  // namespace

int Screen::width() { return g_override ? g_width : std::max(0, RunConfig::current().screenWidth); }
int Screen::height() { return g_override ? g_height : std::max(0, RunConfig::current().screenHeight); }

void Screen::SetSize(int w, int h) {
    g_override = true;
    g_width = std::max(0, w);
    g_height = std::max(0, h);
}

void Screen::ResetSize() { g_override = false; }

}  // namespace engine

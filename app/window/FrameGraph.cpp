/*
 * Draws the frame-time graph as plain quads and one text line into the frame's 2D list.
 * FrameGraphSystem::OnRender handles the toggle key and passes its FrameStats and the logical
 * screen size to DrawFrameGraph, which keeps no state between frames.
 */
#include "app/window/FrameGraph.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace app {

void DrawFrameGraph(const FrameStats& stats, engine::DrawList2D& list, float screenWidth, float screenHeight) {
    using engine::Color;
    using engine::Rect;
    // Sizes scale with the shorter side: at 1080x1920 unit is 1, so the graph is 720 wide and 200
    // high with its base at y = 1580. Larger y is higher up.
    const float unit = std::min(screenWidth, screenHeight) / 1080.0f;  // one pixel of a 1080-wide screen
    const float w = std::min(screenWidth - 40 * unit, 720 * unit), h = 200 * unit;
    const float x0 = 20 * unit, y0 = screenHeight - h - 140 * unit;
    list.AddQuad(Rect(x0, y0, w, h + 56 * unit), Color(0, 0, 0, 0.6f));
    // 50 ms fills the graph's height.
    const float msToPx = h / 50.0f;
    // With h = 200 the lines sit about 67 and 133 above the base.
    for (float ms : {1000.0f / 60, 1000.0f / 30}) {
        list.AddQuad(Rect(x0, y0 + ms * msToPx, w, 2 * unit), Color(1, 1, 1, 0.45f));
    }
    const auto& frames = stats.recent();
    const float bar = w / static_cast<float>(FrameStats::kHistory);
    // Aligned right, so the newest bar ends at the right edge: 100 frames of 3 units each start
    // 420 into a 720 wide graph.
    float x = x0 + w - bar * static_cast<float>(frames.size());
    for (const FrameSample& s : frames) {
        const float ms = static_cast<float>(s.interval * 1000);
        // The first limit is 18.2 ms rather than 16.7, so slight jitter at 60 fps stays green; 25
        // ms is yellow and 40 ms red.
        const Color c = ms <= 1000.0f / 55   ? Color(0.35f, 0.9f, 0.45f, 1)
                        : ms <= 1000.0f / 30 ? Color(1, 0.8f, 0.2f, 1)
                                             : Color(1, 0.3f, 0.25f, 1);
        list.AddQuad(Rect(x, y0, std::max(1.0f, bar - 1), std::min(h, ms * msToPx)), c);
        x += bar;
    }
    char text[160];
    const FrameSample* last = frames.empty() ? nullptr : &frames.back();
    std::snprintf(text, sizeof text, "%.0f fps   %s   %d draws   %.1f ms cpu%s", stats.fps(),
                  last ? engine::ToString(last->tier) : "-", last ? last->cost.drawCalls : 0,
                  last ? last->cost.cpuTotalMs() : 0.0, "");
    if (last && last->cost.gpuValid) {
        // GPU times are appended over the terminator, with only the space left in the buffer.
        const std::size_t len = std::char_traits<char>::length(text);
        std::snprintf(text + len, sizeof text - len, "   %.1f ms gpu", last->cost.gpuTotalMs());
    }
    list.AddText(*engine::Font::DefaultBold(), text, Rect(x0 + 12 * unit, y0 + h + 4 * unit, w - 24 * unit, 48 * unit),
                 34 * unit, Color::white(), engine::TextAnchor::MiddleLeft);
}

void FrameGraphSystem::OnRender() {
    // Read before the early return, or a hidden graph could not be switched on again.
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) visible = !visible;
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    if (!visible || !stats || !rs || !rs->drawing()) return;
    DrawFrameGraph(*stats, rs->drawList(), static_cast<float>(engine::Screen::width()),
                   static_cast<float>(engine::Screen::height()));
}

}  // namespace app

#pragma once
#include <functional>

#include "app/window/FrameStats.h"
#include "engine/core/Engine.h"

namespace engine {
class DrawList2D;
}

namespace app {

/// The frame-time graph of the debug view (F3): the last frames as bars against lines at 60 and
/// 30 frames a second, with the frame rate, the quality tier and the draw calls, drawn over
/// everything at the top of the screen.
void DrawFrameGraph(const FrameStats& stats, engine::DrawList2D& list, float screenWidth, float screenHeight);

/// Shows the graph while the debug view is on (F3 toggles it) in the frame's 2D list, after the
/// UI and before the render; tells the frame driver when a scene has loaded.
class FrameGraphSystem : public engine::EngineSystem {
public:
    int priority() const override { return 990; }
    void OnRender() override;
    void OnSceneLoaded(engine::Scene&) override {
        if (onSceneLoaded) onSceneLoaded();
    }
    bool visible = false;
    const FrameStats* stats = nullptr;
    std::function<void()> onSceneLoaded;
};

}  // namespace app

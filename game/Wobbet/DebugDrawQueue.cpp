#include "game/Wobbet/DebugDrawQueue.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

using engine::Color;
using engine::Vector3;

// Each operation packages its shape into a drawing callback; the colour travels beside it.
// The callbacks draw nothing yet: the debug view keeps them so a renderer of debug shapes (or
// a test) can walk `drawers`.

void DebugDrawQueue::DrawSphere(Vector3 position, float size, Color color, float duration) {
    Draw([position, size] { (void)position, (void)size; }, color, duration);
}
void DebugDrawQueue::DrawWireSphere(Vector3 position, float size, Color color, float duration) {
    Draw([position, size] { (void)position, (void)size; }, color, duration);
}
void DebugDrawQueue::DrawCube(Vector3 center, Vector3 size, Color color, float duration) {
    Draw([center, size] { (void)center, (void)size; }, color, duration);
}
void DebugDrawQueue::DrawWireCube(Vector3 center, Vector3 size, Color color, float duration) {
    Draw([center, size] { (void)center, (void)size; }, color, duration);
}
void DebugDrawQueue::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
    Draw([from, to] { (void)from, (void)to; }, color, duration);
}
void DebugDrawQueue::DrawRay(Vector3 origin, Vector3 direction, Color color, float duration) {
    Draw([origin, direction] { (void)origin, (void)direction; }, color, duration);
}

void DebugDrawQueue::Draw(std::function<void()> drawer, Color /*color*/, float duration) {
    if (!debugView_ || !drawer) return;
    drawers.emplace_back(std::move(drawer), engine::Time::realtimeSinceStartup() + std::max(duration, 0.0f));
}

void DebugDrawQueue::SetDebugView(bool on) {
    debugView_ = on;
    if (!on) drawers.clear();
}

void DebugDrawQueue::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) SetDebugView(!debugView_);
}

void DebugDrawQueue::LateUpdate() {
    if (drawers.empty()) return;
    // Shapes live at least the frame they were sent in.
    for (auto& d : drawers)
        if (d.drawCallback) d.drawCallback();
    const float now = engine::Time::realtimeSinceStartup();
    drawers.erase(std::remove_if(drawers.begin(), drawers.end(), [now](const DebugDrawer& d) { return d.finishTime < now; }),
                  drawers.end());
}

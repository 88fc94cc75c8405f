#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Tamsel/Core/ManagerSingleton.h"

/// One kept debug shape: what draws it and until when (real seconds since start-up).
struct DebugDrawer {
    float finishTime = 0.0f;
    std::function<void()> drawCallback;
    DebugDrawer() = default;
    DebugDrawer(std::function<void()> callback, float finish) : finishTime(finish), drawCallback(std::move(callback)) {}
};

/// The debug-draw queue the fighters, the AI and the hazards send shapes to (persistent
/// singleton). In play it discards every request; with the debug view on (key F3, or
/// `SetDebugView(true)`) it keeps each shape until its duration has passed (at least the frame it
/// came in) and draws it as thin lines over the picture (spheres as circles facing the camera,
/// cubes as their edges). It never affects play.
///
/// Callers reach it through `DebugDrawQueue::Get()`, which is null when no scene created the
/// queue: the static Draw* helpers below do nothing then.
class DebugDrawQueue : public Tamsel::ManagerSingleton<DebugDrawQueue> {
public:
    /// Kept shapes (empty while the debug view is off).
    std::vector<DebugDrawer> drawers;

    void DrawSphere(engine::Vector3 position, float size, engine::Color color, float duration);
    void DrawWireSphere(engine::Vector3 position, float size, engine::Color color, float duration);
    void DrawCube(engine::Vector3 center, engine::Vector3 size, engine::Color color, float duration);
    void DrawWireCube(engine::Vector3 center, engine::Vector3 size, engine::Color color, float duration);
    void DrawLine(engine::Vector3 from, engine::Vector3 to, engine::Color color, float duration);
    void DrawRay(engine::Vector3 origin, engine::Vector3 direction, engine::Color color, float duration);
    /// Takes a packaged request: discarded unless the debug view is on.
    void Draw(std::function<void()> drawer, engine::Color color, float duration);

    /// The live queue or null.
    static DebugDrawQueue* Get() { return instance.get(); }
    bool debugView() const { return debugView_; }
    void SetDebugView(bool on);

    /// The queue when it keeps shapes (exists and the debug view is on), else null.
    static DebugDrawQueue* Viewing() {
        DebugDrawQueue* q = Get();
        return q && q->debugView_ ? q : nullptr;
    }
    // Forms for callers, with duration 0: nothing at all happens (not even packaging the shape)
    // without a queue or with the debug view off.
    static void Sphere(engine::Vector3 p, float size, engine::Color c) { if (auto* q = Viewing()) q->DrawSphere(p, size, c, 0); }
    static void WireSphere(engine::Vector3 p, float size, engine::Color c) { if (auto* q = Viewing()) q->DrawWireSphere(p, size, c, 0); }
    static void Cube(engine::Vector3 p, engine::Vector3 size, engine::Color c) { if (auto* q = Viewing()) q->DrawCube(p, size, c, 0); }
    static void Line(engine::Vector3 a, engine::Vector3 b, engine::Color c) { if (auto* q = Viewing()) q->DrawLine(a, b, c, 0); }
    static void Ray(engine::Vector3 o, engine::Vector3 d, engine::Color c) { if (auto* q = Viewing()) q->DrawRay(o, d, c, 0); }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool debugView_ = false;
    std::vector<engine::Color> colors_;  // beside `drawers`, one per kept shape
};

#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Outline;
class RectMask2D;

/// Keeps the canvases of the running engine: fits screen-space canvases to the screen, arranges
/// layout groups, draws every canvas into the frame's 2D list (before the render system draws
/// it) and answers ray casts. Created on first use together with the EventSystem.
class CanvasSystem : public EngineSystem {
public:
    CanvasSystem();
    ~CanvasSystem() override;

    /// The current engine's canvas system, created (with the EventSystem) on first use.
    static CanvasSystem& Get();
    /// The current engine's canvas system if it exists.
    static CanvasSystem* Find();

    /// Before the render system (which draws the list and clears it).
    int priority() const override { return -50; }
    void OnRender() override;

    /// Fits screen-space canvases to the screen, projects world-space ones, arranges layout groups.
    void Rebuild();
    /// Draws every active canvas into `list`, back to front.
    void Draw(DrawList2D& list);
    /// The graphics under a screen point, top first (only raycast targets of canvases that catch
    /// pointer events, outside CanvasGroups that let them pass).
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;

    /// The logical screen size in pixels.
    Vector2 screenSize() const;

    /// Projects a world point to the screen for world-space canvases: returns false when it is
    /// not visible; `pixelsPerUnit` is the on-screen size of one world unit at that point. The
    /// default uses the main camera.
    using Projector = std::function<bool(Vector3 world, Vector2& screen, float& pixelsPerUnit)>;
    void SetProjector(Projector p) { projector_ = std::move(p); }

    /// The list the UI drew into last when no render system takes it (headless unit tests).
    const DrawList2D& ownDrawList() const { return ownList_; }

    // Registration (canvases and buttons do this themselves).
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void RegisterButton(Button* b);
    void UnregisterButton(Button* b);
    /// Root canvases in draw order (back to front).
    std::vector<Canvas*> DrawOrder() const;

    /// The UI parts of one object: graphics in the order they were added, its group, mask,
    /// layout groups and canvas. Parts register themselves, so walking a canvas tree looks each
    /// object up once instead of searching its components.
    struct Node {
        std::vector<Graphic*> graphics;
        std::vector<LayoutGroup*> layouts;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        Outline* outline = nullptr;
        LayoutElement* layoutElement = nullptr;
        bool empty() const {
            return graphics.empty() && layouts.empty() && !group && !mask && !canvas && !scaler && !outline &&
                   !layoutElement;
        }
    };
    /// The object's UI parts, or null when it has none.
    const Node* NodeOf(const GameObject* go) const;
    void AddPart(Component* c);
    void RemovePart(Component* c);

private:
    bool Project(Vector3 world, Vector2& screen, float& ppu) const;

    std::unordered_map<const GameObject*, Node> nodes_;
    std::vector<Canvas*> canvases_;
    std::vector<Button*> buttons_;
    Projector projector_;
    DrawList2D ownList_;
};

}  // namespace engine

/*
 * Indexes the UI parts by game object and drives each frame from that index: OnRender sizes and
 * places the root canvases, arranges layouts, then draws. Layout, drawing and ray casts share one
 * depth-first Walk, which carries alpha, pointer blocking and clipping down from parent to child.
 * Rebuild has to run before Draw, because it stores the projection that world-space canvases are
 * drawn with. Ray casts take the same draw order and read it backwards, so what is painted last is
 * hit first.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// State gathered on the way down a canvas tree.
struct WalkState {
    // Product of the group alphas so far, each clamped to 0..1: a 0.5 group inside a 0.5 group
    // gives 0.25.
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    // In screen pixels; meaningful only while `clipped` is set.
    Rect clip;
};

bool Usable(const Component* c) { return c && c->alive(); }

/// Applies the CanvasGroup and RectMask2D of an object to the state.
void Enter(GameObject* go, const CanvasSystem::Node& n, const Canvas& canvas, WalkState& s) {
    if (CanvasGroup* g = n.group; g && g->alive() && g->enabled()) {
        // Drops what the groups above contributed before this group's own values are applied. The
        // clip is left alone, so masks above still cut.
        if (g->ignoreParentGroups) {
            s.alpha = 1.0f;
            s.blocksRaycasts = true;
        }
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        if (!g->blocksRaycasts) s.blocksRaycasts = false;
    }
    if (RectMask2D* m = n.mask; m && m->alive() && m->enabled()) {
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
            auto q = canvas.RootScreenCorners(*rt);
            // Takes the upright bounding box of the four corners, so a rotated mask clips to its
            // box and not to its slanted edges.
            float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
            for (auto& p : q) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            Rect r(x0, y0, x1 - x0, y1 - y0);
            // Nested masks can only narrow the area, since each one is intersected with the clip
            // inherited from above.
            s.clip = s.clipped ? IntersectRects(s.clip, r) : r;
            s.clipped = true;
        }
    }
}

// Nested canvases are left out because the walk from their root already reaches their graphics;
// listing them would draw those twice.
bool CanvasLive(const Canvas* c) {
    return Usable(c) && c->enabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas();
}

}  // namespace

/// Depth first over the active objects of a canvas tree; `visit(go, node, state)` for objects
/// with UI parts.
template <class F>
static void Walk(const CanvasSystem& cs, Transform* t, const Canvas& canvas, WalkState s, F& visit) {
    GameObject* go = t->gameObject();
    // An inactive object cuts off its whole subtree. The state is passed by value, so changes made
    // for one child do not leak to its siblings.
    if (!go->alive() || !go->activeSelf()) return;
    if (const CanvasSystem::Node* n = cs.NodeOf(go)) {
        Enter(go, *n, canvas, s);
        visit(go, *n, s);
    }
    for (Transform* c : t->children()) Walk(cs, c, canvas, s, visit);
}

CanvasSystem::CanvasSystem() = default;
CanvasSystem::~CanvasSystem() = default;

// Also creates the EventSystem, so the first canvas, button or other part that registers brings
// pointer handling with it.
CanvasSystem& CanvasSystem::Get() {
    Engine& e = Engine::current();
    CanvasSystem* cs = e.GetOrAddSystem<CanvasSystem>();
    e.GetOrAddSystem<EventSystem>();
    return *cs;
}

// Unlike Get, creates nothing and returns null without an engine or system, which is why the
// OnDetached handlers use it during teardown.
CanvasSystem* CanvasSystem::Find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->GetSystem<CanvasSystem>() : nullptr;
}

Vector2 CanvasSystem::screenSize() const {
    return {static_cast<float>(std::max(0, Screen::width())), static_cast<float>(std::max(0, Screen::height()))};
}

const CanvasSystem::Node* CanvasSystem::NodeOf(const GameObject* go) const {
    auto it = nodes_.find(go);
    return it == nodes_.end() ? nullptr : &it->second;
}

void CanvasSystem::AddPart(Component* c) {
    // Creates the node on the object's first part. Graphics and layouts collect in lists, while
    // the other kinds have one slot each, where a later part replaces the earlier one.
    Node& n = nodes_[c->gameObject()];
    if (auto* g = dynamic_cast<Graphic*>(c)) n.graphics.push_back(g);
    else if (auto* l = dynamic_cast<LayoutGroup*>(c)) n.layouts.push_back(l);
    else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) n.group = cg;
    else if (auto* m = dynamic_cast<RectMask2D*>(c)) n.mask = m;
    else if (auto* cv = dynamic_cast<Canvas*>(c)) n.canvas = cv;
    else if (auto* sc = dynamic_cast<CanvasScaler*>(c)) n.scaler = sc;
    else if (auto* o = dynamic_cast<Outline*>(c)) n.outline = o;
    else if (auto* le = dynamic_cast<LayoutElement*>(c)) n.layoutElement = le;
}

void CanvasSystem::RemovePart(Component* c) {
    auto it = nodes_.find(c->gameObject());
    if (it == nodes_.end()) return;
    Node& n = it->second;
    n.graphics.erase(std::remove(n.graphics.begin(), n.graphics.end(), c), n.graphics.end());
    n.layouts.erase(std::remove(n.layouts.begin(), n.layouts.end(), c), n.layouts.end());
    // A slot is cleared only if it still holds this very part, so removing a replaced one leaves
    // its successor in place.
    if (n.group == c) n.group = nullptr;
    if (n.mask == c) n.mask = nullptr;
    if (n.canvas == c) n.canvas = nullptr;
    if (n.scaler == c) n.scaler = nullptr;
    if (n.outline == c) n.outline = nullptr;
    if (n.layoutElement == c) n.layoutElement = nullptr;
    // The node goes with its last part, so NodeOf returns null again and Walk skips the visit for
    // that object.
    if (n.empty()) nodes_.erase(it);
}

void CanvasSystem::RegisterCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    AddPart(c);
}
void CanvasSystem::UnregisterCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
    RemovePart(c);
}
void CanvasSystem::RegisterButton(Button* b) {
    if (std::find(buttons_.begin(), buttons_.end(), b) == buttons_.end()) buttons_.push_back(b);
}
void CanvasSystem::UnregisterButton(Button* b) { buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), b), buttons_.end()); }

std::vector<Canvas*> CanvasSystem::DrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (CanvasLive(c)) out.push_back(c);
    // The stable sort keeps registration order among canvases with equal sortingOrder.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return aw;  // labels in the world under the screen overlay
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

bool CanvasSystem::Project(Vector3 world, Vector2& screen, float& ppu) const {
    if (projector_) return projector_(world, screen, ppu);
    Camera* cam = Camera::main();
    if (!cam || !cam->drawsSomething()) return false;
    Vector3 p = cam->WorldToScreenPoint(world);
    // Written as a negation so that a NaN depth is rejected along with points behind the camera.
    if (!(p.z > 0)) return false;
    // Projects a second point one world unit along the camera's up axis; its distance on screen is
    // the pixels per unit at that depth. From (400, 300) to (400, 350) gives 50.
    Vector3 q = cam->WorldToScreenPoint(world + cam->transform()->up());
    screen = {p.x, p.y};
    ppu = Vector2(q.x - p.x, q.y - p.y).magnitude();
    return ppu > 0;
}

void CanvasSystem::Rebuild() {
    const Vector2 screen = screenSize();
    std::vector<Canvas*> roots = DrawOrder();
    for (Canvas* c : roots) {
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
            const Node* node = NodeOf(c->gameObject());
            CanvasScaler* scaler = node ? node->scaler : nullptr;
            if (scaler && !scaler->alive()) scaler = nullptr;
            float s = (scaler && scaler->enabled()) ? scaler->ScaleFor(screen) : 1.0f;
            c->scaleFactor_ = s;
            rt->SetPivot(Vector2(0.5f, 0.5f));
            // The size is in canvas units and the scale turns it back into pixels. A 540 x 960
            // screen with the default scaler has s = 0.5, so the rect is 1080 x 1920 units,
            // centred at pixel (270, 480).
            rt->SetSizeDelta(Vector2(screen.x / s, screen.y / s));
            Vector3 sc = rt->localScale();
            if (sc.x != s || sc.y != s || sc.z != 1.0f) rt->SetLocalScale(Vector3(s, s, 1));
            Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
            Vector3 pos = rt->position();
            if (pos.x != centre.x || pos.y != centre.y || pos.z != 0) rt->SetPosition(centre);
        } else {
            c->projected_ = Project(rt->position(), c->rootScreen_, c->pixelsPerUnit_);
            // At 50 pixels per world unit and a world scale of 0.01, one canvas unit covers 0.5
            // pixels. An unprojected canvas gets 0.
            c->scaleFactor_ = c->projected_ ? c->pixelsPerUnit_ * std::abs(rt->lossyScale().y) : 0.0f;
        }
    }
    auto layout = [](GameObject*, const Node& n, const WalkState&) {
        // Walk visits a parent before its children, so outer groups arrange first. The loop runs
        // over a copy, which stays valid if Arrange changes the node's list.
        for (LayoutGroup* g : std::vector<LayoutGroup*>(n.layouts))
            if (g->alive() && g->enabled()) g->Arrange();
    };
    for (Canvas* c : roots) Walk(*this, c->transform(), *c, WalkState{}, layout);
}

void CanvasSystem::Draw(DrawList2D& list) {
    // Tints are set before any graphic is drawn, so they show in this same frame, and even a
    // zero-sized screen gets them updated.
    for (Button* b : std::vector<Button*>(buttons_))
        if (Usable(b)) b->UpdateTint();
    const Vector2 screen = screenSize();
    const bool noScreen = screen.x <= 0 || screen.y <= 0;  // a zero-sized screen shows nothing
    for (Canvas* c : DrawOrder()) {
        if (noScreen) break;
        if (c->renderMode == RenderMode::WorldSpace && !c->projected_) continue;
        // At most one clip is pushed at a time. The walk's clip already includes the masks above,
        // so each visited node pops the previous one and pushes its own instead of nesting them.
        bool clipping = false;
        auto visit = [&](GameObject*, const Node& n, const WalkState& s) {
            if (clipping) {
                list.PopClipRect();
                clipping = false;
            }
            if (s.clipped) {
                list.PushClipRect(s.clip);
                clipping = true;
            }
            Outline* o = n.outline && n.outline->alive() && n.outline->enabled() ? n.outline : nullptr;
            UIDrawContext ctx{list, *c, s.alpha, o};
            for (Graphic* g : n.graphics)
                if (g->alive() && g->enabled()) g->Draw(ctx);
        };
        Walk(*this, c->transform(), *c, WalkState{}, visit);
        // The last visited node may have left its clip pushed; without this pop it would carry
        // over into the next canvas.
        if (clipping) list.PopClipRect();
    }
}

std::vector<RaycastResult> CanvasSystem::Raycast(Vector2 p) const {
    std::vector<RaycastResult> out;
    const Vector2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0) return out;
    auto order = DrawOrder();
    // Canvases run from top to bottom. Within one, hits are gathered in draw order and then
    // reversed: if A and later C are hit, C comes first in the result.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* c = *it;
        if (!c->raycasts || c->renderMode == RenderMode::WorldSpace) continue;
        std::vector<RaycastResult> hits;
        auto visit = [&](GameObject* go, const Node& n, const WalkState& s) {
            // Skips only this object's graphics. The walk goes on below it, where a group with
            // ignoreParentGroups can turn blocking back on.
            if (!s.blocksRaycasts) return;
            if (s.clipped && !s.clip.Contains(p)) return;
            for (Graphic* g : n.graphics)
                if (g->alive() && g->enabled() && g->raycastTarget && g->HitTest(p, *c)) hits.push_back({g, go, c});
        };
        Walk(*this, c->transform(), *c, WalkState{}, visit);
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

void CanvasSystem::OnRender() {
    // Runs even when nothing will be drawn, so rects, scale factors and layouts stay current.
    Rebuild();
    if (RenderSystem* rs = RenderSystem::Find()) {
        if (!rs->drawing() && !rs->screenshotPending()) {
            // Nothing is drawn: only what the drawing would have changed (button tints).
            for (Button* b : std::vector<Button*>(buttons_))
                if (Usable(b)) b->UpdateTint();
            return;
        }
        Draw(rs->drawList());
        return;
    }
    // Without a render system the canvases still draw, into a list owned here that is emptied
    // first so commands do not pile up over frames.
    ownList_.Clear();
    Draw(ownList_);
}

}  // namespace engine

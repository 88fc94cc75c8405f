/*
 * Turns the registered cameras, renderers and particle systems and the main light into one
 * RenderFrame and hands it to a backend. OnRender steps the particles, builds the frame through
 * BuildFrame, passes it on, serves a pending screenshot, then swaps the two 2D lists and clears
 * the one the next frame will fill. The component lists hold plain pointers, so a component has to
 * unregister before it dies. A null backend stands in whenever no other is set, so calls through
 * `backend_` need no check.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
/// Headless: nothing is drawn.
class NullBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(const RenderFrame&) override {}
};

// Drops the entries equal to `p` and keeps the rest in order, which matters because registration
// order settles ties in the stable sorts. An unknown pointer changes nothing.
template <class T>
void Remove(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// Tests the object's layer bit in the mask: layer 3 passes with mask 8 and fails with mask 7. A
// layer outside 0..31 has no bit, so it passes with every mask and never reaches the shift.
bool OnLayer(const Component* c, int mask) {
    const int layer = c->gameObject()->layer;
    return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}
}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {
    // The hook is registered once per process, however many systems are built; it touches only
    // static state and does not capture `this`.
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        RegisterStaticReset([] {
            RenderSettings::Reset();
            Screen::ResetSize();
            ParticleSystem::ResetSeeds();
        });
    }
}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return *Engine::current().GetOrAddSystem<RenderSystem>(); }

// Unlike Get, this creates nothing. Renderer::OnDetached relies on that, so detaching during
// teardown does not bring a new render system into being.
RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Has to be worked out before the next line moves from `backend`, which leaves that pointer
    // null.
    hasSurface_ = backend != nullptr;
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::Register(Renderer* r) { renderers_.push_back(r); }
void RenderSystem::Unregister(Renderer* r) { Remove(renderers_, r); }
void RenderSystem::Register(Camera* c) { cameras_.push_back(c); }
void RenderSystem::Unregister(Camera* c) { Remove(cameras_, c); }
void RenderSystem::Register(Light* l) { lights_.push_back(l); }
void RenderSystem::Unregister(Light* l) { Remove(lights_, l); }
void RenderSystem::Register(ParticleSystem* p) { particles_.push_back(p); }
void RenderSystem::Unregister(ParticleSystem* p) { Remove(particles_, p); }

// The frame keeps `ui` as a pointer, so the list must outlive it. Ambient, sky and light are
// filled in before the exit for an empty screen, so such a frame still carries them but gets no
// camera passes.
RenderFrame RenderSystem::BuildFrame(const DrawList2D* ui) const {
    RenderFrame f;
    f.screenWidth = Screen::width();
    f.screenHeight = Screen::height();
    f.ui = ui;
    const float ai = RenderSettings::ambientIntensity;
    f.ambientSky = RenderSettings::ambientSkyColor * ai;
    f.ambientEquator = RenderSettings::ambientEquatorColor * ai;
    f.ambientGround = RenderSettings::ambientGroundColor * ai;
    f.skyTop = RenderSettings::skyTopColor;
    f.skyHorizon = RenderSettings::skyHorizonColor;
    if (const Light* light = Light::main()) {
        f.light.present = true;
        f.light.direction = light->transform()->forward().normalized();
        f.light.color = light->color;
        // Intensity travels apart from the light's colour, whereas the ambient colours above are
        // already multiplied by theirs.
        f.light.intensity = light->intensity;
        f.light.shadows = light->shadows != LightShadows::None;
        f.light.shadowStrength = Mathf::Clamp01(light->shadowStrength);
    }
    if (Screen::empty()) return f;

    std::vector<Camera*> cams;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled() && c->drawsSomething()) cams.push_back(c);
    }
    // A camera of depth 1 comes after one of depth 0; equal depths keep registration order.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    std::vector<DrawCall> draws;
    for (const Camera* cam : cams) {
        CameraPass pass;
        pass.camera = cam;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        pass.position = cam->transform()->position();
        pass.forward = cam->transform()->forward();
        pass.orthographic = cam->orthographic;
        pass.pixelRect = cam->pixelRect();
        pass.clearFlags = cam->clearFlags;
        pass.background = cam->backgroundColor;
        for (const Renderer* r : renderers_) {
            if (!r->isActiveAndEnabled() || !OnLayer(r, cam->cullingMask)) continue;
            // CollectDraws appends, so without this the previous renderer's draws would enter the
            // pass again.
            draws.clear();
            r->CollectDraws(draws);
            for (DrawCall& d : draws) {
                // Dropping incomplete draws here lets the code below use `material` without a
                // check.
                if (!d.mesh || !d.material) continue;
                // Elements 12 to 14 hold the matrix's translation, so depth is taken at the
                // model's origin, not at its nearest point. With a unit forward, an object 5 ahead
                // and 3 to the side gets depth 5.
                const Vector3 at(d.model.m[12], d.model.m[13], d.model.m[14]);
                d.viewDepth = Vector3::Dot(at - pass.position, pass.forward);
                (d.material->transparent() ? pass.transparent : pass.opaque).push_back(d);
            }
        }
        // Blending needs what lies behind to be drawn already, so with equal sortingOrder and
        // renderQueue a draw at depth 9 precedes one at depth 4. The opaque list stays in
        // collection order.
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawCall& a, const DrawCall& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.viewDepth > b.viewDepth;
        });
        for (const ParticleSystem* ps : particles_) {
            if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !OnLayer(ps, cam->cullingMask)) continue;
            ParticleDraw pd;
            ps->CollectBillboards(pd);
            const Vector3 eye = pass.position, fwd = pass.forward;
            // Farthest billboard first, measured from this camera; the order differs between
            // cameras, so each pass collects and sorts its own list.
            std::stable_sort(pd.particles.begin(), pd.particles.end(), [&](const Billboard& a, const Billboard& b) {
                return Vector3::Dot(a.position - eye, fwd) > Vector3::Dot(b.position - eye, fwd);
            });
            pass.particles.push_back(std::move(pd));
        }
        // Whole systems are ordered by sortingOrder alone; depth only orders billboards within one
        // system.
        std::stable_sort(pass.particles.begin(), pass.particles.end(),
                         [](const ParticleDraw& a, const ParticleDraw& b) { return a.sortingOrder < b.sortingOrder; });
        f.passes.push_back(std::move(pass));
    }
    return f;
}

void RenderSystem::OnRender() {
    const float dt = Time::deltaTime();
    // Snapshot: a finished system may deactivate or destroy its object.
    const std::vector<ParticleSystem*> systems = particles_;
    // While the game is paused its particles stand still (the pause menu has none).
    if (!Engine::current().gamePaused())
        for (ParticleSystem* ps : systems) {
            if (ps->isActiveAndEnabled()) ps->Simulate(dt);
        }
    // With drawing off the 2D list is still emptied, or entries would pile up from frame to frame.
    // A pending screenshot path lets its frame through.
    if (!drawing_ && screenshotPath_.empty()) {
        drawList_.Clear();
        return;
    }
    lastFrame_ = BuildFrame(&drawList_);
    backend_->Render(lastFrame_);
    // Comes after Render because it reads back the pixels just drawn.
    if (!screenshotPath_.empty()) TakeScreenshot();
    // Until here `lastFrame_.ui` points at `drawList_`. The swap moves the drawn list into
    // `lastDrawList_`, and the pointer must follow it, or lastFrame() would show the list that is
    // cleared for the next frame.
    std::swap(drawList_, lastDrawList_);
    drawList_.Clear();
    lastFrame_.ui = &lastDrawList_;
    ++framesRendered_;
}

bool RenderSystem::Redraw() { return backend_->RepaintLast(); }

void RenderSystem::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

void RenderSystem::TakeScreenshot() {
    const std::string path = std::move(screenshotPath_);
    // A moved-from string has no guaranteed value, so this clear is what ends the request. It
    // comes before the event, so a listener can ask for another screenshot and have it served by a
    // later frame.
    screenshotPath_.clear();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Stays false when no pixels can be read and otherwise takes WritePng's result, so listeners
    // hear of failures too.
    bool ok = false;
    if (!backend_->ReadPixels(w, h, rgba)) {
        Debug::LogWarning("screenshot " + path + " skipped: nothing is drawn without a window");
    } else if (!(ok = WritePng(path, w, h, rgba))) {
        Debug::LogError("screenshot: cannot write " + path);
    } else {
        Debug::Log("screenshot written to " + path);
    }
    onScreenshot.Invoke(path, ok);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widening to size_t first keeps the product from overflowing int. A 1080x1920 picture needs
    // 8,294,400 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine

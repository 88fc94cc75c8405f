/*
 * Fits the camera's orthographic size to the screen through Fit, which Start runs once and
 * LateUpdate runs again when the screen's size version has moved on.
 */
#include "game/App/AspectRaito.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Tamsel/Core/Float.h"

AspectFilter AspectRaito::Choose(const std::vector<AspectFilter>& filters, int screenWidth, int screenHeight) {
    const float s = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    AspectFilter chosen;
    for (const AspectFilter& f : filters) {
        // A ratio of 0 means nothing usable is chosen yet, so the next entry replaces it. After
        // that only a strictly smaller distance wins: on a 1080 x 1920 screen, 3:4 gives way to
        // 9:16.
        if (chosen.Aspect() == 0 ||
            Tamsel::Float::distance(chosen.Aspect(), s) > Tamsel::Float::distance(f.Aspect(), s))
            chosen = f;
    }
    return chosen;
}

engine::Camera* AspectRaito::cam() {
    if (!cam_) cam_ = GetComponent<engine::Camera>();
    return cam_.get();
}

void AspectRaito::Start() {
    Fit();
}

void AspectRaito::LateUpdate() {
    if (refitOnResize && engine::Screen::sizeVersion() != fittedVersion_) Fit();
}

void AspectRaito::Fit() {
    fittedVersion_ = engine::Screen::sizeVersion();
    const AspectFilter chosen = Choose(filters, engine::Screen::width(), engine::Screen::height());
    if (engine::Camera* c = cam()) c->orthographicSize = chosen.orthoSize;
    engine::Debug::Log(chosen.ToString());
}

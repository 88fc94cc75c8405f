#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/App/AspectFilter.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class Camera;
}

/// Sets the orthographic size of the camera on its object once, at start, from the table entry
/// whose width-to-height ratio is closest to the screen's (of equally close entries the earlier
/// wins; an entry with a zero side never stays chosen while another follows). With an empty table
/// the size becomes 0. Logs the chosen entry. Later screen changes are not followed unless
/// `refitOnResize` is set (a desktop window that is resized or made fullscreen).
class AspectRaito : public Tamsel::Singleton<AspectRaito> {
public:
    /// The screen shapes this scene was laid out for (scene-set).
    std::vector<AspectFilter> filters;
    /// Choose again whenever the logical screen changes size (scene-set; default off).
    bool refitOnResize = false;

    /// The entry for a screen of `screenWidth` x `screenHeight` pixels (all zeros when the table
    /// is empty or holds only zero-sided entries).
    static AspectFilter Choose(const std::vector<AspectFilter>& filters, int screenWidth, int screenHeight);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Fit();
    unsigned fittedVersion_ = 0;
    /// The camera on this object, looked up on first use.
    engine::Camera* cam();
    engine::Ref<engine::Camera> cam_;
};

/*
 * Puts the current frame on the UI image, which is looked up on first need and then kept.
 */
#include "game/Tamsel/Animation/ImageAnimation.h"

#include "engine/core/GameObject.h"

namespace Tamsel {

engine::Image* ImageAnimation::Image() {
    if (!_Image) _Image = GetComponent<engine::Image>();
    return _Image;
}

void ImageAnimation::OnFrameChange() {
    if (auto* img = Image()) img->sprite = Frames[static_cast<size_t>(currentFrame)];
}

}  // namespace Tamsel

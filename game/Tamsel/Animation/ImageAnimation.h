#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/Tamsel/Animation/SimpleAnimation.h"

namespace Tamsel {

/// A flip-book on the UI image of the same object.
class ImageAnimation : public SimpleAnimation {
public:
    engine::Image* Image();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::Image> _Image;
};

}  // namespace Tamsel

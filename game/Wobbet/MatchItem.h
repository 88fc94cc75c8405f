#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Wobbet {

/// One player slot of the matchmaking intro: empty until its avatar picture is shown.
class MatchItem : public engine::Behaviour {
public:
    /// Shows the avatar (scene-set).
    engine::Ref<engine::Image> avatarRender;

    /// Stores the picture and sets it on `avatarRender`.
    void CreateAvatar(std::shared_ptr<engine::Sprite> picture);
    /// Shows the slot's picture.
    void ShowAvatar();

    const std::shared_ptr<engine::Sprite>& picture() const { return avatar; }

protected:
    /// Hides the picture, so every slot begins empty.
    void Start() override;

private:
    std::shared_ptr<engine::Sprite> avatar;
};

}  // namespace Wobbet

/*
 * Separates loading a picture from revealing it: CreateAvatar can fill the image while it is
 * disabled, and ShowAvatar later enables it.
 */
#include "game/Wobbet/MatchItem.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Wobbet {

void MatchItem::Start() {
    if (avatarRender) avatarRender->SetEnabled(false);
}

void MatchItem::CreateAvatar(std::shared_ptr<engine::Sprite> picture) {
    avatar = std::move(picture);
    if (avatarRender) avatarRender->sprite = avatar;
}

void MatchItem::ShowAvatar() {
    if (avatarRender) avatarRender->SetEnabled(true);
}

}  // namespace Wobbet

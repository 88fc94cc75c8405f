#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// What a scene's services object holds besides the always-present audio initiator.
struct ServicesOptions {
    /// The social manager: the launch scene only, since every duplicate reports one more
    /// app activation.
    bool social = false;
};

/// Places the persistent services every scene holds, so any scene can be started directly:
/// the audio initiator, both ad initiators, the banner component, the pool manager, the
/// debug-draw queue (and, by option, the social manager) on one root object "Services". The
/// first one made in a run is kept across scene loads; a later scene's copy is dropped whole by
/// the singleton rules before the next frame's start hooks. Haptics need no scene component.
engine::GameObject* PlaceServices(ServicesOptions options = {});

}  // namespace content

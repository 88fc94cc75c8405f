/*
 * Keeps one group for each distinct name in a static map that owns them, so equal names give the
 * same pointer until the static reset empties the map.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <map>
#include <memory>

#include "engine/core/StaticReset.h"

namespace engine {

AudioMixerGroup* AudioMixerGroup::Get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<AudioMixerGroup>> groups;
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterStaticReset([] { groups.clear(); });
    }
    auto& slot = groups[name];
    if (!slot) slot.reset(new AudioMixerGroup(name));
    return slot.get();
}

}  // namespace engine

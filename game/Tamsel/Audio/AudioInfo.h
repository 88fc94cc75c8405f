#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJson.h"
#include "engine/core/Object.h"

namespace Tamsel {

/// One row of the audio manager's clip table: the name of an AudioList member and its clip.
struct AudioInfo {
    /// The name of an AudioList member, compared exactly ("BeingAttacked").
    std::string key;
    engine::Ref<engine::AudioClip> clip;

    /// The row's label in the asset editor: "" for an empty key, else the key made
    /// identifier-safe with a space between a lower-case and a following upper-case letter
    /// ("BeingAttacked" -> "Being Attacked").
    std::string Title() const;
    /// The row check of the asset editor: an empty key takes the identifier-safe name of `clip`
    /// (when given). Always reports the row as valid.
    bool AutoSetName(const engine::AudioClip* clip);

    template <class V>
    void VisitFields(V& v) {
        v.Field("key", key).Field("clip", clip);
    }
};

}  // namespace Tamsel

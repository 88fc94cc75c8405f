#pragma once
#include "game/Tamsel/File/Serializable.h"

namespace Tamsel {

/// The audio toggles' record (`Audio.Data`, file "(Tamsel.Audio+Data).ea"). The Audio settings
/// class adopts it as `using Data = AudioData;`.
struct AudioData : public Serializable<AudioData> {
    static constexpr const char* kFullTypeName = "Tamsel.Audio+Data";

    bool enableMusic = true;
    bool enableSound = true;

    template <class V>
    void VisitFields(V& v) {
        v.Field("enableMusic", enableMusic).Field("enableSound", enableSound);
    }
};

}  // namespace Tamsel

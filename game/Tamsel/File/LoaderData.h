#pragma once
#include "game/Tamsel/File/Serializable.h"

/// The launch screen's record (`Loader.Data`, file "(Loader+Data).ea"): whether the privacy
/// policy was accepted. The launch component adopts it as `using Data = LoaderData;`.
struct LoaderData : public Tamsel::Serializable<LoaderData> {
    static constexpr const char* kFullTypeName = "Loader+Data";

    bool isPolicyAccepted = false;

    template <class V>
    void VisitFields(V& v) {
        v.Field("isPolicyAccepted", isPolicyAccepted);
    }
};

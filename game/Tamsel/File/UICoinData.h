#pragma once
#include "game/Tamsel/File/Serializable.h"

namespace Whirlo {

/// The coin flip's tallies (`UICoin.Data`, file "(Whirlo.UICoin+Data).ea"). The coin-flip
/// controller adopts it as `using Data = UICoinData;`.
struct UICoinData : public Tamsel::Serializable<UICoinData> {
    static constexpr const char* kFullTypeName = "Whirlo.UICoin+Data";

    int result0 = 0;
    int result1 = 0;

    template <class V>
    void VisitFields(V& v) {
        v.Field("result0", result0).Field("result1", result1);
    }
};

}  // namespace Whirlo

/*
 * Declares a plain record of level counters and two flags, with their starting values and one
 * field list for visitors.
 */
#pragma once
#include "game/Tamsel/File/Serializable.h"

/// Level progress and preferences (file "(GameData).ea"); kept for later use, no mode reads it yet.
struct GameData : public Tamsel::Serializable<GameData> {
    static constexpr const char* kFullTypeName = "GameData";

    int currentLevel = 0;
    int targetLevel = 0;
    int levelCircle = 0;
    int unlockedLevel = 0;
    int repeatAmount = 0;
    bool isRequestRated = false;
    bool isHaptic = true;

    // The strings are the names visitors receive, separate from the C++ identifiers. A new member
    // must be chained here too, or visitors won't see it.
    template <class V>
    void VisitFields(V& v) {
        v.Field("currentLevel", currentLevel)
            .Field("targetLevel", targetLevel)
            .Field("levelCircle", levelCircle)
            .Field("unlockedLevel", unlockedLevel)
            .Field("repeatAmount", repeatAmount)
            .Field("isRequestRated", isRequestRated)
            .Field("isHaptic", isHaptic);
    }
};

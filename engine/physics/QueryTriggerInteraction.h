#pragma once

namespace engine {

/// Whether a query (overlap, ray cast) reports trigger colliders.
enum class QueryTriggerInteraction {
    /// Follow Physics::queriesHitTriggers() (true by default).
    UseGlobal,
    Ignore,
    Collide,
};

}  // namespace engine

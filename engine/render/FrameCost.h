#pragma once

namespace engine {

/// Where one drawn frame went, by pass: the shadow map, the opaque pass (sky included), the
/// transparent pass (particles included) and the UI.
struct FrameCost {
    enum Pass { Shadow = 0, Opaque, Transparent, Ui, PassCount };
    /// Time spent issuing each pass's commands on the CPU, milliseconds.
    double cpuMs[PassCount] = {};
    /// Time the GPU spent on each pass, milliseconds, from timer queries a few frames old;
    /// valid only where the driver has them (`gpuValid`).
    double gpuMs[PassCount] = {};
    bool gpuValid = false;
    /// Draw calls issued, and changes of program, texture, vertex array, target or fixed state.
    int drawCalls = 0;
    int stateChanges = 0;
    /// Draws saved by merging static meshes that share a material.
    int batchedDraws = 0;

    double cpuTotalMs() const { return cpuMs[0] + cpuMs[1] + cpuMs[2] + cpuMs[3]; }
    double gpuTotalMs() const { return gpuMs[0] + gpuMs[1] + gpuMs[2] + gpuMs[3]; }
};

}  // namespace engine
